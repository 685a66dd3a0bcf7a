// Renders the pictures of kivinput-form for the documentation: the intake
// form and the invoice line form as windows, menu and status bar included,
// with entries typed into them, and the intake form keeping its records. Usage:
//   kivinput-form-screenshots OUTPUT_DIR FORMS_DIR
// (scripts/screenshots.sh builds and runs it).

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "apps/form/FormWindow.h"
#include "apps/form/RunnerOptions.h"

using kiv::formrunner::FormWindow;

namespace {

void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Types into the focused widget as a person would, one key at a time, and
// moves on with Tab.
void Type(const QString& text) {
  for (const QChar c : text) {
    QWidget* w = QApplication::focusWidget();
    if (w == nullptr) return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
  }
  Settle();
}

void Tab() {
  if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Tab);
  Settle();
}

// Types each entry into the next field, from the focused one on.
void Fill(const QStringList& entries) {
  for (qsizetype i = 0; i < entries.size(); ++i) {
    if (i > 0) Tab();
    Type(entries[i]);
  }
}

// The intake form's first patient as the pictures show her.
const QStringList kPatient{QStringLiteral("maría gómez"), QStringLiteral("12051961"), QStringLiteral("20021998"),
                           QStringLiteral("45,5")};

bool Picture(FormWindow& window, const QDir& out, const char* name) {
  Settle();
  const QString path = out.filePath(QString::fromLatin1(name));
  if (!window.grab().save(path)) {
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
  if (argc != 3) {
    std::fprintf(stderr, "usage: kivinput-form-screenshots OUTPUT_DIR FORMS_DIR\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  const QDir forms(QString::fromLocal8Bit(argv[2]));
  // Spanish settings and a fixed today, so the pictures do not change.
  const kiv::formrunner::RunnerPlatform platform(
      kiv::formrunner::ParseRunnerOptions({QStringLiteral("--locale"), QStringLiteral("es-ES"),
                                           QStringLiteral("--today"), QStringLiteral("1998-02-20")}));
  bool ok = true;
  {
    FormWindow window(platform.Get());
    window.show();
    window.activateWindow();
    if (!window.openFile(forms.filePath(QStringLiteral("admision-v2.json")))) return 1;
    Settle();
    Fill(kPatient);
    ok = Picture(window, out, "form-admision.png") && ok;
  }
  {
    FormWindow window(platform.Get());
    window.show();
    window.activateWindow();
    if (!window.openFile(forms.filePath(QStringLiteral("factura-v2.json")))) return 1;
    Settle();
    Type(QStringLiteral("ab-1027"));
    Tab();
    Type(QStringLiteral("Tornillo hexagonal M8 x 40, acero inoxidable"));
    Tab();
    Type(QStringLiteral("250"));
    Tab();
    Type(QStringLiteral("0,35"));
    Tab();
    Type(QStringLiteral("7,5"));
    Tab();
    Type(QStringLiteral("02031998"));
    ok = Picture(window, out, "form-factura.png") && ok;
  }
  {
    // The intake form keeping its records: two patients stored, the first
    // shown again.
    QTemporaryDir records;
    FormWindow window(platform.Get());
    window.show();
    window.activateWindow();
    if (!window.openFile(forms.filePath(QStringLiteral("admision.json")))) return 1;
    if (!window.openRecords(records.filePath(QStringLiteral("admision.db")))) return 1;
    Settle();
    Fill(kPatient + QStringList{QStringLiteral("0915"), QStringLiteral("3")});
    window.records()->submit();
    Settle();
    Type(QStringLiteral("josé ruiz"));
    window.records()->submit();
    Settle();
    window.records()->move(static_cast<int>(kiv::recordform::RecordMove::First));
    ok = Picture(window, out, "form-records.png") && ok;
  }
  return ok ? 0 : 1;
}
