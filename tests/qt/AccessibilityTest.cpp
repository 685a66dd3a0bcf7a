// The field as assistive technology sees it: role, name, value and
// description, the text interfaces, the events of its edits (the ones a
// QLineEdit beside it raises for the same actions), and the announcement of
// a refusal.

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <vector>

#include "QtFixture.h"

using kiv::qt::KivInputWidget;

namespace {

// An event as the update handler saw it, with what a screen reader reads of
// it: the text event's position and texts, the caret, the selection.
struct Announced {
  QAccessible::Event type = QAccessible::InvalidEvent;
  QObject* object = nullptr;
  int position = -1;
  QString text;     // inserted, removed, or the new text of an update
  QString old;      // an update's old text
  int cursor = -1;  // the caret an event tells
  int selStart = -1;
  int selEnd = -1;
  QAccessible::Role role = QAccessible::NoRole;  // of an object without a QObject
  QString name;
};
std::vector<Announced> g_events;

void Capture(QAccessibleEvent* e) {
  Announced a;
  a.type = e->type();
  a.object = e->object();
  switch (e->type()) {
    case QAccessible::TextInserted: {
      const auto* t = static_cast<QAccessibleTextInsertEvent*>(e);
      a.position = t->changePosition();
      a.text = t->textInserted();
      break;
    }
    case QAccessible::TextRemoved: {
      const auto* t = static_cast<QAccessibleTextRemoveEvent*>(e);
      a.position = t->changePosition();
      a.text = t->textRemoved();
      break;
    }
    case QAccessible::TextUpdated: {
      const auto* t = static_cast<QAccessibleTextUpdateEvent*>(e);
      a.position = t->changePosition();
      a.text = t->textInserted();
      a.old = t->textRemoved();
      break;
    }
    case QAccessible::TextCaretMoved: a.cursor = static_cast<QAccessibleTextCursorEvent*>(e)->cursorPosition(); break;
    case QAccessible::TextSelectionChanged: {
      const auto* t = static_cast<QAccessibleTextSelectionEvent*>(e);
      a.selStart = t->selectionStart();
      a.selEnd = t->selectionEnd();
      a.cursor = t->cursorPosition();
      break;
    }
    default: break;
  }
  if (a.object == nullptr) {
    if (QAccessibleInterface* i = e->accessibleInterface()) {
      a.role = i->role();
      a.name = i->text(QAccessible::Name);
    }
  }
  g_events.push_back(a);
}

bool WasAnnounced(QAccessible::Event type, QObject* object) {
  for (const Announced& a : g_events) {
    if (a.type == type && a.object == object) return true;
  }
  return false;
}

// A notification of that text shown: the refusal a screen reader speaks.
bool NotificationShown(const QString& text) {
  for (const Announced& a : g_events) {
    if (a.type == QAccessible::ObjectShow && a.role == QAccessible::Notification && a.name == text) return true;
  }
  return false;
}

// The text, caret and selection events of `object`, one line each, as a
// screen reader would act on them. A run of equal caret events is one (a
// masked QLineEdit repeats its own), and a text event with no text tells
// nothing (a masked QLineEdit sends one for a refused key).
QStringList TextEventsOf(const QObject* object) {
  QStringList lines;
  for (const Announced& a : g_events) {
    if (a.object != object) continue;
    QString line;
    switch (a.type) {
      case QAccessible::TextInserted: line = QStringLiteral("insert %1 \"%2\"").arg(a.position).arg(a.text); break;
      case QAccessible::TextRemoved: line = QStringLiteral("remove %1 \"%2\"").arg(a.position).arg(a.text); break;
      case QAccessible::TextUpdated:
        line = QStringLiteral("update %1 \"%2\" -> \"%3\"").arg(a.position).arg(a.old, a.text);
        break;
      case QAccessible::TextCaretMoved: line = QStringLiteral("caret %1").arg(a.cursor); break;
      case QAccessible::TextSelectionChanged:
        line = QStringLiteral("selection %1-%2 caret %3").arg(a.selStart).arg(a.selEnd).arg(a.cursor);
        break;
      default: continue;
    }
    if ((a.type == QAccessible::TextInserted || a.type == QAccessible::TextRemoved) && a.text.isEmpty()) continue;
    if (!lines.isEmpty() && lines.last() == line && a.type == QAccessible::TextCaretMoved) continue;
    lines.append(line);
  }
  return lines;
}

// The actions done to both the field and the line edit.
enum class Action { Type, Backspace, Paste, Put };

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private:
  QWidget window_;
  QLabel* label_ = nullptr;
  KivInputWidget* date_ = nullptr;
  KivInputWidget* count_ = nullptr;
  KivInputWidget* plain_ = nullptr;  // a text field, beside
  QLineEdit* line_ = nullptr;        // a line edit
  QLineEdit* maskedLine_ = nullptr;  // and a masked one

