// The field of .ui forms: its settings property round-trips the field and
// refuses a text that is no bag, and at design time the field neither
// filters keys nor checks its entry.

#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "QtFixture.h"
#include "qt/designer/KivInputUiField.h"

using kiv::qt::KivInputUiField;
using kiv::qt::KivInputWidget;

namespace {

std::unique_ptr<KivInputUiField> NewUiField(QWidget* parent = nullptr) {
  auto field = std::make_unique<KivInputUiField>(parent, kivtest::SpanishPlatform());
  field->setObjectName(QStringLiteral("txtCampo"));
  return field;
}

}  // namespace

class UiFieldTest : public QObject {
  Q_OBJECT

 private slots:
  void theSettingsGiveTheSameFieldToAnotherOne() {
    auto from = NewUiField();
    from->setTypeInput(KivInputWidget::ccReal);
    from->setMaxNum(QStringLiteral("900"));
    from->setMinNum(QStringLiteral("500,5"));
    from->setDec(1);
    from->setLUCase(KivInputWidget::toUpperCase);
    from->setAllowEmpty(false);
    auto to = NewUiField();
    to->setTypeInput(KivInputWidget::ccDate);  // what the settings replace
    to->setMaxDateVar(KivInputWidget::vvEOM);
    to->setSettings(from->settings());
    QCOMPARE(to->settings(), from->settings());
    QCOMPARE(to->typeInput(), KivInputWidget::ccReal);
    QCOMPARE(to->minNum(), QStringLiteral("500,5"));  // the locale's decimal comma
    to->setMinNum(to->minNum());                      // what the property editor writes back
    QCOMPARE(to->minNum(), QStringLiteral("500,5"));
    QCOMPARE(to->maxNum(), QStringLiteral("900"));
    QCOMPARE(to->maxDateVar(), KivInputWidget::vvNoVar);
    QCOMPARE(to->mask(), QString());
    QCOMPARE(to->dec(), 1);
    QCOMPARE(to->luCase(), KivInputWidget::toUpperCase);
    QCOMPARE(to->allowEmpty(), false);
  }

  void aTextThatIsNoBagIsReportedAndChangesNothing_data() {
    QTest::addColumn<QString>("json");
    QTest::newRow("not JSON") << QStringLiteral("[{");
    QTest::newRow("no array") << QStringLiteral(R"({"name":"TypeInput"})");
    QTest::newRow("an entry without a name") << QStringLiteral(R"([{"kind":"Long","value":1}])");
    QTest::newRow("an unknown kind after a good entry")
        << QStringLiteral(R"([{"name":"TypeInput","kind":"Long","value":1},{"name":"Dec","kind":"Money","value":1}])");
  }
  void aTextThatIsNoBagIsReportedAndChangesNothing() {
    QFETCH(QString, json);
    auto field = NewUiField();
    field->setTypeInput(KivInputWidget::ccDate);
    const QString before = field->settings();
    QSignalSpy failures(field.get(), &KivInputWidget::failureReported);
    field->setSettings(json);
    QCOMPARE(failures.count(), 1);
    QCOMPARE(field->settings(), before);
  }

  void atDesignTimeKeysPassUnfilteredAndNoEntryIsChecked_data() {
    QTest::addColumn<bool>("designTime");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::newRow("run time: the letter is filtered, 5 is refused") << false << QStringLiteral("5") << true;
    QTest::newRow("design time: all typed, no check") << true << QStringLiteral("5x") << false;
  }
  void atDesignTimeKeysPassUnfilteredAndNoEntryIsChecked() {
    QFETCH(bool, designTime);
    QFETCH(QString, text);
    QFETCH(bool, refused);
    QWidget window;
    auto* field = NewUiField(&window).release();
    field->setTypeInput(KivInputWidget::ccInteger);
    field->setMaxNum(QStringLiteral("99"));
    field->setMinNum(QStringLiteral("18"));
    field->setAllowMsgBox(false);  // the refusal is an Error event, not a box
    field->setDesignTime(designTime);
    auto* other = kivtest::NewField(&window, "txtOtro");
    other->move(0, 40);
    QVERIFY(kivtest::ShowActive(window));
    field->setFocus();
    kivtest::Settle();
    QTest::keyClicks(field, QStringLiteral("5x"));
    QCOMPARE(field->text(), text);
    other->setFocus();
    kivtest::Settle();
    QCOMPARE(!field->refusal().isEmpty(), refused);
  }
};

QTEST_MAIN(UiFieldTest)
#include "UiFieldTest.moc"
