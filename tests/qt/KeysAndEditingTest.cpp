// Keys, the clipboard, undo and the context menu of a real field: every edit
// goes through the engine, a platform shortcut acts once, and Enter is the
// field's own.

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "QtFixture.h"

using kiv::qt::KivInputWidget;

class KeysAndEditingTest : public QObject {
  Q_OBJECT

 private:
  QWidget window_;
  KivInputWidget* field_ = nullptr;
  QStringList log_;

  void Reset(KivInputWidget::eTypeInput type, const QString& text = QString()) {
    field_->setProperty("TypeInput", type);
    field_->setProperty("Text", text);
    field_->setFocus();
    kivtest::Settle();
    log_.clear();
  }

  QAction* Action(QMenu* menu, const char* name) {
    for (QAction* a : menu->actions()) {
      if (a->objectName() == QLatin1String(name)) return a;
    }
    return nullptr;
  }

 private slots:
  void initTestCase() {
    auto* layout = new QVBoxLayout(&window_);
    field_ = kivtest::NewField(&window_, "txtCampo");
    layout->addWidget(field_);
    connect(field_, &KivInputWidget::keyDown, this, [this](kiv::qt::KeyArgs* k) {
      log_ << QStringLiteral("down %1 %2").arg(k->keyCode).arg(k->shift);
    });
    connect(field_, &KivInputWidget::keyPress, this,
            [this](kiv::qt::KeyPressArgs* k) { log_ << QStringLiteral("press %1").arg(k->keyAscii); });
    connect(field_, &KivInputWidget::keyUp, this, [this](kiv::qt::KeyArgs* k) {
      log_ << QStringLiteral("up %1 %2").arg(k->keyCode).arg(k->shift);
    });
    QVERIFY(kivtest::ShowActive(window_));
  }