  QAccessibleInterface* Of(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

  // Gives the widget the focus (the window active again after a message
  // box), then its text and selection, and forgets the events that raised.
  void Prepare(QWidget* w, const QString& text, int anchor, int caret) {
    QVERIFY(kivtest::ShowActive(window_));
    w->setFocus();
    kivtest::Settle();
    if (auto* field = qobject_cast<KivInputWidget*>(w)) {
      field->setProperty("Text", text);
      field->box().Select(static_cast<std::size_t>(anchor), static_cast<std::size_t>(caret));
    } else {
      auto* line = static_cast<QLineEdit*>(w);
      line->setText(text);
      line->setSelection(anchor, caret - anchor);
    }
    kivtest::Settle();
    g_events.clear();
  }

  void Do(QWidget* w, Action action, const QString& argument) {
    switch (action) {
      case Action::Type: QTest::keyClicks(w, argument); break;
      case Action::Backspace: QTest::keyClick(w, Qt::Key_Backspace); break;
      case Action::Paste:
        QApplication::clipboard()->setText(argument);
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        break;
      case Action::Put:
        if (auto* field = qobject_cast<KivInputWidget*>(w)) {
          field->setProperty("Text", argument);
        } else {
          static_cast<QLineEdit*>(w)->setText(argument);
        }
        break;
    }
    kivtest::Settle();
  }

 private slots:
  void initTestCase() {
    QAccessible::installUpdateHandler(Capture);
    // As if a screen reader were listening.
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform != nullptr);
    platform->setActive(true);
    auto* layout = new QVBoxLayout(&window_);
    label_ = new QLabel(QStringLiteral("&Fecha de nacimiento"), &window_);
    date_ = kivtest::NewField(&window_, "txtFecha");
    date_->setProperty("TypeInput", KivInputWidget::ccDate);
    date_->setProperty("MinDateVar", KivInputWidget::vvBOM);
    label_->setBuddy(date_);
    count_ = kivtest::NewField(&window_, "txtVisitas");
    count_->setProperty("TypeInput", KivInputWidget::ccInteger);
    count_->setProperty("AllowEmpty", false);
    plain_ = kivtest::NewField(&window_, "txtNotas");
    line_ = new QLineEdit(&window_);
    maskedLine_ = new QLineEdit(&window_);
    maskedLine_->setInputMask(QStringLiteral("99/99/9999;_"));
    layout->addWidget(label_);
    layout->addWidget(date_);
    layout->addWidget(count_);
    layout->addWidget(plain_);
    layout->addWidget(line_);
    layout->addWidget(maskedLine_);
    QVERIFY(kivtest::ShowActive(window_));
  }

  void cleanupTestCase() { QAccessible::installUpdateHandler(nullptr); }

  void roleNameValueAndDescription() {
    date_->setProperty("Text", QStringLiteral("10/03/1998"));
    QAccessibleInterface* a = Of(date_);
    QVERIFY(a != nullptr);
    QCOMPARE(a->role(), QAccessible::EditableText);
    QCOMPARE(a->text(QAccessible::Value), QStringLiteral("10/03/1998"));
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Fecha de nacimiento"));  // the label's
    QCOMPARE(a->text(QAccessible::Description), QStringLiteral("Fecha, día/mes/año, desde 01/02/1998"));
    QVERIFY(a->state().editable);
    // (MaxNum 2147483647 is no Integer: the description leaves it out.)
    QCOMPARE(Of(count_)->text(QAccessible::Description), QStringLiteral("Número entero desde 0, obligatorio"));
    count_->setAccessibleName(QStringLiteral("Número de visitas"));
    QCOMPARE(Of(count_)->text(QAccessible::Name), QStringLiteral("Número de visitas"));
  }

  void theTextInterfacesGoThroughTheEngine() {
    count_->setProperty("Text", QStringLiteral("12"));
    QAccessibleInterface* a = Of(count_);
    QAccessibleTextInterface* text = a->textInterface();
    QAccessibleEditableTextInterface* edit = a->editableTextInterface();
    QVERIFY(text != nullptr);
    QVERIFY(edit != nullptr);
    QCOMPARE(text->characterCount(), 2);
    text->setSelection(0, 0, 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 1);
    edit->insertText(2, QStringLiteral("3a4"));  // as if typed: the letter is refused
    QCOMPARE(count_->property("Text").toString(), QStringLiteral("1234"));
    QCOMPARE(text->text(1, 3), QStringLiteral("23"));
  }

