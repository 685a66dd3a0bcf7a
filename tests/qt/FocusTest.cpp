// The focus rules on Qt: the check runs after Qt's own focus change, its
// message box is a real QMessageBox shown with the field focused again, and
// window deactivation, popups and a "canfocus" button never run it.
//
// How each ordering rule of the focus coordinator shows on Qt:
// - The ActiveControl is the new widget before the old field's LostFocus,
//   and LostFocus runs after Qt's focus events, never inside them:
//   theCheckRunsAfterQtsFocusChange (nothing runs inside setFocus; during the
//   check Qt's focus is already on the new widget and the field has none).
// - A SetFocus back from LostFocus supersedes the move under way, and the
//   widget that was about to get the focus gets no GotFocus:
//   aRefusalShowsItsMessageBoxWithTheFieldFocusedAgain (the box opens with
//   the field as the window's focus widget; the other field, which selects
//   its text on GotFocus, selected nothing).
// - The text is selected after the box closes: the same test.
// - Deactivation gives LostFocus while the field stays the ActiveControl (no
//   check), activation GotFocus: windowDeactivationDoesNotCheck; a popup is
//   no move of the form: aPopupMenuDoesNotCheck.
// - Keys queued by SendKeys run after the current key's KeyUp:
//   KeysAndEditingTest::enterIsTheFieldsOwnInADialog.

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "DateForm.h"
#include "QtFixture.h"

using kiv::qt::KivInputWidget;

namespace {

using kivtest::DateForm;

struct SeenBox {
  bool shown = false;
  QString text;
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QWidget* focusOfTheForm = nullptr;
};

}  // namespace

class FocusTest : public QObject {
  Q_OBJECT

