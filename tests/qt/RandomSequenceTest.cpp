// A Qt form driven offscreen by random actions from a fixed set of seeds: a
// date field with a relative bound and message boxes, an integer field that
// reports refusals as Error events, and a button. Each action is a key press
// or release (characters, digits, editing keys, arrows with and without
// Shift, Ctrl chords, Enter, Tab, Backtab), a click inside a field, a focus
// move by setFocus, a property put of some kind of value, clipboard text of
// random UTF-16 units (surrogate pairs and lone halves), or the events that
// are due; a timer answers every message box. After each action the event
// loop must have come back, every field be sound (support/EditBoxChecks.h),
// and a refused entry have kept the focus on its field.

#include <QClipboard>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QVBoxLayout>

#include "QtFixture.h"
#include "support/EditBoxChecks.h"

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

  explicit BoxAnswerer(QWidget* w) : window(w) {
    timer.setInterval(2);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      if (QMessageBox* box = kivtest::OpenMessageBox()) {
        ++shown;
        focusDuringBox = window->focusWidget();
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

  QRandomGenerator rng;
  QString trail;  // what was done, for the reproducer

  quint32 Pick(quint32 n) { return rng.bounded(n); }

  QString RandomUnits() {
    static const char16_t kUnits[] = {u'1', u'9', u'0', u'/', u'a', u'Z', u'ñ', u'-', u',', 0xD83D, 0xDE00, 0xDBFF, 0xDC00, 0x20AC, 0};
    QString s;
    for (quint32 n = Pick(8); n > 0; --n) s += QChar(kUnits[Pick(std::size(kUnits))]);
    return s;
  }

  QVariant RandomValue(const char* property) {
    static const char* kMasks[] = {"", "99/99/9999", "##-??", "&&&&", "\\A999", "aaaa", "99:99", "(999) 999-9999"};
    switch (Pick(6)) {
      case 0: return {};
      case 1: return QVariant(static_cast<int>(Pick(8)) - 2);
      case 2: return QVariant(Pick(2) == 0);
      case 3: return QVariant(static_cast<double>(Pick(2000)) / 7.0 - 100.0);
      case 4: return QString::fromLatin1(property) == QLatin1String("Mask") ? QVariant(QString::fromLatin1(kMasks[Pick(std::size(kMasks))]))
                                                                            : QVariant(RandomUnits());
      default: return QVariant(QStringLiteral("ccDate"));
    }
  }

  // One action on the form.
  void Act(RandomForm& form) {
    KivInputWidget* fields[] = {form.date, form.number};
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &form.window;
    const auto mods = [this] {
      Qt::KeyboardModifiers m;
      if (Pick(4) == 0) m |= Qt::ShiftModifier;
      return m;
    };
    switch (Pick(12)) {
      case 0: case 1: {  // a character typed
        static const char16_t kTyped[] = {u'0', u'1', u'5', u'9', u'/', u'a', u'Q', u' ', u'-', u'.', u',', u'ñ'};
        const char16_t c = kTyped[Pick(std::size(kTyped))];
        trail += QStringLiteral(" type:") + QChar(c);
        if (c < 0x80) {
          QTest::keyClick(target, static_cast<char>(c));
        } else {  // no key of QTest's own: the event a keyboard with the letter gives
          QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(c)));
          QApplication::sendEvent(target, &press);
          QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(QChar(c)));
          QApplication::sendEvent(target, &release);
        }
        break;
      }
      case 2: case 3: {  // an editing or moving key
        static const Qt::Key kKeys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right,
                                        Qt::Key_Home,      Qt::Key_End,    Qt::Key_Up,   Qt::Key_Down,
                                        Qt::Key_Return,    Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Escape};
        const Qt::Key key = kKeys[Pick(std::size(kKeys))];
        const Qt::KeyboardModifiers m = key == Qt::Key_Backtab ? Qt::ShiftModifier : mods();
        trail += QStringLiteral(" key:%1/%2").arg(key).arg(m.toInt());
        if (Pick(5) == 0) {
          trail += QStringLiteral("(press)");
          QTest::keyPress(target, key, m);  // a press whose release comes later, or never
        } else if (Pick(5) == 0) {
          trail += QStringLiteral("(release)");
          QTest::keyRelease(target, key, m);
        } else {
          QTest::keyClick(target, key, m);
        }
        break;
      }
      case 4: {  // a Ctrl chord
        static const Qt::Key kChords[] = {Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z, Qt::Key_Y, Qt::Key_A};
        const Qt::Key key = kChords[Pick(std::size(kChords))];
        trail += QStringLiteral(" ctrl:%1").arg(key);
        QTest::keyClick(target, key, Qt::ControlModifier | mods());
        break;
      }
      case 5: {  // a click inside a field
        KivInputWidget* f = fields[Pick(2)];
        const QPoint at(static_cast<int>(Pick(static_cast<quint32>(std::max(1, f->width())))),
                        static_cast<int>(Pick(static_cast<quint32>(std::max(1, f->height())))));
        trail += QStringLiteral(" click:%1@%2,%3").arg(f->objectName()).arg(at.x()).arg(at.y());
        QTest::mouseClick(f, Qt::LeftButton, mods(), at);
        break;
      }
      case 6: {  // a focus move by the program
        QWidget* to[] = {form.date, form.number, form.button};
        QWidget* w = to[Pick(3)];
        trail += QStringLiteral(" focus:") + w->objectName();
        w->setFocus(Qt::OtherFocusReason);
        break;
      }
      case 7: case 8: {  // a property put
        static const char* kProperties[] = {"TypeInput", "Mask", "Text", "MinNum", "MaxNum", "AllowMsgBox"};
        KivInputWidget* f = fields[Pick(2)];
        const char* property = kProperties[Pick(std::size(kProperties))];
        const QVariant value = RandomValue(property);
        trail += QStringLiteral(" put:%1.%2=%3").arg(f->objectName(), QLatin1String(property), value.toString());
        f->setProperty(property, value);
        break;
      }
      case 9: {  // clipboard text
        const QString text = RandomUnits();
        trail += QStringLiteral(" clip:%1").arg(text.size());
        QGuiApplication::clipboard()->setText(text);
        break;
      }
      case 10: {  // text typed at once, as an input method gives it
        const QString text = RandomUnits();
        trail += QStringLiteral(" text:%1").arg(text.size());
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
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

  void keepsTheFieldsSoundAndARefusalKeepsTheFocus_data() {
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : {1U, 2U, 3U, 5U, 8U, 13U, 21U, 34U, 55U, 89U}) QTest::newRow(qPrintable(QString::number(seed))) << seed;
  }
  void keepsTheFieldsSoundAndARefusalKeepsTheFocus() {
    QFETCH(quint32, seed);
    rng.seed(seed);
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
      QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral(" after") + trail));
      auto* refused = qobject_cast<KivInputWidget*>(boxes.focusDuringBox);
      if (boxes.shown != shownBefore && refused != nullptr && refused == before && refused->isEnabled()) {
        QVERIFY2(form.window.focusWidget() == refused,
                 qPrintable(QStringLiteral("the focus left a field whose entry was refused after") + trail));
      }
      // Offscreen, the window is not made active again when a box closes.
      if (!form.window.isActiveWindow()) QVERIFY(kivtest::ShowActive(form.window));
    }
  }
};

QTEST_MAIN(RandomSequenceTest)
#include "RandomSequenceTest.moc"