  // In event mode the refusal reaches the host as Error, and assistive
  // technology hears it: the description now says why, with an Alert.
  void aRefusalIsAnnounced() {
    date_->setProperty("AllowMsgBox", false);
    date_->setFocus();
    kivtest::Settle();
    date_->setProperty("Text", QString());
    QTest::keyClicks(date_, "01011990");
    g_events.clear();
    count_->setFocus(Qt::TabFocusReason);
    kivtest::Settle();
    const QString refusal = QStringLiteral("La fecha debe ser igual o mayor que 01/02/1998");
    QCOMPARE(date_->refusal(), refusal);
    QVERIFY(WasAnnounced(QAccessible::Alert, date_));
    QVERIFY(WasAnnounced(QAccessible::DescriptionChanged, date_));
    QVERIFY(NotificationShown(refusal));
    QVERIFY(Of(date_)->text(QAccessible::Description).endsWith(refusal));
    QCOMPARE(Of(date_)->childCount(), 1);
    QAccessibleInterface* notice = Of(date_)->child(0);
    QVERIFY(notice != nullptr);
    QCOMPARE(notice->role(), QAccessible::Notification);
    QCOMPARE(notice->text(QAccessible::Name), refusal);
    QCOMPARE(notice->parent(), Of(date_));
    QCOMPARE(Of(date_)->indexOfChild(notice), 0);
    // Editing the entry again withdraws the refusal.
    date_->setFocus();
    kivtest::Settle();
    g_events.clear();
    QTest::keyClick(date_, Qt::Key_1);
    QCOMPARE(date_->refusal(), QString());
    QVERIFY(WasAnnounced(QAccessible::DescriptionChanged, date_));
    QCOMPARE(Of(date_)->text(QAccessible::Description), QStringLiteral("Fecha, día/mes/año, desde 01/02/1998"));
    QCOMPARE(Of(date_)->childCount(), 0);
    QVERIFY(notice->state().invisible);
    bool hidden = false;
    for (const Announced& e : g_events) hidden = hidden || (e.type == QAccessible::ObjectHide && e.role == QAccessible::Notification);
    QVERIFY(hidden);
  }

  // With message boxes on, the announcement comes before the box opens.
  void theAnnouncementPrecedesTheMessageBox() {
    date_->setProperty("AllowMsgBox", true);
    date_->setProperty("Text", QString());
    date_->setFocus();
    kivtest::Settle();
    QTest::keyClicks(date_, "01011990");
    g_events.clear();
    bool alertedFirst = false;
    bool shown = false;
    kivtest::WhenMessageBoxOpens([&](QMessageBox* box) {
      shown = true;
      alertedFirst = WasAnnounced(QAccessible::Alert, date_) && NotificationShown(box->text());
      box->accept();
    });
    count_->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(shown);
    QVERIFY(alertedFirst);
    // An empty entry passes: the tests after this one move the focus freely.
    date_->setProperty("AllowMsgBox", false);
    date_->setProperty("Text", QString());
    kivtest::Settle();
  }

