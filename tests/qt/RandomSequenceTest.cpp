// A Qt form driven offscreen by random actions from a fixed set of seeds: a
// date field with a relative bound and message boxes, an integer field that
// reports refusals as Error events, and a button. The actions are the shared
// event decoder's (support/EventDecoder.h) on bytes from each seed: key
// presses and releases (characters, digits, editing keys, arrows, function
// keys, with any of Shift, Ctrl and Alt, Enter, Tab, Backtab), edit chords,
// a click inside a field, a focus move by setFocus, a property put of some
// kind of value, clipboard text of random UTF-16 units (surrogate pairs and
// lone halves), or the events that are due; a timer answers every message
// box. After each action the event loop must have come back, every field be
// sound (support/EditBoxChecks.h), and a refused entry have kept the focus on
// its field. KIVTEST_SEEDS=FIRST-LAST runs other seeds (EventDecoder.h).

#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <kivinput/platform/interfaces/Keys.h>
#include "QtFixture.h"
#include "support/EditBoxChecks.h"
#include "support/EventDecoder.h"

using kiv::qt::KivInputWidget;

namespace {

// Closes every message box shortly after it opens, noting what the form's
// focus was while it was up and whether its prompt was sound.
struct BoxAnswerer {
  QWidget* window;
  QTimer timer;
  int shown = 0;
  QWidget* focusDuringBox = nullptr;
  bool lonePrompt = false;
  QString lastText;  // what the last box said

  explicit BoxAnswerer(QWidget* w) : window(w) {
    timer.setInterval(2);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      if (QMessageBox* box = kivtest::OpenMessageBox()) {
        ++shown;
        focusDuringBox = window->focusWidget();
        lastText = box->text();
        if (kivtest::HasLoneSurrogate(box->text().toStdU16String())) lonePrompt = true;
        box->accept();
      }
    });
    timer.start();
  }
};

struct RandomForm {
  QWidget window;
  KivInputWidget* date = nullptr;
  KivInputWidget* number = nullptr;
  QPushButton* button = nullptr;

  RandomForm() {
    auto* layout = new QVBoxLayout(&window);
    date = kivtest::NewField(&window, "txtFecha");
    date->setProperty("TypeInput", KivInputWidget::ccDate);
    date->setProperty("MinDateVar", KivInputWidget::vvBOM);
    date->setProperty("AllowMsgBox", true);
    number = kivtest::NewField(&window, "txtNumero");
    number->setProperty("TypeInput", KivInputWidget::ccInteger);
    number->setProperty("MaxNum", 999);
    number->setProperty("AllowMsgBox", false);
    button = new QPushButton(QStringLiteral("Aceptar"), &window);
    layout->addWidget(date);
    layout->addWidget(number);
    layout->addWidget(button);
  }
};

// Drops the warnings of refused property puts (many, and expected).
void Quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtWarningMsg) fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

class RandomSequenceTest : public QObject {
  Q_OBJECT

  kivtest::ByteReader* bytes = nullptr;
  QString trail;  // what was done, for the reproducer

  // The end of the trail, as much as a test message holds.
  QString Trail() const { return trail.size() <= 700 ? trail : QStringLiteral(" ...") + trail.right(700); }

  static Qt::KeyboardModifiers Modifiers(std::int16_t shift) {
    Qt::KeyboardModifiers m;
    if (shift & kiv::keymod::Shift) m |= Qt::ShiftModifier;
    if (shift & kiv::keymod::Ctrl) m |= Qt::ControlModifier;
    if (shift & kiv::keymod::Alt) m |= Qt::AltModifier;
    return m;
  }

