// kivinput-form: the example forms as windows (places, tab order, labels),
// Save As and its load back, the question before unsaved changes are lost, a
// bad file, the status bar, the pinned locale and today of the command line,
// the property sheet and design mode of the Field menu, and a form of many
// controls on layers.

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <kivinput/headless/FormStorage.h>
#include <kivinput/messages/Catalogue.h>
#include <kivinput/persistence/FormFileError.h>
#include <kivinput/qt/PropertySheet.h>
#include <kivinput/qt/QtConversions.h>
#include "apps/form/FormWindow.h"
#include "apps/form/RunnerOptions.h"
#include "qt/ColorPage.h"
#include "qt/CustomPageView.h"
#include "qt/FontPage.h"
#include "qt/QtFixture.h"
#include "support/ScopedEnvironment.h"

using kiv::formrunner::FormView;
using kiv::formrunner::FormWindow;
using kiv::formrunner::ParseRunnerOptions;
using kiv::formrunner::RunnerOptions;
using kiv::formrunner::RunnerPlatform;
using kiv::qt::KivInputWidget;
using kiv::qt::PropertySheet;
using kiv::qt::ToQString;

namespace {

QString Example(const char* name) {
  return QStringLiteral(KIVINPUT_EXAMPLES_DIR "/forms/") + QString::fromLatin1(name);
}

std::string Bytes(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The writer's text of a document: two documents are equal when they write
// the same bytes.
std::string Written(const kiv::persistence::FormDocument& doc) { return kiv::persistence::WriteFormDocument(doc, "x"); }

// The lines of a written document that do not store a selection.
std::string WithoutSelection(const std::string& text) {
  std::string kept;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    const std::string line = text.substr(from, end - from);
    if (line.find("{\"name\":\"Sel") == std::string::npos) kept += line + "\n";
    from = end + 1;
  }
  return kept;
}

RunnerOptions Pinned(const char* locale = "es-ES", const char* today = "1998-02-20") {
  return ParseRunnerOptions({QStringLiteral("--locale"), QString::fromLatin1(locale), QStringLiteral("--today"),
                             QString::fromLatin1(today)});
}

template <class W>
W* Named(FormWindow& window, const QString& name) {
  return window.form()->findChild<W*>(name);
}

// While a test runs: hands each property sheet that opens (its own modal
// loop) to `answer`, which must close it, and counts them.
class SheetWatch {
 public:
  explicit SheetWatch(std::function<void(PropertySheet&)> answer) : answer_(std::move(answer)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
      auto* sheet = qobject_cast<PropertySheet*>(QApplication::activeModalWidget());
      if (sheet == nullptr || !sheet->isVisible() || sheet == last_) return;
      last_ = sheet;
      ++opened_;
      answer_(*sheet);
    });
    timer_.start();
  }
  int opened() const { return opened_; }

 private:
  std::function<void(PropertySheet&)> answer_;
  QTimer timer_;
  QPointer<PropertySheet> last_;
  int opened_ = 0;
};

QLineEdit* CustomEdit(PropertySheet& sheet, const char* name) {
  return qobject_cast<QLineEdit*>(sheet.customPage()->field(QLatin1String(name)));
}

// Replaces the text of a text box of the Custom page as the user does.
void TypeInSheet(PropertySheet& sheet, const char* name, const QString& text) {
  QLineEdit* edit = CustomEdit(sheet, name);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

}  // namespace

class FormRunnerTest : public QObject {
  Q_OBJECT

