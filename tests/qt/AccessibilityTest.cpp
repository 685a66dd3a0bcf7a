// The field as assistive technology sees it: role, name, value and
// description, the text interfaces, and the announcement of a refusal.

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <private/qguiapplication_p.h>
#include <vector>

#include "QtFixture.h"

using kiv::qt::KivInputWidget;

namespace {

struct Announced {
  QAccessible::Event type;
  QObject* object;
};
std::vector<Announced> g_events;

void Capture(QAccessibleEvent* e) { g_events.push_back({e->type(), e->object()}); }

bool WasAnnounced(QAccessible::Event type, QObject* object) {
  for (const Announced& a : g_events) {
    if (a.type == type && a.object == object) return true;
  }
  return false;
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private:
  QWidget window_;
  QLabel* label_ = nullptr;
  KivInputWidget* date_ = nullptr;
  KivInputWidget* count_ = nullptr;

  QAccessibleInterface* Of(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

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
    layout->addWidget(label_);
    layout->addWidget(date_);
    layout->addWidget(count_);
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
    QCOMPARE(a->text(QAccessible::Description), QStringLiteral("Fecha, día/mes/año"));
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
    QVERIFY(Of(date_)->text(QAccessible::Description).endsWith(refusal));
    // Editing the entry again withdraws the refusal.
    date_->setFocus();
    kivtest::Settle();
    QTest::keyClick(date_, Qt::Key_1);
    QCOMPARE(date_->refusal(), QString());
    QCOMPARE(Of(date_)->text(QAccessible::Description), QStringLiteral("Fecha, día/mes/año"));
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
      alertedFirst = WasAnnounced(QAccessible::Alert, date_);
      box->accept();
    });
    count_->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(shown);
    QVERIFY(alertedFirst);
  }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
