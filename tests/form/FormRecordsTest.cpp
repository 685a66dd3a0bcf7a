// kivinput-form keeping the intake form's records (--db): a clerk enters two
// patients, one mistake refused by leaving the field and one by the submit,
// browses back to the first and changes it; the SQLite file then holds both
// with typed values, read back through the records library. Delete asks
// first. On Qt's offscreen platform.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <initializer_list>

#include <kivinput/headless/FormStorage.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/qt/PropertySheet.h>
#include <kivinput/qt/QtConversions.h>
#include <kivinput/records/Store.h>
#include "apps/form/FormWindow.h"
#include "apps/form/RunnerOptions.h"
#include "qt/CustomPageView.h"
#include "qt/QtFixture.h"

using kiv::formrunner::FormWindow;
using kiv::formrunner::ParseRunnerOptions;
using kiv::formrunner::RunnerPlatform;
using kiv::qt::KivInputWidget;

namespace {

const QString kIntake = QStringLiteral(KIVINPUT_EXAMPLES_DIR "/forms/admision.json");

kiv::Variant ValueOf(const kiv::records::Record& r, std::string_view column) {
  for (const kiv::records::Value& v : r.values) {
    if (v.column == column) return v.value;
  }
  return kiv::Variant::Null();  // no such column: equal to no stored value
}

QString TextOf(FormWindow& window, const char* name) {
  auto* field = window.form()->findChild<KivInputWidget*>(QString::fromLatin1(name));
  return field != nullptr ? kiv::qt::ToQString(field->control().GetText()) : QStringLiteral("<none>");
}

// What a saved form file holds for the field `name` under `property`:
// its text, or "<none>" when the file leaves it out (at its default).
QString StoredIn(const QString& file, const char* name, const char16_t* property) {
  for (const kiv::persistence::ControlRecord& r : kiv::persistence::ReadFormFile(file.toStdString()).controls) {
    if (r.name != kiv::FromUtf8(name)) continue;
    const kiv::Variant* v = r.properties.Find(property);
    if (v == nullptr) return QStringLiteral("<none>");
    return v->type() == kiv::VarType::String ? kiv::qt::ToQString(v->AsString()) : QString::number(v->AsInteger());
  }
  return QStringLiteral("<no control>");
}

// The name field of a window with records: the first record shown first
// when `shown`, then `typed` at the end of the name, then F9 when `submit`.
KivInputWidget* EnterName(FormWindow& window, bool shown, const QString& typed, bool submit) {
  if (shown) window.records()->firstAction()->trigger();
  auto* nombre = window.form()->findChild<KivInputWidget*>(QStringLiteral("txtNombre"));
  QTest::mouseClick(nombre, Qt::LeftButton);
  kivtest::Settle();
  QTest::keyClick(nombre, Qt::Key_End);
  QTest::keyClicks(nombre, typed);
  if (submit) {
    QTest::keyClick(nombre, Qt::Key_F9);
    kivtest::Settle();
  }
  return nombre;
}

// Answers every message box that opens, No until `yes` is set, keeping
// each question and the last box's buttons (Yes, No, then the default).
struct BoxAnswerer {
  BoxAnswerer() {
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      if (QMessageBox* box = kivtest::OpenMessageBox()) {
        questions << box->text();
        buttons = {box->button(QMessageBox::Yes)->text(), box->button(QMessageBox::No)->text(),
                   box->defaultButton() != nullptr ? box->defaultButton()->text() : QString()};
        box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
      }
    });
    timer.start();
  }
  QStringList questions;
  QStringList buttons;
  bool yes = false;
  QTimer timer;
};

}  // namespace

class FormRecordsTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString db() const { return dir_.filePath(QStringLiteral("admision.db")); }

  // The table with these names stored, before the form opens it.
  void StoreNames(std::initializer_list<const char16_t*> names) const {
    auto store = kiv::records::OpenStore(db().toStdString());
    store->EnsureTable({"admision", {{"nombre", kiv::records::ColumnType::Text}}});
    for (const char16_t* name : names) store->Insert("admision", {{"nombre", kiv::Variant(name)}});
  }

  static RunnerPlatform& Platform() {
    static RunnerPlatform platform(ParseRunnerOptions(
        {QStringLiteral("--locale"), QStringLiteral("es-ES"), QStringLiteral("--today"), QStringLiteral("2026-12-22")}));
    return platform;
  }

 private slots:
  void init() { QFile::remove(db()); }

  void aClerkEntersCorrectsSubmitsBrowsesAndChanges() {
    {
      FormWindow window(Platform().Get());
      QVERIFY(window.openFile(kIntake));
      QVERIFY(window.openRecords(db()));
      QVERIFY(window.records() != nullptr);
      QVERIFY(kivtest::ShowActive(window));
      QCOMPARE(window.recordLabel()->text(), QStringLiteral("Registro nuevo (0 guardados)"));
      const auto focused = [&] { return window.focusWidget(); };
      const auto type = [&](const char* text) { QTest::keyClicks(focused(), QString::fromUtf8(text)); };
      const auto key = [&](Qt::Key k) {
        QTest::keyClick(focused(), k);
        kivtest::Settle();
      };
      QStringList told;
      const auto answerNextBox = [&] {
        kivtest::WhenMessageBoxOpens([&](QMessageBox* box) {
          told << box->text();
          box->accept();
        });
      };
      // No window manager offscreen gives the window back its activation
      // after a box.
      const auto afterTheBox = [&] {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        kivtest::Settle();
      };

      type("maria garcia");  // QTest types ASCII only
      key(Qt::Key_Tab);
      type("12031985");
      key(Qt::Key_Tab);
      answerNextBox();
      type("01112026");  // not this month: refused on the way out
      key(Qt::Key_Tab);
      afterTheBox();
      QCOMPARE(focused()->objectName(), QStringLiteral("txtVisita"));
      type("15122026");
      key(Qt::Key_Tab);
      type("125,50");
      key(Qt::Key_Tab);
      type("0930");
      key(Qt::Key_Tab);
      type("2");
      key(Qt::Key_Tab);
      QCOMPARE(focused()->objectName(), QStringLiteral("cmdAceptar"));
      key(Qt::Key_Space);  // the submit button
      kivtest::Settle();
      QCOMPARE(window.recordLabel()->text(), QStringLiteral("Registro 1 guardado \u2014 Registro nuevo (1 guardado)"));
      QCOMPARE(focused()->objectName(), QStringLiteral("txtNombre"));
      QCOMPARE(TextOf(window, "txtNacimiento"), QStringLiteral("__/__/____"));

      // A birth date in the future, submitted with F9 from the field: the
      // field's own message box, and nothing stored.
      type("luis perez");
      key(Qt::Key_Tab);
      type("01012030");
      answerNextBox();
      key(Qt::Key_F9);
      afterTheBox();
      QCOMPARE(told.size(), 2);
      QVERIFY2(told[0].contains(QStringLiteral("01/12/2026")), qPrintable(told[0]));
      QVERIFY2(told[1].contains(QStringLiteral("22/12/2026")), qPrintable(told[1]));
      QCOMPARE(focused()->objectName(), QStringLiteral("txtNacimiento"));
      QCOMPARE(window.recordLabel()->text(), QStringLiteral("Registro nuevo (1 guardado)"));
      type("01011990");
      key(Qt::Key_F9);
      QCOMPARE(window.recordLabel()->text(), QStringLiteral("Registro 2 guardado \u2014 Registro nuevo (2 guardados)"));

      // Back to the first with PageUp, then its amount changed.
      key(Qt::Key_PageUp);
      QCOMPARE(window.recordLabel()->text(), QStringLiteral("Registro 2 de 2"));
      key(Qt::Key_PageUp);
      QCOMPARE(window.recordLabel()->text(), QStringLiteral("Registro 1 de 2"));
      QCOMPARE(TextOf(window, "txtNombre"), QStringLiteral("MARIA GARCIA"));
      QCOMPARE(TextOf(window, "txtNacimiento"), QStringLiteral("12/03/1985"));
      QCOMPARE(TextOf(window, "txtImporte"), QStringLiteral("125,50"));
      QCOMPARE(TextOf(window, "txtLlegada"), QStringLiteral("09:30"));
      auto* importe = window.form()->findChild<KivInputWidget*>(QStringLiteral("txtImporte"));
      QTest::mouseClick(importe, Qt::LeftButton);
      kivtest::Settle();
      QCOMPARE(focused(), importe);
      importe->control().PutText(u"");
      type("80,25");
      window.records()->submitAction()->trigger();  // the tool bar's button
      QCOMPARE(window.recordLabel()->text(), QStringLiteral("Registro 1 actualizado \u2014 Registro 1 de 2"));
      QVERIFY2(!window.isModified(), "what was typed is the store's, not the form file's");
    }

    auto store = kiv::records::OpenStore(db().toStdString());
    const std::vector<kiv::records::Record> all = store->FetchAll("admision");
    QCOMPARE(all.size(), std::size_t{2});
    QCOMPARE(ValueOf(all[0], "nombre"), kiv::Variant(u"MARIA GARCIA"));
    QCOMPARE(ValueOf(all[0], "nacimiento"), kiv::Variant::Date(kiv::oleaut::DateSerial(1985, 3, 12)));
    QCOMPARE(ValueOf(all[0], "visita"), kiv::Variant::Date(kiv::oleaut::DateSerial(2026, 12, 15)));
    QCOMPARE(ValueOf(all[0], "importe"), kiv::Variant(u"80.25"));
    QCOMPARE(ValueOf(all[0], "llegada"), kiv::Variant::Date(9.5 / 24));
    QCOMPARE(ValueOf(all[0], "visitas"), kiv::Variant::Integer(2));
    QCOMPARE(ValueOf(all[1], "nombre"), kiv::Variant(u"LUIS PEREZ"));
    QCOMPARE(ValueOf(all[1], "nacimiento"), kiv::Variant::Date(kiv::oleaut::DateSerial(1990, 1, 1)));
    QVERIFY(ValueOf(all[1], "importe").IsEmpty());
  }

  // The submit button submits as a person presses it: Space or Enter on it,
  // or a click.
  void theSubmitButtonSubmits_data() {
    QTest::addColumn<int>("key");  // 0: a click
    QTest::newRow("space") << int{Qt::Key_Space};
    QTest::newRow("enter") << int{Qt::Key_Return};
    QTest::newRow("click") << 0;
  }
  void theSubmitButtonSubmits() {
    QFETCH(int, key);
    FormWindow window(Platform().Get());
    QVERIFY(window.openFile(kIntake));
    QVERIFY(window.openRecords(db()));
    QVERIFY(kivtest::ShowActive(window));
    QTest::keyClicks(window.focusWidget(), QStringLiteral("ana"));
    auto* button = window.form()->findChild<QPushButton*>(QStringLiteral("cmdAceptar"));
    if (key == 0) {
      QTest::mouseClick(button, Qt::LeftButton);
    } else {
      button->setFocus(Qt::TabFocusReason);
      kivtest::Settle();
      QTest::keyClick(button, static_cast<Qt::Key>(key));
    }
    kivtest::Settle();
    QCOMPARE(window.recordLabel()->text(), QStringLiteral("Registro 1 guardado \u2014 Registro nuevo (1 guardado)"));
    QCOMPARE(kiv::records::OpenStore(db().toStdString())->Count("admision"), qint64{1});
  }

  // With a submit button that is not exempt, its click first checks the
  // field it leaves; a refusal takes the focus back and the click submits
  // nothing: one message box, not a second one from the submit.
  void aClickThatARefusalTookTheFocusFromSubmitsNothing() {
    FormWindow window(Platform().Get());
    QVERIFY(window.openFile(kIntake));
    QVERIFY(window.openRecords(db()));
    QVERIFY(kivtest::ShowActive(window));
    auto* button = window.form()->findChild<QPushButton*>(QStringLiteral("cmdAceptar"));
    button->setProperty("tag", QString());
    auto* visit = window.form()->findChild<KivInputWidget*>(QStringLiteral("txtVisita"));
    QTest::mouseClick(visit, Qt::LeftButton);
    kivtest::Settle();
    QTest::keyClicks(visit, QStringLiteral("01112026"));
    int boxes = 0;
    kivtest::WhenMessageBoxOpens([&](QMessageBox* box) {
      ++boxes;
      box->accept();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    for (int i = 0; i < 20; ++i) kivtest::Settle();
    QCOMPARE(boxes, 1);
    QVERIFY(kivtest::OpenMessageBox() == nullptr);
    QCOMPARE(window.recordLabel()->text(), QStringLiteral("Registro nuevo (0 guardados)"));
    QCOMPARE(kiv::records::OpenStore(db().toStdString())->Count("admision"), qint64{0});
  }

  void deleteAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<qint64>("left");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no keeps it") << false << qint64{2} << QStringLiteral("ANA");
    QTest::newRow("yes deletes it") << true << qint64{1} << QStringLiteral("EVA");
  }
  void deleteAsksFirst() {
    QFETCH(bool, yes);
    QFETCH(qint64, left);
    QFETCH(QString, shown);
    StoreNames({u"ANA", u"EVA"});
    FormWindow window(Platform().Get());
    QVERIFY(window.openFile(kIntake));
    QVERIFY(window.openRecords(db()));
    QVERIFY(kivtest::ShowActive(window));
    window.records()->firstAction()->trigger();
    QCOMPARE(TextOf(window, "txtNombre"), QStringLiteral("ANA"));
    QString question;
    QStringList buttons;  // the answers as shown, the default last
    kivtest::WhenMessageBoxOpens([&](QMessageBox* box) {
      question = box->text();
      buttons = {box->button(QMessageBox::Yes)->text(), box->button(QMessageBox::No)->text(),
                 box->defaultButton() != nullptr ? box->defaultButton()->text() : QString()};
      box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    window.records()->deleteAction()->trigger();
    QCOMPARE(question, QStringLiteral("¿Borrar el registro 1?"));
    QCOMPARE(buttons, QStringList({QStringLiteral("&Sí"), QStringLiteral("&No"), QStringLiteral("&No")}));
    QCOMPARE(kiv::records::OpenStore(db().toStdString())->Count("admision"), left);
    QCOMPARE(TextOf(window, "txtNombre"), shown);
    QCOMPARE(window.recordLabel()->text(), yes ? QStringLiteral("Registro 1 borrado \u2014 Registro 1 de 1")
                                               : QStringLiteral("Registro 1 de 2"));
  }

  // Closing the window with an entry not submitted asks first: No keeps the
  // window open with the entry as it was, Yes closes it. Nothing is asked
  // when nothing is unsaved.
  void closingAsksBeforeLeavingAnEntryNotSubmitted_data() {
    QTest::addColumn<bool>("shown");     // the stored record shown first
    QTest::addColumn<QString>("typed");  // then typed at the end of the name
    QTest::addColumn<bool>("submit");    // then F9
    QTest::addColumn<bool>("asked");
    QTest::newRow("a new record, nothing typed") << false << QString() << false << false;
    QTest::newRow("a new record typed") << false << QStringLiteral("eva") << false << true;
    QTest::newRow("a new record typed and submitted") << false << QStringLiteral("eva") << true << false;
    QTest::newRow("a shown record unchanged") << true << QString() << false << false;
    QTest::newRow("a shown record changed") << true << QStringLiteral("s") << false << true;
    QTest::newRow("a shown record changed and submitted") << true << QStringLiteral("s") << true << false;
  }
  void closingAsksBeforeLeavingAnEntryNotSubmitted() {
    QFETCH(bool, shown);
    QFETCH(QString, typed);
    QFETCH(bool, submit);
    QFETCH(bool, asked);
    StoreNames({u"ANA"});
    FormWindow window(Platform().Get());
    QVERIFY(window.openFile(kIntake));
    QVERIFY(window.openRecords(db()));
    QVERIFY(kivtest::ShowActive(window));
    EnterName(window, shown, typed, submit);
    const QString entry = TextOf(window, "txtNombre");

    BoxAnswerer answer;
    if (!asked) {
      QVERIFY(window.close());
      QCOMPARE(answer.questions, QStringList());
      return;
    }
    const QString question = QStringLiteral("El registro no está guardado. ¿Salir sin guardarlo?");
    QVERIFY2(!window.close(), "No closes nothing");
    QCOMPARE(answer.questions, QStringList{question});
    QVERIFY(window.isVisible());
    QCOMPARE(TextOf(window, "txtNombre"), entry);
    answer.yes = true;
    QVERIFY(window.close());
    QCOMPARE(answer.questions, (QStringList{question, question}));
    QCOMPARE(kiv::records::OpenStore(db().toStdString())->Count("admision"), qint64{1});
  }

  // A move (PageUp, PageDown, the bar's buttons) that would drop an entry
  // not submitted asks first, No the default: No keeps the entry and the
  // focus where they were, and typing goes on there; Sí makes the move.
  // Nothing is asked when nothing is unsaved.
  void movingAsksBeforeDroppingAnEntryNotSubmitted_data() {
    QTest::addColumn<bool>("shown");     // the first record shown first
    QTest::addColumn<QString>("typed");  // then typed at the end of the name
    QTest::addColumn<bool>("submit");    // then F9
    QTest::addColumn<QString>("move");   // a key ("PageUp") or the bar's action by name
    QTest::addColumn<QString>("kept");   // the record line while the entry is kept; empty: nothing asked
    QTest::addColumn<QString>("moved");  // the record line after the move
    QTest::addColumn<QString>("name");   // the name after the move
    QTest::newRow("a new record, nothing typed, PageUp")
        << false << QString() << false << "PageUp" << QString() << "Registro 2 de 2" << "EVA";
    QTest::newRow("a new record typed, PageUp")
        << false << "luis" << false << "PageUp" << "Registro nuevo (2 guardados)" << "Registro 2 de 2" << "EVA";
    QTest::newRow("a new record typed, the bar's first")
        << false << "luis" << false << "first" << "Registro nuevo (2 guardados)" << "Registro 1 de 2" << "ANA";
    QTest::newRow("a new record typed and submitted, PageUp")
        << false << "luis" << true << "PageUp" << QString() << "Registro 3 de 3" << "LUIS";
    QTest::newRow("a shown record unchanged, the bar's next")
        << true << QString() << false << "next" << QString() << "Registro 2 de 2" << "EVA";
    QTest::newRow("a shown record changed, the bar's next")
        << true << "s" << false << "next" << "Registro 1 de 2" << "Registro 2 de 2" << "EVA";
    QTest::newRow("a shown record changed, PageDown")
        << true << "s" << false << "PageDown" << "Registro 1 de 2" << "Registro 2 de 2" << "EVA";
    QTest::newRow("a shown record changed, the bar's new")
        << true << "s" << false << "new" << "Registro 1 de 2" << "Registro nuevo (2 guardados)" << "";
    QTest::newRow("a shown record changed and submitted, the bar's next")
        << true << "s" << true << "next" << QString() << "Registro 2 de 2" << "EVA";
  }
  void movingAsksBeforeDroppingAnEntryNotSubmitted() {
    QFETCH(bool, shown);
    QFETCH(QString, typed);
    QFETCH(bool, submit);
    QFETCH(QString, move);
    QFETCH(QString, kept);
    QFETCH(QString, moved);
    QFETCH(QString, name);
    StoreNames({u"ANA", u"EVA"});
    FormWindow window(Platform().Get());
    QVERIFY(window.openFile(kIntake));
    QVERIFY(window.openRecords(db()));
    QVERIFY(kivtest::ShowActive(window));
    KivInputWidget* nombre = EnterName(window, shown, typed, submit);
    const QString entry = TextOf(window, "txtNombre");
    const auto doMove = [&] {
      if (move == QStringLiteral("PageUp") || move == QStringLiteral("PageDown")) {
        QTest::keyClick(window.focusWidget(), move == QStringLiteral("PageUp") ? Qt::Key_PageUp : Qt::Key_PageDown);
      } else {
        window.records()->findChild<QAction*>(move)->trigger();
      }
      kivtest::Settle();
    };

    BoxAnswerer answer;
    const QString question = QStringLiteral("El registro no está guardado. ¿Descartar los cambios?");
    if (!kept.isEmpty()) {
      doMove();
      QCOMPARE(answer.questions, QStringList{question});
      QCOMPARE(answer.buttons, QStringList({QStringLiteral("&Sí"), QStringLiteral("&No"), QStringLiteral("&No")}));
      QCOMPARE(window.recordLabel()->text(), kept);
      QCOMPARE(TextOf(window, "txtNombre"), entry);
      QCOMPARE(window.focusWidget(), nombre);
      window.activateWindow();  // no window manager gives it back after the box
      QVERIFY(QTest::qWaitForWindowActive(&window));
      kivtest::Settle();
      QCOMPARE(QApplication::focusWidget(), nombre);
      // The box took no focus from the form: the caret where it was, at
      // the end, nothing selected, and typing goes on there.
      QCOMPARE(nombre->control().Box().GetSelStart(), entry.size());
      QCOMPARE(nombre->control().Box().GetSelLength(), 0);
      QTest::keyClicks(nombre, QStringLiteral("x"));
      QCOMPARE(TextOf(window, "txtNombre"), entry + QStringLiteral("X"));
      answer.yes = true;
      answer.questions.clear();
    }
    doMove();
    QCOMPARE(answer.questions, kept.isEmpty() ? QStringList() : QStringList{question});
    QCOMPARE(window.recordLabel()->text(), moved);
    QCOMPARE(TextOf(window, "txtNombre"), name);
    // A move stores nothing: the first record is as it was stored, or as
    // the submit changed it.
    auto store = kiv::records::OpenStore(db().toStdString());
    const std::vector<kiv::records::Record> all = store->FetchAll("admision");
    QCOMPARE(all.size(), std::size_t{submit && !shown ? 3u : 2u});
    QCOMPARE(ValueOf(all[0], "nombre"), kiv::Variant(submit && shown ? u"ANAS" : u"ANA"));
  }

  // With records what is typed, stored, shown, deleted and cleared is the
  // store's: the form file stays unmodified, so closing asks nothing. A
  // setting of a field is still the form's own.
  void whatIsTypedIsTheStoresAndASettingTheForms() {
    FormWindow window(Platform().Get());
    QVERIFY(window.openFile(kIntake));
    QVERIFY(window.openRecords(db()));
    QVERIFY(kivtest::ShowActive(window));
    QTest::keyClicks(window.focusWidget(), QStringLiteral("anna"));
    QTest::keyClick(window.focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(window.focusWidget(), Qt::Key_F9);
    kivtest::Settle();
    QCOMPARE(window.recordLabel()->text(), QStringLiteral("Registro 1 guardado \u2014 Registro nuevo (1 guardado)"));
    QTest::keyClick(window.focusWidget(), Qt::Key_PageUp);
    QCOMPARE(TextOf(window, "txtNombre"), QStringLiteral("ANN"));
    QTest::keyClicks(window.focusWidget(), QStringLiteral("a"));
    window.records()->submitAction()->trigger();
    QCOMPARE(window.recordLabel()->text(), QStringLiteral("Registro 1 actualizado \u2014 Registro 1 de 1"));
    kivtest::WhenMessageBoxOpens([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    window.records()->deleteAction()->trigger();
    QCOMPARE(window.recordLabel()->text(), QStringLiteral("Registro 1 borrado \u2014 Registro nuevo (0 guardados)"));
    window.activateWindow();  // no window manager gives it back after the box
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* nombre = window.form()->findChild<KivInputWidget*>(QStringLiteral("txtNombre"));
    QTest::mouseClick(nombre, Qt::LeftButton);
    kivtest::Settle();
    QTest::keyClicks(nombre, QStringLiteral("left on the screen"));
    QCOMPARE(TextOf(window, "txtNombre"), QStringLiteral("LEFT ON THE SCREEN"));
    QVERIFY2(!window.isModified(), "closing would ask to save the form");

    nombre->control().PutMaxLength(20);
    QVERIFY2(window.isModified(), "a field's setting is the form's");
  }

  // Saving the form (File > Save) while records are kept writes each
  // field's entry as the file held it, never what the fields show; a setting
  // changed from the property sheet is saved. Without records the typed
  // entry is the form's, as before.
  void aSaveKeepsTheFilesEntriesWhileRecordsAreKept_data() {
    QTest::addColumn<bool>("records");
    QTest::addColumn<int>("then");  // 0: nothing more, 1: submitted and browsed back, 2: MaxLength 20 from the sheet
    QTest::addColumn<QString>("nombre");      // txtNombre's stored Text
    QTest::addColumn<QString>("nacimiento");  // txtNacimiento's
    QTest::addColumn<QString>("maxLength");   // txtNombre's stored MaxLength
    QTest::newRow("no records: the typed patient is the form's")
        << false << 0 << "MARIA GARCIA" << "12/03/1985" << "40";
    QTest::newRow("records: a half-typed patient") << true << 0 << "<none>" << "__/__/____" << "40";
    QTest::newRow("records: a stored patient browsed") << true << 1 << "<none>" << "__/__/____" << "40";
    QTest::newRow("records: a setting from the property sheet") << true << 2 << "<none>" << "__/__/____" << "20";
  }
  void aSaveKeepsTheFilesEntriesWhileRecordsAreKept() {
    QFETCH(bool, records);
    QFETCH(int, then);
    QFETCH(QString, nombre);
    QFETCH(QString, nacimiento);
    QFETCH(QString, maxLength);
    const QString file = dir_.filePath(QStringLiteral("admision.json"));
    QFile::remove(file);
    QVERIFY(QFile::copy(kIntake, file));
    FormWindow window(Platform().Get());
    QVERIFY(window.openFile(file));
    if (records) QVERIFY(window.openRecords(db()));
    QVERIFY(kivtest::ShowActive(window));
    auto* name = window.form()->findChild<KivInputWidget*>(QStringLiteral("txtNombre"));
    QTest::keyClicks(window.focusWidget(), QStringLiteral("maria garcia"));
    QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(window.focusWidget(), QStringLiteral("12031985"));
    kivtest::Settle();
    if (then == 1) {
      QTest::keyClick(window.focusWidget(), Qt::Key_F9);
      kivtest::Settle();
      QTest::keyClick(window.focusWidget(), Qt::Key_PageUp);
      QCOMPARE(window.recordLabel()->text(), QStringLiteral("Registro 1 de 1"));
      QCOMPARE(TextOf(window, "txtNombre"), QStringLiteral("MARIA GARCIA"));
    }
    if (then == 2) {
      name->setFocus();
      QTimer::singleShot(0, &window, [] {
        auto* sheet = qobject_cast<kiv::qt::PropertySheet*>(QApplication::activeModalWidget());
        QVERIFY(sheet != nullptr);
        auto* edit = qobject_cast<QLineEdit*>(sheet->customPage()->field(QStringLiteral("txtMaxLength")));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("20"));
        sheet->accept();  // as OK: the pages with edits applied
      });
      window.editProperties(name);
      QCOMPARE(name->control().GetMaxLength(), 20);
      QVERIFY2(window.isModified(), "a setting is the form's");
    }
    // What the fields show at the save is the clerk's.
    QCOMPARE(TextOf(window, "txtNombre"), QStringLiteral("MARIA GARCIA"));
    QVERIFY(window.fileSave());
    QCOMPARE(StoredIn(file, "txtNombre", u"Text"), nombre);
    QCOMPARE(StoredIn(file, "txtNacimiento", u"Text"), nacimiento);
    QCOMPARE(StoredIn(file, "txtNombre", u"MaxLength"), maxLength);
    QCOMPARE(StoredIn(file, "txtNombre", u"SelText"), QStringLiteral("<none>"));
    QVERIFY(!window.isModified());
  }

  // A form that names no table cannot keep records: told, and no bar.
  void aFormWithoutARecordSectionIsRefused() {
    FormWindow window(Platform().Get());
    QVERIFY(window.openFile(QStringLiteral(KIVINPUT_EXAMPLES_DIR "/forms/admision-v2.json")));
    QString told;
    kivtest::WhenMessageBoxOpens([&](QMessageBox* box) {
      told = box->informativeText();
      box->accept();
    });
    QVERIFY(!window.openRecords(db()));
    QVERIFY2(told.contains(QStringLiteral("names no table")), qPrintable(told));
    QVERIFY(window.records() == nullptr);
  }
};

QTEST_MAIN(FormRecordsTest)
#include "FormRecordsTest.moc"