  static Qt::Key QtKey(std::int16_t code, Qt::KeyboardModifiers m) {
    namespace vk = kiv::vk;
    switch (code) {
      case vk::Back: return Qt::Key_Backspace;
      case vk::Tab: return (m & Qt::ShiftModifier) ? Qt::Key_Backtab : Qt::Key_Tab;
      case vk::Return: return Qt::Key_Return;
      case vk::Escape: return Qt::Key_Escape;
      case vk::Space: return Qt::Key_Space;
      case vk::PageUp: return Qt::Key_PageUp;
      case vk::PageDown: return Qt::Key_PageDown;
      case vk::End: return Qt::Key_End;
      case vk::Home: return Qt::Key_Home;
      case vk::Left: return Qt::Key_Left;
      case vk::Up: return Qt::Key_Up;
      case vk::Right: return Qt::Key_Right;
      case vk::Down: return Qt::Key_Down;
      case vk::Insert: return Qt::Key_Insert;
      case vk::Delete: return Qt::Key_Delete;
      default:
        if (code >= vk::F1 && code <= vk::F12) return static_cast<Qt::Key>(Qt::Key_F1 + (code - vk::F1));
        if (vk::IsLetter(code) || vk::IsDigit(code)) return static_cast<Qt::Key>(code);  // Qt's are ASCII too
        return Qt::Key_unknown;
    }
  }

