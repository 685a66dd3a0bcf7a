// A field (or its whole window) that host code deletes while the field is
// busy: inside the message box of a refused entry, or inside one of the
// field's own signals. The deleted field does nothing more (no event, no
// focus move, no further box), and what remains goes on working.

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "DateForm.h"
#include "QtFixture.h"

using kiv::qt::KivInputWidget;

namespace {

// The date form with no title of its own, and a text in the second field
// that its GotFocus selects.
struct DateForm : kivtest::DateForm {
  DateForm() : kivtest::DateForm(QString()) { other->setProperty("Text", QStringLiteral("abc")); }
};

// Counts every message box that opens until it goes away; the first is given
// to `first`, every other is accepted.
class BoxWatcher {
 public:
  explicit BoxWatcher(std::function<void(QMessageBox*)> first) {
    QObject::connect(&timer_, &QTimer::timeout, [this, first = std::move(first)] {
      QMessageBox* box = kivtest::OpenMessageBox();
      if (box == nullptr || box == seen_) return;
      seen_ = box;
      texts.append(box->text());
      if (texts.size() == 1) {
        first(box);
      } else {
        box->accept();
      }
    });
    timer_.start(10);
  }
  QStringList texts;

 private:
  QTimer timer_;
  QPointer<QMessageBox> seen_;
};

}  // namespace

class DeletedFieldTest : public QObject {
  Q_OBJECT

