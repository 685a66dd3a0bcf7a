// Keys as an X server delivers them to the field, in bursts queued before
// the window reads them: a modifier released before its key (whose release
// then carries no modifier and the plain letter), a key repeated in a burst
// marked as auto-repeat between its first press and last release, Ctrl
// letters with their control code as text. The field must edit as with one
// key at a time.

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <qpa/qwindowsysteminterface.h>

#include "QtFixture.h"

using kiv::qt::KivInputWidget;

namespace {

struct XKey {
  QEvent::Type type;
  int key;
  Qt::KeyboardModifiers modifiers;
  QString text;
  bool autoRepeat;
};

// Events of a spec: "p:a" presses the key of `a`, "r:a" releases it, "p:^"
// and "r:^" are Ctrl, "p:\t" is Tab; a "*" after the letter marks the event
// auto-repeated; Ctrl is held from its press to its release, and letters
// pressed meanwhile carry their control code as text (as X gives them).
std::vector<XKey> Events(const QStringList& spec) {
  std::vector<XKey> out;
  bool ctrl = false;
  for (const QString& item : spec) {
    const QEvent::Type type = item.startsWith(QLatin1String("p:")) ? QEvent::KeyPress : QEvent::KeyRelease;
    const QChar c = item.at(2);
    const bool repeat = item.endsWith(QLatin1Char('*'));
    if (c == QLatin1Char('^')) {
      // X gives a modifier's own press with the modifier set, its release without.
      out.push_back({type, Qt::Key_Control, type == QEvent::KeyPress ? Qt::ControlModifier : Qt::NoModifier, {}, false});
      ctrl = type == QEvent::KeyPress;
      continue;
    }
    if (c == QLatin1Char('\t')) {
      out.push_back({type, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), repeat});
      continue;
    }
    const int key = c.isLetter() ? Qt::Key_A + (c.toLower().unicode() - u'a') : Qt::Key_0 + (c.unicode() - u'0');
    QString text(c);
    if (ctrl && c.isLetter()) text = QChar(c.toLower().unicode() & 0x1F);
    out.push_back({type, key, ctrl ? Qt::ControlModifier : Qt::NoModifier, text, repeat});
  }
  return out;
}

}  // namespace

class XKeyDeliveryTest : public QObject {
  Q_OBJECT

 private:
  QWidget window_;
  KivInputWidget* visits_ = nullptr;
  QPushButton* accept_ = nullptr;

  // Queues every event before the window reads any, as a burst arrives.
  void Burst(const std::vector<XKey>& keys) {
    QWindow* w = window_.windowHandle();
    ulong time = 1000;
    for (const XKey& k : keys) {
      QWindowSystemInterface::handleExtendedKeyEvent(w, time++, k.type, k.key, k.modifiers, 0, 0, 0, k.text,
                                                     k.autoRepeat);
    }
    QWindowSystemInterface::flushWindowSystemEvents();
    kivtest::Settle();
  }

 private slots:
  void initTestCase() {
    auto* layout = new QVBoxLayout(&window_);
    visits_ = kivtest::NewField(&window_, "txtVisitas");
    visits_->setProperty("TypeInput", KivInputWidget::ccInteger);
    visits_->setProperty("MaxNum", 999);
    visits_->setProperty("MinNum", 1);
    visits_->setProperty("MaxLength", 3);
    accept_ = new QPushButton(QStringLiteral("Aceptar"), &window_);
    layout->addWidget(visits_);
    layout->addWidget(accept_);
    QVERIFY(kivtest::ShowActive(window_));
  }

  void aBurstEditsAsKeysOneAtATime_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("focusMoved");
    QTest::newRow("typed past MaxLength, then Tab")
        << "" << QStringList{"p:1", "r:1", "p:2", "r:2", "p:3", "r:3", "p:4", "r:4", "p:5", "r:5", "p:\t", "r:\t"}
        << "123" << true;
    QTest::newRow("a repeated digit past MaxLength, then Tab")
        << "" << QStringList{"p:7", "r:7*", "p:7*", "r:7*", "p:7*", "r:7*", "p:7*", "r:7", "p:\t", "r:\t"} << "777"
        << true;
    QTest::newRow("Ctrl+A released Ctrl first, then 99 as a repeat")
        << "123" << QStringList{"p:^", "p:a", "r:^", "r:a", "p:9", "r:9*", "p:9*", "r:9"} << "99" << false;
    QTest::newRow("Ctrl+A, 99 and Ctrl+Z undoes the 99")
        << "123"
        << QStringList{"p:^", "p:a", "r:^", "r:a", "p:9", "r:9*", "p:9*", "r:9", "p:^", "p:z", "r:^", "r:z"} << "123"
        << false;
  }

  void aBurstEditsAsKeysOneAtATime() {
    QFETCH(QString, before);
    QFETCH(QStringList, keys);
    QFETCH(QString, after);
    QFETCH(bool, focusMoved);
    QVERIFY(kivtest::ShowActive(window_));
    visits_->setFocus(Qt::TabFocusReason);
    kivtest::Settle();
    visits_->setProperty("Text", QString());
    if (!before.isEmpty()) {
      // Typed, so that it is an editing step Ctrl+Z can undo.
      std::vector<XKey> typing;
      for (const QChar c : before) {
        const auto k = Events({QStringLiteral("p:") + c, QStringLiteral("r:") + c});
        typing.insert(typing.end(), k.begin(), k.end());
      }
      Burst(typing);
    }
    QCOMPARE(visits_->property("Text").toString(), before);
    Burst(Events(keys));
    QCOMPARE(visits_->property("Text").toString(), after);
    QCOMPARE(QApplication::focusWidget(), focusMoved ? static_cast<QWidget*>(accept_) : visits_);
  }
};

QTEST_MAIN(XKeyDeliveryTest)
#include "XKeyDeliveryTest.moc"