 private slots:
  void aRefusalShowsItsMessageBoxWithTheFieldFocusedAgain_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::newRow("the window's title") << "Alta de pacientes" << "Alta de pacientes";
    QTest::newRow("no title: the default caption") << "" << "KivInput";
  }
  void aRefusalShowsItsMessageBoxWithTheFieldFocusedAgain() {
    QFETCH(QString, title);
    QFETCH(QString, caption);
    DateForm form(title);
    form.other->setProperty("Text", QStringLiteral("abc"));
    QVERIFY(form.TypeRefused());
    SeenBox seen;
    kivtest::WhenMessageBoxOpens([&](QMessageBox* box) {
      seen = {true, box->text(), box->windowTitle(), box->icon(), form.window.focusWidget()};
      box->accept();
    });
    QTest::keyClick(form.date, Qt::Key_Tab);  // Qt moves its focus to the next field
    QTRY_VERIFY(seen.shown);
    kivtest::Settle();
    QCOMPARE(seen.text, QStringLiteral("La fecha debe ser igual o mayor que 01/02/1998"));
    QCOMPARE(seen.title, caption);
    QCOMPARE(seen.icon, QMessageBox::Information);
    QCOMPARE(seen.focusOfTheForm, form.date);
    // After the box: the focus is in the field and its whole text selected.
    // (The offscreen platform gives the window the keyboard back only when
    // asked, as a window manager does on its own.)
    QCOMPARE(form.window.focusWidget(), form.date);
    QVERIFY(kivtest::ShowActive(form.window));
    QCOMPARE(QApplication::focusWidget(), form.date);
    QCOMPARE(form.date->property("SelStart").toInt(), 0);
    QCOMPARE(form.date->property("SelLength").toInt(), 10);
    QCOMPARE(form.date->refusal(), seen.text);
    QCOMPARE(form.other->property("SelLength").toInt(), 0);  // it never got GotFocus
  }

  // The check runs posted, after Qt's focus events: at LostFocus the form's
  // ActiveControl is already the widget that took the focus.
  void theCheckRunsAfterQtsFocusChange() {
    DateForm form;
    form.date->setProperty("AllowMsgBox", false);
    QVERIFY(form.TypeRefused());
    QWidget* focusAtError = nullptr;
    bool insideFocusOut = true;
    connect(form.date, &KivInputWidget::error, this, [&](kiv::qt::ErrorArgs* e) {
      focusAtError = QApplication::focusWidget();
      insideFocusOut = form.date->hasFocus();
      e->message = QStringLiteral("Fecha fuera de rango");
    });
    form.other->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusAtError, nullptr);  // nothing ran inside setFocus
    kivtest::Settle();
    QCOMPARE(focusAtError, form.other);
    QVERIFY(!insideFocusOut);
    QCOMPARE(QApplication::focusWidget(), form.other);  // event mode lets the focus go
    QCOMPARE(form.date->refusal(), QStringLiteral("Fecha fuera de rango"));
    QVERIFY(kivtest::OpenMessageBox() == nullptr);
  }

  void aButtonTaggedCanFocusTakesTheFocusWithoutACheck() {
    DateForm form;
    form.button->setProperty("tag", QStringLiteral("CanFocus"));
    QVERIFY(form.TypeRefused());
    int errors = 0;
    connect(form.date, &KivInputWidget::error, this, [&] { ++errors; });
    form.button->setFocus(Qt::TabFocusReason);
    kivtest::Settle();
    QVERIFY(kivtest::OpenMessageBox() == nullptr);
    QCOMPARE(errors, 0);
    QCOMPARE(QApplication::focusWidget(), form.button);
    QCOMPARE(form.date->property("Text").toString(), QStringLiteral("01/01/1990"));
  }

  void windowDeactivationDoesNotCheck() {
    DateForm form;
    QVERIFY(form.TypeRefused());
    QWidget elsewhere;
    elsewhere.setWindowTitle(QStringLiteral("Otra ventana"));
    QVERIFY(kivtest::ShowActive(elsewhere));
    kivtest::Settle();
    QVERIFY(!kiv::qt::FormSite::For(&form.window).Focus().WindowActive());
    QCOMPARE(kiv::qt::FormSite::For(&form.window).Focus().Focused(), nullptr);  // LostFocus was delivered
    QVERIFY(kivtest::OpenMessageBox() == nullptr);
    QVERIFY(kivtest::ShowActive(form.window));
    kivtest::Settle();
    QVERIFY(kivtest::OpenMessageBox() == nullptr);
    QCOMPARE(QApplication::focusWidget(), form.date);
    QCOMPARE(form.date->property("Text").toString(), QStringLiteral("01/01/1990"));
  }

  void aPopupMenuDoesNotCheck() {
    DateForm form;
    QVERIFY(form.TypeRefused());
    std::unique_ptr<QMenu> menu(form.date->createContextMenu());
    menu->popup(form.date->mapToGlobal(QPoint(4, 4)));
    QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
    kivtest::Settle();
    QVERIFY(kivtest::OpenMessageBox() == nullptr);
    menu->close();
    kivtest::Settle();
    QVERIFY(kivtest::OpenMessageBox() == nullptr);
    QCOMPARE(QApplication::focusWidget(), form.date);
  }

  // A refused entry keeps the focus while it stays refused; correcting it
  // lets the focus go.
  void aCorrectedEntryLetsTheFocusGo() {
    DateForm form;
    QVERIFY(form.TypeRefused());
    kivtest::WhenMessageBoxOpens([](QMessageBox* box) { box->accept(); });
    form.other->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(form.window.focusWidget(), form.date);
    QVERIFY(kivtest::ShowActive(form.window));
    QTest::keyClicks(form.date, "10021998");
    form.other->setFocus(Qt::TabFocusReason);
    kivtest::Settle();
    QCOMPARE(QApplication::focusWidget(), form.other);
    QVERIFY(form.date->hasAcceptableInput());
    QCOMPARE(form.date->value(), QVariant(QDate(1998, 2, 10)));
  }
};

QTEST_MAIN(FocusTest)
#include "FocusTest.moc"
