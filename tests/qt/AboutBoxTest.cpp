// The about box as a real dialog: its window settings, every item at the
// model's place and size, its texts fitting their places, and the ways it
// closes (Escape, the button), each call showing the dialog again.

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include <kivinput/designer/AboutBox.h>
#include <kivinput/qt/QtConversions.h>
#include "QtFixture.h"

using kiv::qt::KivInputWidget;
using kiv::qt::ToQString;

namespace {

// The standard 16-colour palette, by index.
constexpr QRgb kStandardColors[16] = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                                      0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                      0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

QDialog* ShownAbout() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String("dlgAbout") && w->isVisible()) return qobject_cast<QDialog*>(w);
  }
  return nullptr;
}

}  // namespace

class AboutBoxTest : public QObject {
  Q_OBJECT

 private:
  QWidget window_;
  KivInputWidget* field_ = nullptr;

  // Runs ShowAboutBox and calls `inspect` with the dialog while it is shown;
  // false when no dialog appeared.
  bool WhileShown(const std::function<void(QDialog&)>& inspect) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, this, [&] {
      QDialog* about = ShownAbout();
      if (about == nullptr) return;
      poll.stop();
      seen = true;
      inspect(*about);
    });
    poll.start();
    field_->showAboutBox();
    return seen;
  }

 private slots:
  void initTestCase() {
    auto* layout = new QVBoxLayout(&window_);
    field_ = kivtest::NewField(&window_, "txtCampo");
    layout->addWidget(field_);
    QVERIFY(kivtest::ShowActive(window_));
  }

  void windowSettingsAndGeometryFollowTheModel() {
    const kiv::designer::AboutWindow& model = kiv::designer::AboutBox::Window();
    QVERIFY(WhileShown([&](QDialog& about) {
      const double sx = about.logicalDpiX() / 1440.0, sy = about.logicalDpiY() / 1440.0;
      const auto px = [&](int left, int top, int width, int height) {
        return QRect(qRound(left * sx), qRound(top * sy), qRound(width * sx), qRound(height * sy));
      };
      // A fixed tool window with no title text, no minimise or maximise button.
      const Qt::WindowFlags flags = about.windowFlags();
      QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);  // tool windows get no taskbar entry
      QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
      QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
      QVERIFY(about.windowTitle().isEmpty());
      QVERIFY(about.isModal());
      QCOMPARE(about.size(), px(0, 0, model.clientWidth, model.clientHeight).size());
      QCOMPARE(about.minimumSize(), about.maximumSize());
      // The icon is the model's drawing in the standard 16 colours.
      const QImage icon = about.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32);
      QCOMPARE(icon.size(), QSize(model.icon.width, model.icon.height));
      QCOMPARE(model.icon.colors, 16);
      for (int y = 0; y < model.icon.height; ++y) {
        for (int x = 0; x < model.icon.width; ++x) {
          const char c = model.icon.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
          const int index = c >= 'A' ? c - 'A' + 10 : c - '0';
          QCOMPARE(icon.pixel(x, y), kStandardColors[index]);
        }
      }
      // Centred on the field's screen.
      const QPoint centre = window_.screen()->availableGeometry().center();
      QVERIFY(qAbs(about.geometry().center().x() - centre.x()) <= 1);
      QVERIFY(qAbs(about.geometry().center().y() - centre.y()) <= 1);
      // Every item at its place and size, inside its parent.
      for (const kiv::designer::AboutItem& item : kiv::designer::AboutBox::Items()) {
        QWidget* w = about.findChild<QWidget*>(ToQString(item.name));
        QVERIFY2(w != nullptr, qPrintable(ToQString(item.name)));
        const QString parent = item.parent.empty() ? QStringLiteral("dlgAbout") : ToQString(item.parent);
        QCOMPARE(w->parentWidget()->objectName(), parent);
        if (item.kind == kiv::designer::AboutItemKind::Line) continue;
        QCOMPARE(w->geometry(), px(item.left, item.top, item.width, item.height));
        if (auto* label = qobject_cast<QLabel*>(w)) {
          QCOMPARE(label->text(), ToQString(item.text));
          const Qt::Alignment h = item.alignment == kiv::designer::TextAlignment::Center ? Qt::AlignHCenter
                                                                                         : Qt::AlignLeft;
          QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, h);
          // The text is not cut off at either side.
          QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->contentsRect().width(),
                   qPrintable(label->text()));
        }
        if (item.backColor) {
          QVERIFY(w->autoFillBackground());
          QCOMPARE(w->palette().color(QPalette::Window), QColor(192, 192, 192));
        }
      }
      QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
               QString::fromUtf8("Versi\u00f3n 1.0  -  Febrero 1998"));
      about.reject();
    }));
  }

  void itCannotBeMoved() {
    QPoint shownAt, after;
    QVERIFY(WhileShown([&](QDialog& about) {
      shownAt = about.pos();
      about.move(shownAt + QPoint(40, 30));
      kivtest::Settle();
      after = about.pos();
      about.reject();
    }));
    QCOMPARE(after, shownAt);
  }

  void escapeAndTheButtonCloseIt_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("the button") << false;
  }
  void escapeAndTheButtonCloseIt() {
    QFETCH(bool, escape);
    for (int call = 0; call < 2; ++call) {  // a second call shows the dialog again
      QVERIFY(WhileShown([&](QDialog& about) {
        if (escape) {
          QTest::keyClick(&about, Qt::Key_Escape);
        } else {
          about.findChild<QPushButton*>(QStringLiteral("cmdAceptar"))->click();
        }
      }));
      QCOMPARE(ShownAbout(), nullptr);
    }
  }

  // The box deactivates the window while it is open; that is no focus move
  // of the form: the field that has the focus hears no LostFocus and, once
  // the window is active again, no GotFocus (which would select its text).
  void theFieldKeepsItsFocusAndSelectionAcrossTheBox() {
    field_->setProperty("SelectWhenFocus", true);
    field_->setProperty("Text", QStringLiteral("hola"));
    window_.activateWindow();  // an earlier box left it inactive
    QVERIFY(QTest::qWaitForWindowActive(&window_));
    field_->setFocus();
    kivtest::Settle();
    QVERIFY(field_->hasFocus());
    field_->setProperty("SelStart", 2);  // the caret inside the text, nothing selected
    QSignalSpy changes(field_, &KivInputWidget::SelLengthChanged);
    QVERIFY(WhileShown([&](QDialog& about) { about.findChild<QPushButton*>(QStringLiteral("cmdAceptar"))->click(); }));
    window_.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window_));
    kivtest::Settle();
    QVERIFY(field_->hasFocus());
    QCOMPARE(field_->property("SelStart").toInt(), 2);
    QCOMPARE(field_->property("SelLength").toInt(), 0);
    QCOMPARE(changes.count(), 0);
    field_->setProperty("SelectWhenFocus", false);
  }
};

QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