 private slots:
  void commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("locale");  // the ICU name the settings come from; empty: not pinned
    QTest::addColumn<QString>("today");   // ISO; empty: not pinned
    QTest::addColumn<QString>("error");   // a part of the complaint; empty: none
    QTest::newRow("a file alone") << QStringList{"a.json"} << "a.json" << "" << "" << "";
    QTest::newRow("both pinned") << QStringList{"--locale", "es-ES", "--today", "1998-02-20", "a.json"} << "a.json"
                                 << "es_ES" << "1998-02-20" << "";
    QTest::newRow("no file: a new form") << QStringList{"--today", "2000-02-29"} << "" << "" << "2000-02-29" << "";
    QTest::newRow("not a day of that year") << QStringList{"--today", "1999-02-29"} << "" << "" << ""
                                            << "not a date";
    QTest::newRow("an unknown locale") << QStringList{"--locale", "xx-nowhere"} << "" << "" << ""
                                       << "unknown locale";
    QTest::newRow("an option without its value") << QStringList{"--locale"} << "" << "" << "" << "needs a value";
    QTest::newRow("an unknown option") << QStringList{"--dark"} << "" << "" << "" << "unknown option";
    QTest::newRow("two files") << QStringList{"a.json", "b.json"} << "a.json" << "" << "" << "one form file";
    QTest::newRow("a language of messages") << QStringList{"--messages", "fr", "a.json"} << "a.json" << "" << ""
                                            << "";
    QTest::newRow("a language with no messages") << QStringList{"--messages", "xx"} << "" << "" << ""
                                                 << "no messages in";
  }
  void commandLine() {
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    QFETCH(QString, locale);
    QFETCH(QString, today);
    QFETCH(QString, error);
    const RunnerOptions o = ParseRunnerOptions(args);
    if (!error.isEmpty()) {
      QVERIFY2(o.error.contains(error), qPrintable(o.error));
      return;
    }
    QCOMPARE(o.error, QString());
    QCOMPARE(o.file, file);
    QCOMPARE(o.locale ? QString::fromStdString(o.locale->localeName) : QString(), locale);
    QCOMPARE(o.today ? o.today->toString(Qt::ISODate) : QString(), today);
    // The fields' messages are French only when asked, never from the environment.
    QCOMPARE(o.messages == kiv::messages::BuiltInMessages("fr"), args.contains("fr"));
    QCOMPARE(kiv::formrunner::RunnerPlatform(o).Get().messages == nullptr, !args.contains("fr"));
    QVERIFY(ParseRunnerOptions({"--help"}).help);
  }

  void theExampleFormsAreBuiltAsStored_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("intake") << Example("admision-v2.json");
    QTest::newRow("invoice line") << Example("factura-v2.json");
    QTest::newRow("intake, version 3 with its locale") << Example("admision.json");
    QTest::newRow("version 1, no labels") << Example("pedido-v1.json");
  }
  void theExampleFormsAreBuiltAsStored() {
    QFETCH(QString, file);
    const kiv::persistence::FormDocument doc = kiv::persistence::ReadFormFile(file.toStdString());
    const RunnerPlatform platform(Pinned());
    FormWindow window(platform.Get());
    QVERIFY(window.openFile(file));
    QVERIFY(kivtest::ShowActive(window));
    QCOMPARE(window.windowTitle(), ToQString(doc.caption));
    const int dpi = window.form()->logicalDpiX();
    QList<QWidget*> tabOrder;  // the focusable controls, in the file's order
    for (std::size_t i = 0; i < doc.controls.size(); ++i) {
      const auto& r = doc.controls[i];
      QWidget* w = window.form()->findChild<QWidget*>(ToQString(r.name));
      QVERIFY2(w != nullptr, qPrintable(ToQString(r.name)));
      const QRect expected(qRound(r.left * dpi / 1440.0), qRound(r.top * dpi / 1440.0), qRound(r.width * dpi / 1440.0),
                           qRound(r.height * dpi / 1440.0));
      QCOMPARE(w->geometry(), expected);
      if (r.IsLabel()) {
        auto* label = qobject_cast<QLabel*>(w);
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), ToQString(r.caption));
        QCOMPARE(label->font().family(), ToQString(r.font->Name()));
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        // The buddy is the field that follows in the file.
        const bool fieldNext = i + 1 < doc.controls.size() && doc.controls[i + 1].IsKivInput();
        QCOMPARE(label->buddy(), fieldNext ? window.form()->findChild<QWidget*>(ToQString(doc.controls[i + 1].name))
                                           : nullptr);
        continue;
      }
      QCOMPARE(w->property("tag").toString(), ToQString(r.tag));
      if (r.IsKivInput()) {
        QVERIFY(qobject_cast<KivInputWidget*>(w) != nullptr);
      } else {
        QVERIFY(qobject_cast<QPushButton*>(w) != nullptr);
      }
      tabOrder.push_back(w);
    }
    // Qt's focus chain runs through the controls in the stored order.
    QCOMPARE(QApplication::focusWidget(), tabOrder.front());
    QList<QWidget*> chain{tabOrder.front()};
    for (QWidget* w = tabOrder.front()->nextInFocusChain(); chain.size() < tabOrder.size() && w != tabOrder.front();
         w = w->nextInFocusChain()) {
      if (window.form()->isAncestorOf(w) && w->focusPolicy() & Qt::TabFocus) chain.push_back(w);
    }
    QCOMPARE(chain, tabOrder);
  }

  void placesAndFontsInPixelsAt96Dpi() {
    const RunnerPlatform platform(Pinned());
    FormWindow window(platform.Get());
    QVERIFY(window.openFile(Example("factura-v2.json")));
    if (window.form()->logicalDpiX() != 96) QSKIP("the screen's logical DPI is not 96");
    // 15 twips a pixel: 2160 twips from the left, 240 from the top, 4200 x 300.
    QCOMPARE(Named<KivInputWidget>(window, "txtDescripcion")->geometry(), QRect(144, 16 + 28, 280, 20));
    QCOMPARE(Named<QPushButton>(window, "cmdCancelar")->geometry(), QRect(233, 192, 81, 25));
    QCOMPARE(Named<QPushButton>(window, "cmdCancelar")->text(), QStringLiteral("Cancelar"));
    const QFont font = Named<KivInputWidget>(window, "txtDescripcion")->font();
    QCOMPARE(font.family(), QStringLiteral("Tahoma"));
    QCOMPARE(font.pointSizeF(), 8.25);
  }

  void aFieldIsDrawnInItsStoredColours() {
    // pedido-v1's txtNombre stores BackColor &HC0FFFF& (a light yellow, as
    // blue-green-red); the other fields keep the window's.
    const RunnerPlatform platform(Pinned());
    FormWindow window(platform.Get());
    QVERIFY(window.openFile(Example("pedido-v1.json")));
    QVERIFY(kivtest::ShowActive(window));
    const auto inside = [&](const char* name) {
      QWidget* w = Named<KivInputWidget>(window, name);
      return w->grab().toImage().pixelColor(w->width() - 5, w->height() / 2);
    };
    QCOMPARE(inside("txtNombre"), QColor(255, 255, 192));
    QCOMPARE(inside("txtPrecio"), window.palette().color(QPalette::Base));
  }

  void saveAsWritesWhatLoadsBackEqual() {
    QTemporaryDir dir;
    const RunnerPlatform platform(Pinned());
    FormWindow window(platform.Get());
    QVERIFY(window.openFile(Example("admision-v2.json")));
    QVERIFY(kivtest::ShowActive(window));
    // Nothing typed: the writer's own bytes come back.
    QVERIFY(window.saveTo(dir.filePath("same.json")));
    QCOMPARE(Bytes(dir.filePath("same.json")), Bytes(Example("admision-v2.json")));

    auto* name = Named<KivInputWidget>(window, "txtNombre");
    name->setFocus();
    kivtest::Settle();
    QTest::keyClicks(name, "ana ruiz");
    QTest::keyClick(name, Qt::Key_Tab);
    kivtest::Settle();
    QTest::keyClicks(QApplication::focusWidget(), "01021960");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    kivtest::Settle();
    QVERIFY(window.isModified());
    const QString copy = dir.filePath("copia.json");
    QVERIFY(window.saveTo(copy));
    QVERIFY(!window.isModified());
    QCOMPARE(window.fileName(), copy);

    const auto saved = kiv::persistence::ReadFormFile(copy.toStdString());
    QCOMPARE(Written(saved), Written(window.form()->Capture("x")));
    QVERIFY(Written(saved).find("\"ANA RUIZ\"") != std::string::npos);
    // A second window opens the copy as the first one holds it.
    FormWindow again(platform.Get());
    QVERIFY(again.openFile(copy));
    // The same but for the selection: loading a field puts its text in last,
    // which leaves no selection, and the first window's focused field had one.
    QCOMPARE(WithoutSelection(Written(again.form()->Capture("x"))), WithoutSelection(Written(saved)));
    QCOMPARE(Named<KivInputWidget>(again, "txtNacimiento")->property("Text").toString(), QStringLiteral("01/02/1960"));
  }

  void aFormWithItsLocaleAndRecordIsSavedByteForByte() {
    QTemporaryDir dir;
    kiv::persistence::FormDocument doc = kiv::persistence::ReadFormFile(Example("factura.json").toStdString());
    doc.record = kiv::persistence::FormRecordSpec{u"factura", {{u"txtPrecio", u"precio_unitario"}}, u"cmdAceptar"};
    const QString file = dir.filePath("factura.json");
    kiv::persistence::WriteFormFile(doc, file.toStdString());
    RunnerPlatform platform(Pinned());
    FormWindow window(platform);
    QVERIFY(window.openFile(file));
    QCOMPARE(ToQString(window.form()->Locale()), QStringLiteral("es-ES"));
    QVERIFY(window.saveTo(dir.filePath("again.json")));
    QCOMPARE(Bytes(dir.filePath("again.json")), Bytes(file));
  }

  void aClerkFillsInAnInvoiceLine() {
    // Typing with mistakes, Backspace, copy and paste between fields, Tab and
    // Shift+Tab, two refusals answered; then the form is saved.
    QTemporaryDir dir;
    const RunnerPlatform platform(Pinned());
    FormWindow window(platform.Get());
    QVERIFY(window.openFile(Example("factura-v2.json")));
    QVERIFY(kivtest::ShowActive(window));
    const auto focused = [&] { return window.focusWidget(); };
    const auto type = [&](const char* text) { QTest::keyClicks(focused(), QString::fromUtf8(text)); };
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
      QTest::keyClick(focused(), k, m);
      kivtest::Settle();
    };
    QCOMPARE(focused()->objectName(), QStringLiteral("txtArticulo"));
    type("ab-10z");
    key(Qt::Key_Backspace);
    type("27");
    key(Qt::Key_Tab);
    type("Tornilo");
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    type("llo M8");
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    key(Qt::Key_Tab);
    key(Qt::Key_V, Qt::ControlModifier);  // an integer field keeps the digits of what is pasted
    type("12x5");                         // the letter is refused; four digits at most
    key(Qt::Key_Backtab);
    QCOMPARE(focused()->objectName(), QStringLiteral("txtDescripcion"));
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    type("3,456");  // two decimals at most
    key(Qt::Key_Tab);
    QStringList told;
    // The offscreen platform has no window manager to give the window back
    // its activation when the box closes; a desktop does it before the
    // clerk's next key.
    const auto afterTheBox = [&] {
      window.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&window));
      kivtest::Settle();
    };
    const auto answerNextBox = [&] {
      kivtest::WhenMessageBoxOpens([&](QMessageBox* box) {
        told << box->text();
        box->accept();
      });
    };
    answerNextBox();
    type("150");
    key(Qt::Key_Tab);
    afterTheBox();
    QCOMPARE(focused()->objectName(), QStringLiteral("txtDescuento"));
    type("7,5");  // replaces the refused entry, selected after the box
    key(Qt::Key_Tab);
    answerNextBox();
    type("19021998");
    key(Qt::Key_Tab);
    afterTheBox();
    QCOMPARE(focused()->objectName(), QStringLiteral("txtEntrega"));
    type("02031998");
    key(Qt::Key_Tab);
    QCOMPARE(focused()->objectName(), QStringLiteral("cmdAceptar"));
    QCOMPARE(told.size(), 2);
    QVERIFY2(told[0].contains(QStringLiteral("100")), qPrintable(told[0]));
    QVERIFY2(told[1].contains(QStringLiteral("20/02/1998")), qPrintable(told[1]));

    QVERIFY(window.saveTo(dir.filePath("linea.json")));
    const auto saved = kiv::persistence::ReadFormFile(dir.filePath("linea.json").toStdString());
    QStringList texts;
    for (const auto& r : saved.controls) {
      if (!r.IsKivInput()) continue;
      const kiv::Variant* text = r.properties.Find(u"Text");
      texts << (text != nullptr ? ToQString(text->AsString()) : QString());
    }
    QCOMPARE(texts, (QStringList{"AB-1027", "Tornillo M8", "8125", "3,45", "7,5", "02/03/1998"}));
  }

  void quitAsksAfterAnEditAndOnlyThen() {
    const RunnerPlatform platform(Pinned());
    FormWindow window(platform.Get());
    QVERIFY(window.openFile(Example("factura-v2.json")));
    QVERIFY(kivtest::ShowActive(window));
    // Focus moves and selections are no changes.
    for (int i = 0; i < 8; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    kivtest::Settle();
    QVERIFY(!window.isModified());

    auto* quantity = Named<KivInputWidget>(window, "txtCantidad");
    quantity->setFocus();
    kivtest::Settle();
    QTest::keyClicks(quantity, "12");
    QVERIFY(window.isModified());
    QString asked;
    kivtest::WhenMessageBoxOpens([&](QMessageBox* box) {
      asked = box->text();
      box->button(QMessageBox::Cancel)->click();
    });
    QVERIFY(!window.close());
    QVERIFY(asked.contains(QStringLiteral("unsaved changes")));
    QVERIFY(window.isVisible());
    QCOMPARE(quantity->property("Text").toString(), QStringLiteral("12"));

    kivtest::WhenMessageBoxOpens([](QMessageBox* box) { box->button(QMessageBox::Discard)->click(); });
    QVERIFY(window.close());
  }

  void aLargeFormOpensAndItsControlsTakeClicksThroughTheLayersAboveThem() {
    // A field, then 50,000 labels piled in one place (Qt's painting of them
    // as siblings of one parent recursed once for each and overflowed the
    // stack), then a field on top of the pile.
    constexpr int kPile = 50'000;
    kiv::persistence::FormDocument doc;
    doc.caption = u"Pila";
    const auto control = [](std::u16string_view cls, std::u16string name, double top) {
      kiv::persistence::ControlRecord r;
      r.className = kiv::Text(cls);
      r.name = std::move(name);
      r.left = 120;
      r.top = top;
      r.width = 1290;
      r.height = 300;
      if (r.IsLabel()) r.font = kiv::MakeDefaultFont();
      return r;
    };
    doc.controls.push_back(control(kiv::persistence::kKivInputClass, u"txtPrimero", 120));
    for (int i = 0; i < kPile; ++i) doc.controls.push_back(control(kiv::persistence::kLabelClass, u"lblPila", 600));
    doc.controls.push_back(control(kiv::persistence::kKivInputClass, u"txtUltimo", 600));
    QTemporaryDir dir;
    const QString file = dir.filePath("pila.json");
    kiv::persistence::WriteFormFile(doc, file.toStdString());

    const RunnerPlatform platform(Pinned());
    FormWindow window(platform.Get());
    QVERIFY(window.openFile(file));
    QVERIFY(kivtest::ShowActive(window));
    QVERIFY(!window.form()->grab().isNull());  // every control painted
    auto* first = Named<KivInputWidget>(window, "txtPrimero");
    auto* last = Named<KivInputWidget>(window, "txtUltimo");
    QVERIFY(first->parentWidget() != last->parentWidget());
    // Places on the form as stored, whatever layer holds a control.
    const int dpi = window.form()->logicalDpiX();
    QCOMPARE(first->mapTo(window.form(), QPoint(0, 0)), QPoint(qRound(120 * dpi / 1440.0), qRound(120 * dpi / 1440.0)));
    QCOMPARE(last->mapTo(window.form(), QPoint(0, 0)), QPoint(qRound(120 * dpi / 1440.0), qRound(600 * dpi / 1440.0)));
    // A click goes to the control that is there, on the top of the pile, and
    // to the first field under all the layers of the labels.
    const auto clickAt = [&](KivInputWidget* field) {
      const QPoint at = field->mapTo(window.form(), field->rect().center());
      QCOMPARE(window.form()->childAt(at), field);
      QTest::mouseClick(window.form()->childAt(at), Qt::LeftButton, {}, QPoint(5, 5));
      kivtest::Settle();
      QCOMPARE(QApplication::focusWidget(), field);
    };
    clickAt(last);
    clickAt(first);
    // Captured for saving, every control is where it was read.
    const kiv::persistence::FormDocument captured = window.form()->Capture("x");
    QCOMPARE(captured.controls.size(), doc.controls.size());
    for (std::size_t i = 0; i < doc.controls.size(); ++i) {
      const auto& a = captured.controls[i];
      const auto& b = doc.controls[i];
      if (a.name != b.name || a.left != b.left || a.top != b.top || a.width != b.width || a.height != b.height) {
        QFAIL(qPrintable(QStringLiteral("control #%1 moved").arg(i + 1)));
      }
    }
    // Moved off the pile, the field still takes clicks where it now is.
    last->move(last->x() + 2 * last->width(), last->y());
    kivtest::Settle();
    clickAt(last);
  }

  void aBadFileIsToldAndTheFormStays_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("not JSON") << QStringLiteral(KIVINPUT_TEST_DATA_DIR "/forms/not-json.json");
    QTest::newRow("a newer version") << QStringLiteral(KIVINPUT_TEST_DATA_DIR "/forms/newer-version.json");
    QTest::newRow("a value the field refuses") << QStringLiteral(KIVINPUT_TEST_DATA_DIR "/forms/refused-value.json");
    QTest::newRow("no such file") << QStringLiteral(KIVINPUT_TEST_DATA_DIR "/forms/none-such.json");
  }
  void aBadFileIsToldAndTheFormStays() {
    QFETCH(QString, file);
    std::string reason;
    try {
      const auto doc = kiv::persistence::ReadFormFile(file.toStdString());
      kiv::persistence::BuildForm(doc, kivtest::SpanishPlatform(), {}, file.toStdString());
      QFAIL("the file loads");
    } catch (const kiv::persistence::FormFileError& e) {
      reason = e.what();
    }
    const RunnerPlatform platform(Pinned());
    FormWindow window(platform.Get());
    QVERIFY(window.openFile(Example("admision-v2.json")));
    QVERIFY(kivtest::ShowActive(window));
    auto* name = Named<KivInputWidget>(window, "txtNombre");
    QTest::keyClicks(name, "luis");
    FormView* before = window.form();

    QString told;
    kivtest::WhenMessageBoxOpens([&](QMessageBox* box) {
      told = box->text() + "\n" + box->informativeText();
      QCOMPARE(box->icon(), QMessageBox::Critical);
      box->accept();
    });
    QVERIFY(!window.openFile(file));
    QVERIFY2(told.contains(QString::fromStdString(reason)), qPrintable(told));
    QCOMPARE(window.form(), before);
    QCOMPARE(window.fileName(), Example("admision-v2.json"));
    QVERIFY(window.isModified());
    QCOMPARE(name->property("Text").toString(), QStringLiteral("LUIS"));
  }

  // A file's name and what its error quotes of it show in the message box
  // with their control characters escaped.
  void aFileAndItsErrorAreShownEscaped_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");  // the file's text; none: no such file
    const QByteArray form = "{\"format\":\"kivinput-form\",\"version\":2,\"caption\":\"A\",\"controls\":[],"
                            "\"\\u001b]0;title\\u0007\\u001b[2J\":1}";
    QTest::newRow("a field name of the file") << QStringLiteral("bad.json") << form;
    QTest::newRow("the file's name") << QStringLiteral("none\x1b]0;title\x07\x1b[2J.json") << QByteArray();
    QTest::newRow("DEL in the name") << QStringLiteral("none\x7f.json") << QByteArray();
  }
  void aFileAndItsErrorAreShownEscaped() {
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    if (!text.isEmpty()) {
      QFile out(path);
      QVERIFY(out.open(QIODevice::WriteOnly));
      QCOMPARE(out.write(text), text.size());
    }
    const RunnerPlatform platform(Pinned());
    FormWindow window(platform.Get());
    QString told;
    kivtest::WhenMessageBoxOpens([&](QMessageBox* box) {
      told = box->text() + "\n" + box->informativeText();
      box->accept();
    });
    QVERIFY(!window.openFile(path));
    QVERIFY2(told.startsWith(QStringLiteral("The form could not be opened: ")), qPrintable(told));
    const bool hostile = name.contains(QChar(0x1b)) || !text.isEmpty();
    if (hostile) QVERIFY2(told.contains(QStringLiteral("{U+001B}]0;title{U+0007}{U+001B}[2J")), qPrintable(told));
    if (!hostile) QVERIFY2(told.contains(QStringLiteral("none{U+007F}.json")), qPrintable(told));
    for (const QChar c : told) {
      const char16_t u = c.unicode();
      QVERIFY2(u == u'\n' || !(u < 0x20 || (u >= 0x7F && u <= 0x9F)), qPrintable(QString::number(u, 16)));
    }
  }

  void anotherFormReplacesOneWhoseFocusedEntryIsRefused() {
    // The form goes away with its fields: the focused field's entry is not
    // checked on the way out, and the new form's first field has the focus.
    const RunnerPlatform platform(Pinned());
    FormWindow window(platform.Get());
    QVERIFY(window.openFile(Example("admision-v2.json")));
    QVERIFY(kivtest::ShowActive(window));
    auto* visit = Named<KivInputWidget>(window, "txtVisita");
    visit->setFocus();
    kivtest::Settle();
    QTest::keyClicks(visit, "15011998");
    QStringList told;
    kivtest::WhenMessageBoxOpens([&](QMessageBox* box) {
      told << box->text();
      box->accept();
    });
    QVERIFY(window.openFile(Example("factura-v2.json")));
    for (int i = 0; i < 5; ++i) QTest::qWait(10);
    QCOMPARE(told, QStringList());
    QCOMPARE(window.focusWidget(), Named<KivInputWidget>(window, "txtArticulo"));
    QCOMPARE(window.windowTitle(), QStringLiteral("L\u00EDnea de factura"));
    // The form's container goes on serving the new fields: a refusal still shows.
    auto* delivery = Named<KivInputWidget>(window, "txtEntrega");
    delivery->setFocus();
    kivtest::Settle();
    QTest::keyClicks(delivery, "01011998");
    QTest::keyClick(delivery, Qt::Key_Tab);
    kivtest::Settle();
    QCOMPARE(told.size(), 1);
    QCOMPARE(window.focusWidget(), delivery);
  }

  void theStatusBarShowsTheFocusedControlAndEventModeErrors() {
    const RunnerPlatform platform(Pinned());
    FormWindow window(platform.Get());
    QVERIFY(window.openFile(Example("factura-v2.json")));
    QVERIFY(kivtest::ShowActive(window));
    auto* quantity = Named<KivInputWidget>(window, "txtCantidad");
    quantity->setProperty("AllowMsgBox", false);
    quantity->setFocus();
    kivtest::Settle();
    QVERIFY2(window.focusLabel()->toolTip().startsWith(QStringLiteral("txtCantidad \u2014 ")),
             qPrintable(window.focusLabel()->toolTip()));
    QTest::keyClicks(quantity, "0");
    QTest::keyClick(quantity, Qt::Key_Tab);
    kivtest::Settle();
    QVERIFY(kivtest::OpenMessageBox() == nullptr);
    const QString shown = window.statusBar()->currentMessage();
    QVERIFY2(shown.startsWith(QStringLiteral("txtCantidad: error 3: ")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("9999")), qPrintable(shown));
    QVERIFY(window.focusLabel()->toolTip().startsWith(QStringLiteral("txtPrecio")));
  }

  void helpAboutShowsTheFieldsAboutBoxWithoutAFocusCheck() {
    const RunnerPlatform platform(Pinned());
    FormWindow window(platform.Get());
    QAction* about = nullptr;
    for (QAction* menu : window.menuBar()->actions()) {
      for (QAction* a : menu->menu()->actions()) {
        if (a->text().contains(QStringLiteral("About"))) about = a;
      }
    }
    QVERIFY(about != nullptr);
    QVERIFY2(!about->isEnabled(), "a new form has no field to tell about");
    QVERIFY(window.openFile(Example("admision-v2.json")));
    QVERIFY(kivtest::ShowActive(window));
    QVERIFY(about->isEnabled());
    // A date before this month stands in the focused field: the about box
    // is no move of the form, so no refusal comes.
    auto* visit = Named<KivInputWidget>(window, "txtVisita");
    visit->setFocus();
    kivtest::Settle();
    QTest::keyClicks(visit, "15011998");
    QStringList shown;
    auto* poll = new QTimer(this);
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, this, [&shown, poll] {
      if (QMessageBox* box = kivtest::OpenMessageBox()) {
        shown << box->text();
        box->accept();
      }
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String("dlgAbout") || !w->isVisible()) continue;
        shown << QStringLiteral("about");
        if (auto* ok = w->findChild<QPushButton*>(QStringLiteral("cmdAceptar"))) ok->click();
        poll->stop();
      }
    });
    poll->start();
    about->trigger();
    poll->deleteLater();
    QCOMPARE(shown, QStringList{QStringLiteral("about")});
    kivtest::Settle();
    QCOMPARE(window.focusWidget(), visit);
    QCOMPARE(visit->property("Text").toString(), QStringLiteral("15/01/1998"));
  }

  void fieldPropertiesEditsTheFocusedField_data() {
    QTest::addColumn<QString>("close");    // how the sheet is left after MaxNum is typed
    QTest::addColumn<double>("maxNum");    // the field's MaxNum afterwards (9999 as stored)
    QTest::addColumn<bool>("modified");
    QTest::newRow("Apply, then Cancel") << "apply-cancel" << 500.0 << true;
    QTest::newRow("OK") << "ok" << 500.0 << true;
    QTest::newRow("Cancel after the edit") << "cancel" << 9999.0 << false;
  }
  void fieldPropertiesEditsTheFocusedField() {
    QFETCH(QString, close);
    QFETCH(double, maxNum);
    QFETCH(bool, modified);
    QTemporaryDir dir;
    const RunnerPlatform platform(Pinned());
    FormWindow window(platform.Get());
    QVERIFY(window.openFile(Example("factura-v2.json")));
    QVERIFY(kivtest::ShowActive(window));
    auto* quantity = Named<KivInputWidget>(window, "txtCantidad");
    quantity->setFocus();
    kivtest::Settle();
    QVERIFY(window.propertiesAction()->isEnabled());

    QString shownMaxNum, shownMaxLength;
    bool modifiedWhileOpen = false;
    SheetWatch watch([&](PropertySheet& sheet) {
      shownMaxNum = CustomEdit(sheet, "txtMaxNum")->text();
      shownMaxLength = CustomEdit(sheet, "txtMaxLength")->text();
      TypeInSheet(sheet, "txtMaxNum", QStringLiteral("500"));
      if (close == QLatin1String("apply-cancel")) {
        sheet.applyButton()->click();
        modifiedWhileOpen = window.isModified();
        sheet.cancelButton()->click();
      } else if (close == QLatin1String("ok")) {
        sheet.accept();
      } else {
        sheet.reject();
      }
    });
    window.propertiesAction()->trigger();
    QCOMPARE(watch.opened(), 1);
    // The sheet showed txtCantidad's settings.
    QCOMPARE(shownMaxNum, QStringLiteral("9999"));
    QCOMPARE(shownMaxLength, QStringLiteral("4"));
    if (close == QLatin1String("apply-cancel")) QVERIFY(modifiedWhileOpen);
    QCOMPARE(quantity->property("MaxNum").toDouble(), maxNum);
    QCOMPARE(window.isModified(), modified);
    kivtest::Settle();
    QCOMPARE(window.focusWidget(), quantity);

    // Save writes the new setting: a second window reads it back.
    QVERIFY(window.saveTo(dir.filePath("linea.json")));
    QVERIFY(!window.isModified());
    FormWindow again(platform.Get());
    QVERIFY(again.openFile(dir.filePath("linea.json")));
    QCOMPARE(Named<KivInputWidget>(again, "txtCantidad")->property("MaxNum").toDouble(), maxNum);
  }

  void theColourAndFontPagesMarkTheFormAndAreSaved() {
    QTemporaryDir dir;
    const RunnerPlatform platform(Pinned());
    FormWindow window(platform.Get());
    QVERIFY(window.openFile(Example("factura-v2.json")));
    QVERIFY(kivtest::ShowActive(window));
    auto* description = Named<KivInputWidget>(window, "txtDescripcion");
    description->setFocus();
    kivtest::Settle();
    QVERIFY(!description->font().italic());
    SheetWatch watch([](PropertySheet& sheet) {
      sheet.colorPage()->setCurrentProperty(QStringLiteral("BackColor"));
      sheet.colorPage()->pick(kiv::Rgb(255, 255, 0));
      sheet.fontPage()->findChild<QCheckBox*>(QStringLiteral("chkItalic"))->click();
      sheet.accept();
    });
    window.propertiesAction()->trigger();
    QCOMPARE(watch.opened(), 1);
    QVERIFY(window.isModified());
    QVERIFY(description->font().italic());
    QVERIFY(window.saveTo(dir.filePath("linea.json")));
    FormWindow again(platform.Get());
    QVERIFY(again.openFile(dir.filePath("linea.json")));
    auto* read = Named<KivInputWidget>(again, "txtDescripcion");
    QVERIFY(read->font().italic());
    QCOMPARE(read->property("BackColor"), description->property("BackColor"));
    QVERIFY(read->property("BackColor") != Named<KivInputWidget>(again, "txtArticulo")->property("BackColor"));
  }

  void fieldPropertiesIsOnlyForAField() {
    const RunnerPlatform platform(Pinned());
    FormWindow window(platform.Get());
    QVERIFY2(!window.propertiesAction()->isEnabled(), "a new form has no field");
    QVERIFY(window.openFile(Example("factura-v2.json")));
    QVERIFY2(window.propertiesAction()->isEnabled(), "the first field has the focus, the window not yet shown");
    QVERIFY(kivtest::ShowActive(window));
    SheetWatch watch([](PropertySheet& sheet) { sheet.reject(); });
    Named<QPushButton>(window, "cmdAceptar")->setFocus();
    kivtest::Settle();
    QVERIFY(!window.propertiesAction()->isEnabled());
    window.editProperties();  // as a shortcut would, past the disabled item
    kivtest::Settle();
    QCOMPARE(watch.opened(), 0);
    Named<KivInputWidget>(window, "txtEntrega")->setFocus();
    kivtest::Settle();
    QVERIFY(window.propertiesAction()->isEnabled());
  }

  void designModeNeitherFiltersNorChecks() {
    const RunnerPlatform platform(Pinned());
    FormWindow window(platform.Get());
    QVERIFY(window.openFile(Example("factura-v2.json")));
    QVERIFY(kivtest::ShowActive(window));
    QCOMPARE(window.designLabel()->text(), QString());
    window.designModeAction()->trigger();
    QVERIFY(window.designModeAction()->isChecked());
    QCOMPARE(window.designLabel()->text(), QStringLiteral("Design mode"));
    for (KivInputWidget* field : window.form()->Fields()) QVERIFY(field->designMode());

    QStringList told;
    kivtest::WhenMessageBoxOpens([&](QMessageBox* box) {
      told << box->text();
      box->accept();
    });
    // An integer field keeps a letter at design time.
    auto* quantity = Named<KivInputWidget>(window, "txtCantidad");
    quantity->setFocus();
    kivtest::Settle();
    QTest::keyClicks(quantity, "1x2");
    QCOMPARE(quantity->property("Text").toString(), QStringLiteral("1x2"));
    // A delivery date before today leaves its field without a word.
    auto* delivery = Named<KivInputWidget>(window, "txtEntrega");
    delivery->setFocus();
    kivtest::Settle();
    QTest::keyClicks(delivery, "19021998");
    QTest::keyClick(delivery, Qt::Key_Tab);
    for (int i = 0; i < 5; ++i) QTest::qWait(10);
    QCOMPARE(told, QStringList());
    QCOMPARE(window.focusWidget()->objectName(), QStringLiteral("cmdAceptar"));

    // Back at run time the same entry is refused.
    window.designModeAction()->trigger();
    QCOMPARE(window.designLabel()->text(), QString());
    for (KivInputWidget* field : window.form()->Fields()) QVERIFY(!field->designMode());
    delivery->setFocus();
    kivtest::Settle();
    QTest::keyClick(delivery, Qt::Key_Tab);
    kivtest::Settle();
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(QStringLiteral("20/02/1998")), qPrintable(told[0]));

    // A form opened in design mode comes at design time.
    window.designModeAction()->setChecked(true);
    QVERIFY(window.openFile(Example("admision-v2.json")));
    for (KivInputWidget* field : window.form()->Fields()) QVERIFY(field->designMode());
    QCOMPARE(window.designLabel()->text(), QStringLiteral("Design mode"));
  }

  void aDoubleClickOpensTheSheetOnlyAtDesignTime() {
    const RunnerPlatform platform(Pinned());
    FormWindow window(platform.Get());
    QVERIFY(window.openFile(Example("factura-v2.json")));
    QVERIFY(kivtest::ShowActive(window));
    auto* description = Named<KivInputWidget>(window, "txtDescripcion");
    description->setProperty("Text", QStringLiteral("Tornillo M8"));
    QString shownMaxLength;
    SheetWatch watch([&](PropertySheet& sheet) {
      shownMaxLength = CustomEdit(sheet, "txtMaxLength")->text();
      sheet.reject();
    });
    const QPoint inside(description->width() / 2, description->height() / 2);

    window.designModeAction()->setChecked(true);
    QTest::mouseDClick(description, Qt::LeftButton, Qt::NoModifier, inside);
    kivtest::Settle();
    QCOMPARE(watch.opened(), 1);
    QCOMPARE(shownMaxLength, QStringLiteral("60"));  // txtDescripcion's sheet

    window.designModeAction()->setChecked(false);
    QTest::mouseDClick(description, Qt::LeftButton, Qt::NoModifier, inside);
    for (int i = 0; i < 5; ++i) QTest::qWait(10);
    QCOMPARE(watch.opened(), 1);
    QCOMPARE(description->property("SelStart").toInt(), 0);
    QCOMPARE(description->property("SelLength").toInt(), 11);
  }

  void theFieldsFollowTheCommandLineElseTheFormElseTheEnvironment_data() {
    QTest::addColumn<QStringList>("args");  // besides --today 2026-12-20
    QTest::addColumn<QString>("before");    // a form opened first in the same window; empty: none
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("typed");     // Christmas of this year, in the order expected
    QTest::addColumn<QString>("shown");     // the field's text after the check
    QTest::addColumn<QString>("order");     // what the status bar says of the date
    // The machine's default: LANG=C.UTF-8, month first.
    QTest::newRow("the form's es-ES over the environment's C")
        << QStringList() << "" << "admision.json" << "25122026" << "25/12/2026" << "día/mes/año";
    QTest::newRow("--locale over the form's") << QStringList{"--locale", "en-US"} << "" << "admision.json"
                                              << "12252026" << "12/25/2026" << "mes/día/año";
    QTest::newRow("the environment's for a form that names none")
        << QStringList() << "" << "admision-v2.json" << "12252026" << "12/25/2026" << "mes/día/año";
    QTest::newRow("a form with its locale after one without")
        << QStringList() << "admision-v2.json" << "admision.json" << "25122026" << "25/12/2026" << "día/mes/año";
    QTest::newRow("a form without after one with its locale")
        << QStringList() << "admision.json" << "admision-v2.json" << "12252026" << "12/25/2026" << "mes/día/año";
  }
  void theFieldsFollowTheCommandLineElseTheFormElseTheEnvironment() {
    QFETCH(QStringList, args);
    QFETCH(QString, before);
    QFETCH(QString, file);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, order);
    const kivtest::ScopedEnvironment environment({{"LANG", "C.UTF-8"}, {"LC_ALL", nullptr}, {"LC_TIME", nullptr},
                                                  {"LC_NUMERIC", nullptr}, {"LC_CTYPE", nullptr}});
    RunnerPlatform platform(ParseRunnerOptions(args + QStringList{"--today", "2026-12-20"}));
    FormWindow window(platform);
    if (!before.isEmpty()) QVERIFY(window.openFile(Example(before.toLatin1().constData())));
    QVERIFY(window.openFile(Example(file.toLatin1().constData())));
    QVERIFY(kivtest::ShowActive(window));
    // The visit: a date within this month.
    auto* visit = Named<KivInputWidget>(window, "txtVisita");
    visit->setFocus();
    kivtest::Settle();
    QVERIFY2(window.focusLabel()->toolTip().contains(order), qPrintable(window.focusLabel()->toolTip()));
    QTest::keyClicks(visit, typed);
    // A refusal would open a box: answered here, and the test fails on it.
    QString told;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      if (QMessageBox* box = kivtest::OpenMessageBox()) {
        told = box->text();
        box->accept();
      }
    });
    answer.start();
    QTest::keyClick(visit, Qt::Key_Tab);
    kivtest::Settle();
    QCOMPARE(told, QString());
    QCOMPARE(visit->property("Text").toString(), shown);
    QCOMPARE(window.focusWidget()->objectName(), QStringLiteral("txtImporte"));
  }

  void theCommandLinePinsTodayAndTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("typed");    // a delivery date the day before today
    QTest::addColumn<QString>("message");  // today as the locale writes it
    QTest::newRow("Spain") << "es-ES" << "1998-02-20" << "19021998" << "20/02/1998";
    QTest::newRow("United States") << "en-US" << "1998-02-20" << "02191998" << "02/20/1998";
    QTest::newRow("a leap day in Spain") << "es-ES" << "2024-02-29" << "28022024" << "29/02/2024";
  }
  void theCommandLinePinsTodayAndTheLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, today);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    const RunnerPlatform platform(Pinned(locale.toLatin1().constData(), today.toLatin1().constData()));
    FormWindow window(platform.Get());
    QVERIFY(window.openFile(Example("factura-v2.json")));
    QVERIFY(kivtest::ShowActive(window));
    auto* delivery = Named<KivInputWidget>(window, "txtEntrega");
    delivery->setFocus();
    kivtest::Settle();
    QTest::keyClicks(delivery, typed);
    QString told;
    kivtest::WhenMessageBoxOpens([&](QMessageBox* box) {
      told = box->text();
      box->accept();
    });
    QTest::keyClick(delivery, Qt::Key_Tab);  // to cmdAceptar, which is no "canfocus" button
    kivtest::Settle();
    QVERIFY2(told.endsWith(message), qPrintable(told));
    QCOMPARE(window.focusWidget(), delivery);  // the field has the focus back
  }
};

QTEST_MAIN(FormRunnerTest)
#include "FormRunnerTest.moc"