 private slots:
  // A failure the form reports (a warning "KivInput: ...") fails the test.
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("^KivInput: "))); }

  // The refused field goes while its box is open (a timer of the host): when
  // the box closes the focus move it refused goes on to the other field.
  void aFieldDeletedWhileItsRefusalIsShown() {
    DateForm form;
    QVERIFY(form.TypeRefused());
    QPointer<KivInputWidget> date = form.date;
    BoxWatcher boxes([&](QMessageBox* box) {
      delete date.data();
      box->accept();
    });
    form.other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(date.isNull());
    kivtest::Settle();
    QVERIFY(kivtest::ShowActive(form.window));
    kivtest::Settle();
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("La fecha debe ser igual o mayor que 01/02/1998")});
    QCOMPARE(QApplication::focusWidget(), form.other);
    QCOMPARE(form.other->property("SelLength").toInt(), 3);  // its GotFocus ran
    QTest::keyClicks(form.other, "xyz");
    QCOMPARE(form.other->property("Text").toString(), QStringLiteral("xyz"));
    QTest::keyClick(form.other, Qt::Key_Tab);
    kivtest::Settle();
    QCOMPARE(QApplication::focusWidget(), form.button);
    QCOMPARE(boxes.texts.size(), 1);
  }

  // The whole window goes while the box is open (the box with it): another
  // window's fields still move the focus, check and show their own box.
  void aWindowDeletedWhileARefusalIsShown() {
    auto* first = new DateForm;
    QPointer<QWidget> window = &first->window;
    QVERIFY(first->TypeRefused());
    BoxWatcher boxes([&](QMessageBox* /*box*/) { delete first; });
    first->other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(window.isNull());
    kivtest::Settle();
    QCOMPARE(boxes.texts.size(), 1);

    DateForm second;
    QVERIFY(second.TypeRefused());
    second.other->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(boxes.texts.size(), 2);
    kivtest::Settle();
    QCOMPARE(boxes.texts.last(), QStringLiteral("La fecha debe ser igual o mayor que 01/02/1998"));
    QCOMPARE(second.window.focusWidget(), second.date);
    QVERIFY(kivtest::ShowActive(second.window));
    QTest::keyClicks(second.date, "10021998");
    second.other->setFocus(Qt::TabFocusReason);
    kivtest::Settle();
    QCOMPARE(QApplication::focusWidget(), second.other);
    QCOMPARE(boxes.texts.size(), 2);
  }

  // A handler of the field's own signal deletes it (connected directly, so
  // the field's key or check is still under way when the handler returns).
  void aFieldDeletedByItsOwnSignal_data() {
    QTest::addColumn<QString>("signal");
    QTest::newRow("keyDown") << "keyDown";
    QTest::newRow("keyPress") << "keyPress";
    QTest::newRow("changed") << "changed";
    QTest::newRow("error, on leaving the field") << "error";
  }
  void aFieldDeletedByItsOwnSignal() {
    QFETCH(QString, signal);
    DateForm form;
    QVERIFY(form.TypeRefused());
    form.date->setProperty("AllowMsgBox", false);  // the refusal is the error signal
    QPointer<KivInputWidget> date = form.date;
    const auto remove = [&] { delete date.data(); };
    if (signal == "keyDown") connect(form.date, &KivInputWidget::keyDown, this, remove);
    if (signal == "keyPress") connect(form.date, &KivInputWidget::keyPress, this, remove);
    if (signal == "changed") connect(form.date, &KivInputWidget::changed, this, remove);
    if (signal == "error") connect(form.date, &KivInputWidget::error, this, remove);
    BoxWatcher boxes([](QMessageBox* box) { box->accept(); });
    if (signal == "error") {
      form.other->setFocus(Qt::TabFocusReason);
    } else {
      form.date->setProperty("Text", QString());
      QTest::keyPress(form.date, Qt::Key_1);  // no release: the field is gone by then
    }
    kivtest::Settle();
    QVERIFY(date.isNull());
    form.other->setFocus(Qt::TabFocusReason);
    kivtest::Settle();
    QCOMPARE(QApplication::focusWidget(), form.other);
    QTest::keyClicks(form.other, "xyz");
    QCOMPARE(form.other->property("Text").toString(), QStringLiteral("xyz"));
    QVERIFY(boxes.texts.isEmpty());
  }

  // A handler of a field's signal deletes the whole window, the field's key
  // and its key release still under way: another window goes on working.
  void aWindowDeletedByAFieldsSignal_data() {
    QTest::addColumn<QString>("signal");
    QTest::newRow("changed, inside the key press") << "changed";
    QTest::newRow("keyUp, inside the key release") << "keyUp";
  }
  void aWindowDeletedByAFieldsSignal() {
    QFETCH(QString, signal);
    auto* first = new DateForm;
    QPointer<QWidget> window = &first->window;
    QVERIFY(kivtest::ShowActive(first->window));
    first->date->setFocus();
    kivtest::Settle();
    QPointer<KivInputWidget> date = first->date;
    const auto remove = [&] { delete first; };
    if (signal == "changed") connect(first->date, &KivInputWidget::changed, this, remove);
    if (signal == "keyUp") connect(first->date, &KivInputWidget::keyUp, this, remove);
    QTest::keyPress(date, Qt::Key_1);
    if (date != nullptr) QTest::keyRelease(date, Qt::Key_1);
    kivtest::Settle();
    QVERIFY(window.isNull());

    DateForm second;
    QVERIFY(second.TypeRefused());
    BoxWatcher boxes([](QMessageBox* box) { box->accept(); });
    second.other->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(boxes.texts.size(), 1);
    kivtest::Settle();
    QCOMPARE(second.window.focusWidget(), second.date);
  }

  // The about box is open when the field goes: its button still closes it.
  void aFieldDeletedWhileItsAboutBoxIsShown() {
    DateForm form;
    QVERIFY(kivtest::ShowActive(form.window));
    QPointer<KivInputWidget> date = form.date;
    bool clicked = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String("dlgAbout") || !w->isVisible()) continue;
        poll.stop();
        delete date.data();
        w->findChild<QPushButton*>(QStringLiteral("cmdAceptar"))->click();
        clicked = true;
      }
    });
    poll.start(10);
    bool forced = false;  // the button left the box open
    QTimer::singleShot(3000, this, [&] {
      if (auto* about = form.window.findChild<QDialog*>(QStringLiteral("dlgAbout"))) {
        forced = true;
        about->reject();
      }
    });
    form.date->showAboutBox();  // returns when the box has closed
    QVERIFY(clicked);
    QVERIFY(!forced);
    QVERIFY(date.isNull());
    QVERIFY(form.window.findChild<QDialog*>() == nullptr);
    QVERIFY(kivtest::ShowActive(form.window));
    form.other->setFocus(Qt::TabFocusReason);
    kivtest::Settle();
    QTest::keyClicks(form.other, "xyz");
    QCOMPARE(form.other->property("Text").toString(), QStringLiteral("xyz"));
  }
};

QTEST_MAIN(DeletedFieldTest)
#include "DeletedFieldTest.moc"
