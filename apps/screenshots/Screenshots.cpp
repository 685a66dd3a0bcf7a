// Renders the pictures of the Qt field for the documentation: a patient
// intake form in the style's default palette and in a dark one, and a refused
// date with its message box. Usage: kivinput-screenshots OUTPUT_DIR
// (scripts/screenshots.sh builds and runs it). Also the property sheet, one
// picture for each tab, the about box, and right-to-left text in the field
// beside a QLineEdit.

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include <kivinput/platform/oleaut/Clock.h>
#include <kivinput/platform/oleaut/Platform.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/qt/KivInputWidget.h>
#include <kivinput/qt/PropertySheet.h>

using kiv::qt::KivInputWidget;

namespace {

// Spanish settings and a fixed today (20/02/1998), so the pictures do not
// change from run to run.
const kiv::Platform& PicturePlatform() {
  static const kiv::FixedLocaleProvider locale(kiv::RegionalSettings::ForLocale("es_ES"));
  static const kiv::FixedClock clock(static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(1998, 2, 20))));
  static const kiv::Platform platform{&locale, &clock};
  return platform;
}

struct IntakeForm {
  QWidget window;
  KivInputWidget* name = nullptr;
  KivInputWidget* birth = nullptr;
  KivInputWidget* visit = nullptr;
  KivInputWidget* fee = nullptr;
  KivInputWidget* arrival = nullptr;
  KivInputWidget* visits = nullptr;

  KivInputWidget* Add(QFormLayout* form, const QString& label, const char* objectName, KivInputWidget::eTypeInput type) {
    auto* field = new KivInputWidget(&window, KivInputWidget::Creation::NewControl, PicturePlatform());
    field->setObjectName(QString::fromLatin1(objectName));
    field->setProperty("TypeInput", type);
    auto* l = new QLabel(label, &window);
    l->setBuddy(field);
    form->addRow(l, field);
    return field;
  }

  IntakeForm() {
    window.setWindowTitle(QStringLiteral("Alta de pacientes"));
    auto* form = new QFormLayout(&window);
    name = Add(form, QStringLiteral("&Nombre:"), "txtNombre", KivInputWidget::ccString);
    name->setProperty("LUCase", KivInputWidget::toUpperCase);
    birth = Add(form, QStringLiteral("Fecha de &nacimiento:"), "txtNacimiento", KivInputWidget::ccDate);
    birth->setProperty("MaxDateVar", KivInputWidget::vvDate);
    visit = Add(form, QStringLiteral("Fecha de la &visita:"), "txtVisita", KivInputWidget::ccDate);
    visit->setProperty("MinDateVar", KivInputWidget::vvBOM);
    visit->setProperty("MaxDateVar", KivInputWidget::vvEOM);
    fee = Add(form, QStringLiteral("&Honorarios:"), "txtHonorarios", KivInputWidget::ccReal);
    fee->setProperty("Dec", 2);
    arrival = Add(form, QStringLiteral("Hora de &llegada:"), "txtLlegada", KivInputWidget::ccTime);
    visits = Add(form, QStringLiteral("Número de v&isitas:"), "txtVisitas", KivInputWidget::ccInteger);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Aceptar"), &window);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), &window);
    cancel->setProperty("tag", QStringLiteral("canfocus"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    window.resize(380, window.sizeHint().height());
  }

  void Fill() {
    name->setProperty("Text", QStringLiteral("MARÍA GÓMEZ"));
    birth->setProperty("Text", QStringLiteral("12/05/1961"));
    visit->setProperty("Text", QStringLiteral("20/02/1998"));
    arrival->setProperty("Text", QStringLiteral("09:45"));
    visits->setProperty("Text", QStringLiteral("3"));
  }
};

void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Types `text` into the field as key presses and releases.
void Type(QWidget* field, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &press);
    QApplication::sendEvent(field, &release);
  }
  Settle();
}

// Focuses the fee field and types into it, so the picture shows the focus
// frame and the caret.
void TypeFee(IntakeForm& f) {
  f.fee->setFocus(Qt::TabFocusReason);
  Settle();
  Type(f.fee, QStringLiteral("1250,5"));
}

QPalette DarkPalette() {
  QPalette p;
  const QColor window(45, 45, 48), base(30, 30, 30), text(220, 220, 220), button(60, 60, 64);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, button);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Highlight, QColor(38, 110, 200));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, window);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
  return p;
}

// A window as a window manager would frame it: a title bar with the caption.
QImage Framed(QWidget& w) {
  const QPixmap content = w.grab();
  const int bar = 24;
  QImage image(content.width() + 2, content.height() + bar + 1, QImage::Format_ARGB32);
  image.fill(QColor(90, 90, 96));
  QPainter p(&image);
  p.fillRect(1, 1, content.width(), bar - 1, QColor(60, 64, 72));
  p.setPen(Qt::white);
  QFont font = w.font();
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRect(8, 1, content.width() - 16, bar - 1), Qt::AlignVCenter | Qt::AlignLeft, w.windowTitle());
  p.drawPixmap(1, bar, content);
  return image;
}