  // A key event as a keyboard gives it: press, release, or both.
  static void SendKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers m, const QString& text,
                      kivtest::Action::Phase phase) {
    if (phase != kivtest::Action::Phase::Release) {
      QKeyEvent press(QEvent::KeyPress, key, m, text);
      QApplication::sendEvent(target, &press);
    }
    if (phase != kivtest::Action::Phase::Press) {
      QKeyEvent release(QEvent::KeyRelease, key, m, text);
      QApplication::sendEvent(target, &release);
    }
  }

  static QVariant Value(const kivtest::ActionValue& v) {
    using Kind = kivtest::ActionValue::Kind;
    switch (v.kind) {
      case Kind::Integer:
      case Kind::Long: return QVariant(static_cast<int>(v.number));
      case Kind::Single:
      case Kind::Double:
      case Kind::Date: return QVariant(v.number);
      case Kind::Boolean: return QVariant(v.flag);
      case Kind::Font:
      case Kind::String: return QVariant(QString::fromStdU16String(v.text));
      default: return {};
    }
  }

  // One decoded action on the form. Keys go to the widget with the focus,
  // as a keyboard's do, whatever field the action names. What a Qt form has
  // no meaning for (host handlers, SendKeys, message box answers (a timer
  // answers them), design time, escape sequences, a selection set by the
  // host, the window's activation, which offscreen does not follow) is left
  // out; Idle is the events that are due, which run after every action.
  void Act(RandomForm& form) {
    using Kind = kivtest::Action::Kind;
    KivInputWidget* fields[] = {form.date, form.number};
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &form.window;
    const kivtest::Action a = kivtest::DecodeAction(*bytes);
    switch (a.kind) {
      case Kind::Type:
      case Kind::BoxChar:  // a character typed
        trail += QStringLiteral(" type:%1").arg(static_cast<int>(a.unit));
        if (QChar::isSurrogate(a.unit)) {
          break;  // a keyboard gives a character of another plane as one event with both halves
        } else if (a.unit >= 0x20 && a.unit < 0x7F) {
          QTest::keyClick(target, static_cast<char>(a.unit));
        } else {  // no key of QTest's own: the event a keyboard with the character gives
          SendKey(target, Qt::Key_unknown, Qt::NoModifier, QString(QChar(a.unit)), kivtest::Action::Phase::Click);
        }
        break;
      case Kind::Key: {  // an editing or moving key, a Ctrl or Alt chord
        const Qt::KeyboardModifiers m = Modifiers(a.shift);
        const Qt::Key key = QtKey(a.keyCode, m);
        trail += QStringLiteral(" key:%1/%2/%3").arg(key).arg(m.toInt()).arg(static_cast<int>(a.phase));
        const bool typesSomething = a.unit != 0 && !QChar::isSurrogate(a.unit);  // as for Type
        SendKey(target, key, m, typesSomething ? QString(QChar(a.unit)) : QString(), a.phase);
        break;
      }
      case Kind::Edit: {  // the chord of the edit
        static const Qt::Key kChords[] = {Qt::Key_V, Qt::Key_X, Qt::Key_C, Qt::Key_Z, Qt::Key_Y, Qt::Key_Delete, Qt::Key_A};
        const Qt::Key key = kChords[static_cast<int>(a.edit)];
        if (a.edit == kivtest::Action::Edit::Paste) QGuiApplication::clipboard()->setText(QString::fromStdU16String(a.text));
        trail += QStringLiteral(" ctrl:%1").arg(key);
        QTest::keyClick(target, key, key == Qt::Key_Delete ? Qt::NoModifier : Qt::ControlModifier);
        break;
      }
      case Kind::Tab:
        trail += a.back ? QStringLiteral(" backtab") : QStringLiteral(" tab");
        QTest::keyClick(target, a.back ? Qt::Key_Backtab : Qt::Key_Tab, a.back ? Qt::ShiftModifier : Qt::NoModifier);
        break;
      case Kind::Click: {  // a click inside a field
        KivInputWidget* f = fields[a.field % 2];
        const QPoint at(static_cast<int>(a.position) * std::max(1, f->width()) / 256, std::max(1, f->height()) / 2);
        const Qt::KeyboardModifiers m = Modifiers(a.shift);
        trail += QStringLiteral(" click:%1@%2,%3").arg(f->objectName()).arg(at.x()).arg(at.y());
        QTest::mouseClick(f, Qt::LeftButton, m, at);
        break;
      }
      case Kind::Focus: {  // a focus move by the program
        QWidget* to[] = {form.date, form.number, form.button};
        QWidget* w = to[a.control % 3];
        trail += QStringLiteral(" focus:") + w->objectName();
        w->setFocus(Qt::OtherFocusReason);
        break;
      }
      case Kind::Put: {  // a property put
        static const char* kProperties[] = {"TypeInput", "Mask", "Text", "MinNum", "MaxNum", "AllowMsgBox"};
        KivInputWidget* f = fields[a.field % 2];
        const char* property = kProperties[a.selector % std::size(kProperties)];
        const QVariant value = Value(a.value);
        trail += QStringLiteral(" put:%1.%2=%3").arg(f->objectName(), QLatin1String(property), value.toString());
        f->setProperty(property, value);
        break;
      }
      case Kind::SetClipboard:
        trail += QStringLiteral(" clip:%1").arg(a.text.size());
        QGuiApplication::clipboard()->setText(QString::fromStdU16String(a.text));
        break;
      case Kind::TypeText: {  // text typed at once, as an input method gives it
        trail += QStringLiteral(" text:%1").arg(a.text.size());
        for (char16_t c : a.text) trail += QStringLiteral("/%1").arg(static_cast<int>(c), 0, 16);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromStdU16String(a.text));
        QApplication::sendEvent(target, &press);
        break;
      }
      default: trail += QStringLiteral(" idle"); break;
    }
  }

  // What must hold once the action's events have run; empty when all does.
  QString Fault(RandomForm& form, BoxAnswerer& boxes) {
    if (boxes.lonePrompt) return QStringLiteral("a lone surrogate in a message box");
    for (KivInputWidget* f : {form.date, form.number}) {
      const std::string fault = kivtest::BoxFault(f->box());
      if (!fault.empty()) return f->objectName() + QStringLiteral(": ") + QString::fromStdString(fault);
      if (kivtest::HasLoneSurrogate(f->property("Text").toString().toStdU16String()))
        return f->objectName() + QStringLiteral(": a lone surrogate in Text");
    }
    return {};
  }

 private slots:
  void initTestCase() { qInstallMessageHandler(Quiet); }

  // Found by seed 2: Enter held (its Tab queued until the release) while
  // the program moves the focus away from a refused entry. The box of the
  // refusal takes the keyboard; the queued Tab must wait for the window to
  // have it again, or it moves the focus with no check.
  void aTabQueuedByEnterWaitsUntilTheRefusalsBoxHasClosed() {
    RandomForm form;
    BoxAnswerer boxes(&form.window);
    QVERIFY(kivtest::ShowActive(form.window));
    form.date->setProperty("TypeInput", KivInputWidget::ccReal);
    form.date->setFocus();
    kivtest::Settle();
    QTest::keyClick(form.date, ',');
    QTest::keyPress(form.date, Qt::Key_Return);
    kivtest::Settle();
    QCOMPARE(boxes.shown, 0);
    form.number->setFocus(Qt::OtherFocusReason);
    kivtest::Settle();
    QVERIFY(boxes.shown >= 1);
    QCOMPARE(form.window.focusWidget(), form.date);
    // Once the window has the keyboard again (offscreen, at once or when
    // asked) the Tab runs, and is refused too.
    if (!form.window.isActiveWindow()) QVERIFY(kivtest::ShowActive(form.window));
    QTRY_COMPARE(boxes.shown, 2);
    kivtest::Settle();
    QCOMPARE(form.window.focusWidget(), form.date);
  }

  // Found by seed 319: text with three carriage returns typed at once into
  // a field whose entry is refused. Each return queues a Tab; the first one's
  // refusal opens a box, which has the keyboard when the others would run:
  // they wait for the window, and each is refused in turn. Run while the box
  // had the keyboard, the second left the field unchecked.
  void tabsQueuedByOneTextWaitForTheWindowOneByOne() {
    RandomForm form;
    BoxAnswerer boxes(&form.window);
    form.number->setProperty("AllowMsgBox", true);
    QVERIFY(kivtest::ShowActive(form.window));
    form.number->setFocus();
    kivtest::Settle();
    QTest::keyClicks(form.number, QStringLiteral("5000"));  // above MaxNum
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\r\r\r"));
    QApplication::sendEvent(form.number, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\r\r\r"));
    QApplication::sendEvent(form.number, &release);
    for (int shown = 1; shown <= 3; ++shown) {
      QTRY_COMPARE(boxes.shown, shown);
      kivtest::Settle();
      QCOMPARE(form.window.focusWidget(), form.number);
      QCOMPARE(form.number->property("Text").toString(), QStringLiteral("5000"));
      if (!form.window.isActiveWindow()) QVERIFY(kivtest::ShowActive(form.window));
    }
    kivtest::Settle();
    QCOMPARE(boxes.shown, 3);
    QCOMPARE(QApplication::focusWidget(), form.number);
  }

  void keepsTheFieldsSoundAndARefusalKeepsTheFocus_data() {
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : kivtest::Seeds({1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 319})) QTest::newRow(qPrintable(QString::number(seed))) << seed;
  }
  void keepsTheFieldsSoundAndARefusalKeepsTheFocus() {
    QFETCH(quint32, seed);
    const std::vector<std::uint8_t> seeded = kivtest::SeededBytes(seed, 1 << 16);
    kivtest::ByteReader reader(seeded.data(), seeded.size());
    bytes = &reader;
    trail.clear();
    RandomForm form;
    BoxAnswerer boxes(&form.window);
    QVERIFY(kivtest::ShowActive(form.window));
    for (int step = 0; step < 1500; ++step) {
      QWidget* before = QApplication::focusWidget();
      const int shownBefore = boxes.shown;
      boxes.focusDuringBox = nullptr;
      Act(form);
      kivtest::Settle();
      const QString fault = Fault(form, boxes);
      QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral(" after") + Trail()));
      auto* refused = qobject_cast<KivInputWidget*>(boxes.focusDuringBox);
      if (boxes.shown != shownBefore && refused != nullptr && refused == before && refused->isEnabled()) {
        const QWidget* now = form.window.focusWidget();
        QVERIFY2(now == refused, qPrintable(QStringLiteral("the focus left %1 for %2 after its box \"%3\"; after")
                                                .arg(refused->objectName(), now != nullptr ? now->objectName() : QStringLiteral("none"),
                                                     boxes.lastText) + Trail()));
      }
      // Offscreen, the window is not made active again when a box closes.
      if (!form.window.isActiveWindow()) QVERIFY(kivtest::ShowActive(form.window));
    }
  }
};

QTEST_MAIN(RandomSequenceTest)
#include "RandomSequenceTest.moc"