  // Each action on a text field raises the text, selection and caret events
  // a QLineEdit raises for the same action from the same state. A put moves
  // the line edit's caret to the end and the field's to the start (the
  // field's put rule), so for a put only the text events are compared.
  void editsAreToldAsALineEditTellsThem_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("argument");
    const int type = static_cast<int>(Action::Type);
    const int back = static_cast<int>(Action::Backspace);
    const int paste = static_cast<int>(Action::Paste);
    const int put = static_cast<int>(Action::Put);
    QTest::newRow("typing at the end") << "ab" << 2 << 2 << type << "cd";
    QTest::newRow("typing in the middle") << "ab" << 1 << 1 << type << "x";
    QTest::newRow("typing over a selection") << "abc" << 0 << 2 << type << "x";
    QTest::newRow("typing over a selection made leftwards") << "abc" << 3 << 1 << type << "x";
    QTest::newRow("Backspace") << "abc" << 3 << 3 << back << "";
    QTest::newRow("Backspace at the start (nothing)") << "abc" << 0 << 0 << back << "";
    QTest::newRow("Backspace of a selection") << "abcd" << 1 << 3 << back << "";
    QTest::newRow("paste at the caret") << "ab" << 1 << 1 << paste << "yz";
    QTest::newRow("paste over everything") << "xyz" << 0 << 3 << paste << "pq";
    QTest::newRow("put over a text") << "pq" << 0 << 0 << put << "hello";
    QTest::newRow("put of the empty text") << "hello" << 0 << 0 << put << "";
    QTest::newRow("put into an empty field") << "" << 0 << 0 << put << "abc";
  }

  void editsAreToldAsALineEditTellsThem() {
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(int, action);
    QFETCH(QString, argument);
    const auto told = [&](QWidget* w) {
      Prepare(w, text, anchor, caret);
      Do(w, static_cast<Action>(action), argument);
      QStringList lines = TextEventsOf(w);
      if (static_cast<Action>(action) == Action::Put) {
        lines.removeIf([](const QString& l) { return l.startsWith(QLatin1String("caret")); });
      }
      return lines;
    };
    const QStringList byLine = told(line_);
    const QStringList byField = told(plain_);
    QCOMPARE(byField, byLine);
    // The events tell the text the field now has.
    QCOMPARE(Of(plain_)->text(QAccessible::Value), line_->text());
  }

  // Under a mask the field tells the characters entered and cleared, as a
  // masked QLineEdit does; its text reads the unfilled positions as blanks.
  void maskedEditsTellWhatWasEnteredOrCleared() {
    date_->setProperty("AllowMsgBox", false);
    QWidget* const widgets[] = {maskedLine_, date_};
    QStringList told[2];
    for (int i = 0; i < 2; ++i) {
      QWidget* w = widgets[i];
      QVERIFY(kivtest::ShowActive(window_));
      w->setFocus();
      kivtest::Settle();
      if (w == date_) {
        date_->setProperty("Text", QString());
      } else {
        maskedLine_->clear();
        maskedLine_->setCursorPosition(0);
      }
      kivtest::Settle();
      g_events.clear();
      QTest::keyClicks(w, "123");
      QTest::keyClick(w, Qt::Key_Backspace);
      QTest::keyClick(w, Qt::Key_A);  // refused: nothing to tell
      kivtest::Settle();
      told[i] = TextEventsOf(w);
    }
    QCOMPARE(told[1], told[0]);
    QCOMPARE(told[1].first(), QStringLiteral("insert 0 \"1\""));
    QAccessibleInterface* a = Of(date_);
    QCOMPARE(a->text(QAccessible::Value), QStringLiteral("12/  /    "));
    QCOMPARE(a->textInterface()->characterCount(), 10);
    QCOMPARE(a->textInterface()->text(0, 10), QStringLiteral("12/  /    "));
    date_->setProperty("Text", QString());
    QCOMPARE(a->text(QAccessible::Value), QStringLiteral("  /  /    "));
  }

  // The description states the bounds and the date order in force.
  void theDescriptionStatesBoundsAndDateOrder_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("minimum");  // MinNum, or MinDateVar for a date
    QTest::addColumn<QVariant>("maximum");
    QTest::addColumn<QString>("description");
    const int date = KivInputWidget::ccDate;
    QTest::newRow("a date bounded to this month")
        << "es_ES" << date << QVariant(KivInputWidget::vvBOM) << QVariant(KivInputWidget::vvEOM)
        << "Fecha, día/mes/año, desde 01/02/1998 hasta 28/02/1998";
    QTest::newRow("month first where the settings say so")
        << "en_US" << date << QVariant(KivInputWidget::vvBOM) << QVariant(KivInputWidget::vvEOM)
        << "Fecha, mes/día/año, desde 02/01/1998 hasta 02/28/1998";
    QTest::newRow("another separator, no bounds")
        << "de_DE" << date << QVariant(KivInputWidget::vvNoVar) << QVariant(KivInputWidget::vvNoVar)
        << "Fecha, día.mes.año";
    QTest::newRow("an integer 1..100")
        << "es_ES" << int(KivInputWidget::ccInteger) << QVariant(1) << QVariant(100)
        << "Número entero desde 1 hasta 100";
    QTest::newRow("a real, bounds as the refusal messages write them")
        << "es_ES" << int(KivInputWidget::ccReal) << QVariant(-0.5) << QVariant(12.25)
        << "Número con hasta 2 decimales desde -0.5 hasta 12.25";
    QTest::newRow("a large bound in full, not with an exponent")
        << "es_ES" << int(KivInputWidget::ccReal) << QVariant(0) << QVariant(1000000.0)
        << "Número con hasta 2 decimales desde 0 hasta 1000000";
  }

  void theDescriptionStatesBoundsAndDateOrder() {
    QFETCH(QString, locale);
    QFETCH(int, type);
    QFETCH(QVariant, minimum);
    QFETCH(QVariant, maximum);
    QFETCH(QString, description);
    const kiv::FixedLocaleProvider settings(kiv::RegionalSettings::ForLocale(locale.toStdString()));
    const kiv::Platform platform{&settings, kivtest::SpanishPlatform().clock};
    KivInputWidget field(&window_, KivInputWidget::Creation::NewControl, platform);
    field.setProperty("TypeInput", type);
    if (type == KivInputWidget::ccDate) {
      field.setProperty("MinDateVar", minimum);
      field.setProperty("MaxDateVar", maximum);
    } else {
      field.setProperty("MaxNum", maximum);  // the upper bound first: MinNum must not pass it
      field.setProperty("MinNum", minimum);
    }
    QCOMPARE(Of(&field)->text(QAccessible::Description), description);
  }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