  void aKeyIsKeyDownCharactersAndKeyUp_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("a letter: the upper-case key number")
        << int(Qt::Key_A) << int(Qt::NoModifier) << "a" << QStringList{"down 65 0", "press 97", "up 65 0"};
    QTest::newRow("Shift and a letter")
        << int(Qt::Key_A) << int(Qt::ShiftModifier) << "A" << QStringList{"down 65 1", "press 65", "up 65 1"};
    QTest::newRow("Backspace types its own code")
        << int(Qt::Key_Backspace) << int(Qt::NoModifier) << "" << QStringList{"down 8 0", "press 8", "up 8 0"};
    QTest::newRow("Delete types nothing")
        << int(Qt::Key_Delete) << int(Qt::NoModifier) << "" << QStringList{"down 46 0", "up 46 0"};
    QTest::newRow("Ctrl and an arrow") << int(Qt::Key_Left) << int(Qt::ControlModifier) << ""
                                       << QStringList{"down 37 2", "up 37 2"};
    QTest::newRow("Alt and a letter types nothing")
        << int(Qt::Key_B) << int(Qt::AltModifier) << "b" << QStringList{"down 66 4", "up 66 4"};
  }
  void aKeyIsKeyDownCharactersAndKeyUp() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QStringList, events);
    Reset(KivInputWidget::ccString);
    const auto mods = Qt::KeyboardModifiers(modifiers);
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(field_, &press);
    QApplication::sendEvent(field_, &release);
    QCOMPARE(log_, events);
  }

  // A character beyond the Basic Multilingual Plane: two KeyPress codes
  // (negative, as 16-bit signed units), one character in the text.
  void aSurrogatePairIsTwoCharsAndOneCharacter() {
    Reset(KivInputWidget::ccString, "x");
    field_->box().Select(1, 1);
    log_.clear();
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, emoji);
    QApplication::sendEvent(field_, &press);
    QCOMPARE(log_, (QStringList{"down 0 0", QStringLiteral("press %1").arg(qint16(0xD83D)),
                                QStringLiteral("press %1").arg(qint16(0xDE00))}));
    QCOMPARE(field_->property("Text").toString(), QStringLiteral("x") + emoji);
  }

  void aHandlerChangesOrCancelsTheCharacter() {
    Reset(KivInputWidget::ccString);
    const auto c = connect(field_, &KivInputWidget::keyPress, this, [](kiv::qt::KeyPressArgs* k) {
      if (k->keyAscii == 'a') k->keyAscii = 'b';
      if (k->keyAscii == 'x') k->keyAscii = 0;
    });
    QTest::keyClicks(field_, "axa");
    disconnect(c);
    QCOMPARE(field_->property("Text").toString(), QStringLiteral("bb"));
  }

  // KeyCode 0 left by a KeyDown handler cancels the key's own handling, the
  // engine's shortcuts included.
  void aKeyDownHandlerCancelsTheKey_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+V, the engine's paste") << int(Qt::Key_V) << int(Qt::ControlModifier);
    QTest::newRow("Shift+Insert, also a paste") << int(Qt::Key_Insert) << int(Qt::ShiftModifier);
  }
  void aKeyDownHandlerCancelsTheKey() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Reset(KivInputWidget::ccString, "abc");
    field_->box().Select(0, 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("zz"));
    const auto c = connect(field_, &KivInputWidget::keyDown, this, [](kiv::qt::KeyArgs* k) { k->keyCode = 0; });
    QTest::keyClick(field_, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    disconnect(c);
    QCOMPARE(field_->property("Text").toString(), QStringLiteral("abc"));
  }

  // A handler that fails inside a Qt event: the failure is reported (a
  // warning and the signal) and never leaves the event.
  void aFailingHandlerIsReported() {
    Reset(KivInputWidget::ccString);
    const auto c = connect(field_, &KivInputWidget::keyPress, this, [](kiv::qt::KeyPressArgs*) {
      kiv::Raise(kiv::ErrorCode::InvalidProcedureCall, "Invalid procedure call or argument: the handler failed");
    });
    QSignalSpy reports(field_, &KivInputWidget::failureReported);
    QTest::ignoreMessage(QtWarningMsg, "KivInput: Invalid procedure call or argument: the handler failed (5)");
    QTest::keyClick(field_, Qt::Key_A);
    disconnect(c);
    QCOMPARE(reports.count(), 1);
    QCOMPARE(field_->property("Text").toString(), QString());
    QTest::keyClick(field_, Qt::Key_B);  // the field goes on
    QCOMPARE(field_->property("Text").toString(), QStringLiteral("b"));
  }

  void copyPutsTheSelectionOnTheSystemClipboard() {
    Reset(KivInputWidget::ccString, "hola mundo");
    field_->box().Select(0, 4);
    QTest::keyClick(field_, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("hola"));
  }

  void pasteGoesThroughTheKeystrokeFilter_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("text");
    QTest::newRow("text takes everything") << int(KivInputWidget::ccString) << "12ab" << "12ab";
    QTest::newRow("an integer refuses the letters") << int(KivInputWidget::ccInteger) << "12ab3" << "123";
    QTest::newRow("an integer refuses a text of letters") << int(KivInputWidget::ccInteger) << "abc" << "";
    QTest::newRow("a date fills its mask") << int(KivInputWidget::ccDate) << "10031998" << "10/03/1998";
  }
  void pasteGoesThroughTheKeystrokeFilter() {
    QFETCH(int, type);
    QFETCH(QString, clipboard);
    QFETCH(QString, text);
    Reset(KivInputWidget::eTypeInput(type));
    field_->box().Select(0, 0);
    QGuiApplication::clipboard()->setText(clipboard);
    // Ctrl+V is both the platform's Paste and the engine's own key: pasted once.
    QTest::keyClick(field_, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field_->property("Text").toString(), text);
  }

  // Two steps of history; one Ctrl+Z undoes only the last (an undo done by
  // both the shortcut and the engine would undo both).
  void undoAndRedoStepOnce() {
    Reset(KivInputWidget::ccString);
    QTest::keyClicks(field_, "ab");
    QTest::keyClick(field_, Qt::Key_Left);
    QTest::keyClick(field_, Qt::Key_End);
    QTest::keyClicks(field_, "c");
    QCOMPARE(field_->property("Text").toString(), QStringLiteral("abc"));
    QTest::keyClick(field_, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field_->property("Text").toString(), QStringLiteral("ab"));
    QTest::keyClick(field_, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(field_->property("Text").toString(), QStringLiteral("abc"));
  }

  void theContextMenuActsThroughTheEngine() {
    Reset(KivInputWidget::ccInteger);
    QTest::keyClicks(field_, "42");
    field_->box().Select(2, 2);
    {
      std::unique_ptr<QMenu> menu(field_->createContextMenu());
      QVERIFY(Action(menu.get(), "undo")->isEnabled());
      QVERIFY(!Action(menu.get(), "redo")->isEnabled());
      QVERIFY(!Action(menu.get(), "copy")->isEnabled());  // nothing selected
      QVERIFY(!Action(menu.get(), "cut")->isEnabled());
      QVERIFY(!Action(menu.get(), "delete")->isEnabled());
      Action(menu.get(), "selectAll")->trigger();
    }
    QCOMPARE(field_->property("SelLength").toInt(), 2);
    {
      std::unique_ptr<QMenu> menu(field_->createContextMenu());
      Action(menu.get(), "copy")->trigger();
      QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("42"));
      Action(menu.get(), "delete")->trigger();
      QCOMPARE(field_->property("Text").toString(), QString());
      Action(menu.get(), "undo")->trigger();
      QCOMPARE(field_->property("Text").toString(), QStringLiteral("42"));
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("7x"));
    field_->box().Select(2, 2);
    {
      std::unique_ptr<QMenu> menu(field_->createContextMenu());
      QVERIFY(Action(menu.get(), "paste")->isEnabled());
      Action(menu.get(), "paste")->trigger();
      QCOMPARE(field_->property("Text").toString(), QStringLiteral("427"));  // the letter refused
      Action(menu.get(), "redo")->trigger();  // nothing to redo after a new step
      QCOMPARE(field_->property("Text").toString(), QStringLiteral("427"));
    }
  }

  // Enter: the field's KeyDown, KeyPress and KeyUp, then (its "{TAB}") the
  // focus on the next widget; the dialog's default button never fires.
  void enterIsTheFieldsOwnInADialog() {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    KivInputWidget* field = kivtest::NewField(&dialog, "txtNombre");
    auto* ok = new QPushButton(QStringLiteral("Aceptar"), &dialog);
    ok->setObjectName(QStringLiteral("cmdAceptar"));
    ok->setDefault(true);
    layout->addWidget(field);
    layout->addWidget(ok);
    int clicks = 0;
    connect(ok, &QPushButton::clicked, this, [&] { ++clicks; });
    QStringList events;
    connect(field, &KivInputWidget::keyUp, this, [&](kiv::qt::KeyArgs* k) {
      events << QStringLiteral("up %1 focus %2").arg(k->keyCode).arg(QApplication::focusWidget()->objectName());
    });
    QVERIFY(kivtest::ShowActive(dialog));
    field->setFocus();
    kivtest::Settle();
    QTest::keyClick(field, Qt::Key_Return);
    kivtest::Settle();
    QCOMPARE(clicks, 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(events, QStringList{"up 13 focus txtNombre"});
    QCOMPARE(QApplication::focusWidget(), ok);
  }

  void tabMovesQtsFocusAndIsNotTyped() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    KivInputWidget* first = kivtest::NewField(&window, "txtUno");
    KivInputWidget* second = kivtest::NewField(&window, "txtDos");
    layout->addWidget(first);
    layout->addWidget(second);
    QVERIFY(kivtest::ShowActive(window));
    first->setFocus();
    kivtest::Settle();
    int keys = 0;
    connect(first, &KivInputWidget::keyDown, this, [&] { ++keys; });
    QTest::keyClick(first, Qt::Key_Tab);
    kivtest::Settle();
    QCOMPARE(keys, 0);
    QCOMPARE(QApplication::focusWidget(), second);
    QCOMPARE(first->property("Text").toString(), QString());
  }

  // A field that goes away while Qt's report of a focus move to or from it
  // is still posted: nothing is delivered to it, and the other field works.
  void aFieldDeletedDuringAFocusMove() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    KivInputWidget* first = kivtest::NewField(&window, "txtUno");
    KivInputWidget* second = kivtest::NewField(&window, "txtDos");
    KivInputWidget* third = kivtest::NewField(&window, "txtTres");
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(third);
    QVERIFY(kivtest::ShowActive(window));
    first->setFocus();
    kivtest::Settle();
    second->setFocus(Qt::TabFocusReason);
    delete first;   // had the focus, LostFocus not yet delivered
    kivtest::Settle();
    third->setFocus(Qt::TabFocusReason);
    delete second;  // the move to it was delivered; it goes before the next
    kivtest::Settle();
    QCOMPARE(QApplication::focusWidget(), third);
    QTest::keyClicks(third, "ok");
    QTest::keyClick(third, Qt::Key_Return);  // "{TAB}" with no other field
    kivtest::Settle();
    QCOMPARE(third->property("Text").toString(), QStringLiteral("ok"));
  }
};

QTEST_MAIN(KeysAndEditingTest)
#include "KeysAndEditingTest.moc"