bool Save(const QImage& image, const QDir& dir, const char* name) {
  const QString path = dir.filePath(QString::fromLatin1(name));
  if (!image.save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  if (argc != 2) {
    std::fprintf(stderr, "usage: kivinput-screenshots OUTPUT_DIR\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  bool ok = true;

  {
    IntakeForm f;
    f.Fill();
    f.window.show();
    f.window.activateWindow();
    Settle();
    TypeFee(f);
    ok = Save(Framed(f.window), out, "qt-form.png") && ok;
  }
  {
    QApplication::setPalette(DarkPalette());
    IntakeForm f;
    f.Fill();
    f.window.show();
    f.window.activateWindow();
    Settle();
    TypeFee(f);
    f.fee->box().Select(0, 4);  // a selection in the dark palette
    Settle();
    ok = Save(Framed(f.window), out, "qt-form-dark.png") && ok;
    QApplication::setPalette(QApplication::style()->standardPalette());
  }
  {
    IntakeForm f;
    f.Fill();
    f.window.show();
    f.window.activateWindow();
    Settle();
    f.visit->setFocus(Qt::TabFocusReason);
    Settle();
    f.visit->setProperty("Text", QString());
    Type(f.visit, QStringLiteral("15011998"));
    // When the box opens: the form behind it and the box in front.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box == nullptr || !box->isVisible()) continue;
        poll.stop();
        Settle();
        QImage picture = Framed(f.window);
        const QImage front = Framed(*box);
        QPainter p(&picture);
        p.fillRect(picture.rect(), QColor(0, 0, 0, 60));
        // Below the refused field, which shows its selected text.
        const int below = f.visit->mapTo(&f.window, QPoint(0, f.visit->height())).y() + 24 + 6;
        const QPoint at((picture.width() - front.width()) / 2, below);
        p.drawImage(at, front);
        p.end();
        ok = Save(picture, out, "qt-refused-date.png") && ok;
        box->accept();
      }
    });
    poll.start();
    f.arrival->setFocus(Qt::TabFocusReason);
    Settle();
  }
  {
    // The sheet on the visit date of the intake form.
    IntakeForm f;
    f.Fill();
    f.window.show();
    Settle();
    kiv::qt::PropertySheet sheet(*f.visit, &f.window);
    sheet.show();
    Settle();
    const char* names[] = {"qt-sheet-custom.png", "qt-sheet-color.png", "qt-sheet-font.png"};
    for (int i = 0; i < sheet.tabs()->count() && i < 3; ++i) {
      sheet.tabs()->setCurrentIndex(i);
      Settle();
      ok = Save(Framed(sheet), out, names[i]) && ok;
    }
  }
  {
    // The about box, grabbed while it runs modally and closed with Escape.
    IntakeForm f;
    f.window.show();
    Settle();
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String("dlgAbout") || !w->isVisible()) continue;
        poll.stop();
        Settle();
        ok = Save(Framed(*w), out, "qt-about.png") && ok;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &escape);
      }
    });
    poll.start();
    f.visit->showAboutBox();
  }
  {
    // Right to left: a form laid out right to left, each row a field above
    // a QLineEdit with the same text (Arabic, Latin, digits), the first one
    // focused at the end of its text.
    QWidget window;
    window.setWindowTitle(QStringLiteral("KivInput / QLineEdit"));
    window.setLayoutDirection(Qt::RightToLeft);
    auto* form = new QFormLayout(&window);
    const QString texts[] = {QStringLiteral("\u0645\u062D\u0645\u062F \u0627\u0644\u0639\u0644\u064A"),
                             QStringLiteral("MARÍA GÓMEZ"), QStringLiteral("12/05/1961")};
    KivInputWidget* first = nullptr;
    for (const QString& text : texts) {
      auto* field = new KivInputWidget(&window, KivInputWidget::Creation::NewControl, PicturePlatform());
      field->setProperty("Text", text);
      auto* line = new QLineEdit(text, &window);
      form->addRow(QStringLiteral("KivInput"), field);
      form->addRow(QStringLiteral("QLineEdit"), line);
      if (first == nullptr) first = field;
    }
    window.resize(380, window.sizeHint().height());
    window.show();
    window.activateWindow();
    Settle();
    first->setFocus(Qt::TabFocusReason);
    Settle();
    first->box().Select(first->box().TextRef().size(), first->box().TextRef().size());
    Settle();
    ok = Save(Framed(window), out, "qt-rtl.png") && ok;
  }
  return ok ? 0 : 1;
}
