// The field of .ui forms: its settings property round-trips the field and
// refuses a text that is no bag, and at design time the field neither
// filters keys nor checks its entry.

#include <QSignalSpy>
#include <QTest>
#include <memory>

#include <kivinput/qtui/KivInputUiField.h>
#include "QtFixture.h"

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

  // The date bounds as QDate: what is written is the bound in force, also
  // after a trip through the settings; the invalid QDate, an end of the
  // dates a field holds (or a reset) is no bound, which reads as that end;
  // a relative bound reads as the date it gives today.
  void theDateBoundsAreDates_data() {
    QTest::addColumn<QDate>("min");
    QTest::addColumn<QDate>("max");
    QTest::addColumn<int>("minVar");
    QTest::addColumn<QDate>("minRead");
    QTest::addColumn<QDate>("maxRead");
    QTest::addColumn<QString>("minText");  // the widget's QVariant property, as text
    QTest::newRow("both bounds") << QDate(1998, 1, 1) << QDate(1998, 12, 31) << int(KivInputWidget::vvNoVar)
                                 << QDate(1998, 1, 1) << QDate(1998, 12, 31) << QStringLiteral("01/01/1998");
    QTest::newRow("the invalid date is no bound")
        << QDate() << QDate(1998, 12, 31) << int(KivInputWidget::vvNoVar) << QDate(100, 1, 1)
        << QDate(1998, 12, 31) << QString();
    QTest::newRow("the ends of the dates are no bound")
        << QDate(100, 1, 1) << QDate(9999, 12, 31) << int(KivInputWidget::vvNoVar) << QDate(100, 1, 1)
        << QDate(9999, 12, 31) << QString();
    QTest::newRow("the day after the first date is a bound")
        << QDate(100, 1, 2) << QDate() << int(KivInputWidget::vvNoVar) << QDate(100, 1, 2) << QDate(9999, 12, 31)
        << QStringLiteral("02/01/0100");
    QTest::newRow("a maximum below the minimum drags the minimum down")
        << QDate(1998, 6, 1) << QDate(1998, 3, 1) << int(KivInputWidget::vvNoVar) << QDate(1998, 3, 1)
        << QDate(1998, 3, 1) << QStringLiteral("01/03/1998");
    QTest::newRow("first of this month (today 20/02/1998)")
        << QDate() << QDate() << int(KivInputWidget::vvBOM) << QDate(1998, 2, 1) << QDate(9999, 12, 31)
        << QStringLiteral("01/02/1998");
  }
  void theDateBoundsAreDates() {
    QFETCH(QDate, min);
    QFETCH(QDate, max);
    QFETCH(int, minVar);
    QFETCH(QDate, minRead);
    QFETCH(QDate, maxRead);
    QFETCH(QString, minText);
    auto field = NewUiField();
    field->setTypeInput(KivInputWidget::ccDate);
    field->setMinDate(QDate(1990, 5, 5));  // what the row replaces
    field->setMinDateVar(KivInputWidget::eMinMaxDateVar(minVar));
    if (minVar == KivInputWidget::vvNoVar) field->setMinDate(min);
    field->setMaxDate(max);
    auto copy = NewUiField();
    copy->setSettings(field->settings());
    for (KivInputUiField* f : {field.get(), copy.get()}) {
      QCOMPARE(f->minDate(), minRead);
      QCOMPARE(f->maxDate(), maxRead);
      QCOMPARE(f->property("MinDate").value<QDate>(), minRead);  // the typed property shadows the QVariant one
      const QVariant bound = f->getMinDate();
      QCOMPARE(bound.typeId() == QMetaType::QDate ? bound.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                  : bound.toString(),
               minText);
    }
    QVERIFY(field->metaObject()->property(field->metaObject()->indexOfProperty("MaxDate")).reset(field.get()));
    QCOMPARE(field->maxDate(), QDate(9999, 12, 31));
    QCOMPARE(field->getMaxDate().toString(), QString());
  }

  // The colours as QColor: an RGB colour is stored as the control's colour
  // number, a system colour reads as the palette draws it, and a reset gives
  // back the system colour of a new field.
  void theColoursAreColours_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QPalette::ColorRole>("role");
    QTest::addColumn<int>("system");
    QTest::newRow("BackColor") << QByteArray("BackColor") << QPalette::Base << int(0x80000005u);
    QTest::newRow("ForeColor") << QByteArray("ForeColor") << QPalette::Text << int(0x80000008u);
  }
  void theColoursAreColours() {
    QFETCH(QByteArray, property);
    QFETCH(QPalette::ColorRole, role);
    QFETCH(int, system);
    auto field = NewUiField();
    const QMetaProperty typed = field->metaObject()->property(field->metaObject()->indexOfProperty(property));
    QCOMPARE(typed.metaType(), QMetaType::fromType<QColor>());
    QCOMPARE(typed.read(field.get()).value<QColor>(), field->palette().color(role));
    QVERIFY(typed.write(field.get(), QColor(0x12, 0x34, 0x56)));
    QCOMPARE(typed.read(field.get()).value<QColor>(), QColor(0x12, 0x34, 0x56));
    // The control's colour number is 0x00BBGGRR.
    const QVariant number = property == "BackColor" ? field->getBackColor() : field->getForeColor();
    QCOMPARE(number.toInt(), 0x563412);
    auto copy = NewUiField();
    copy->setSettings(field->settings());
    QCOMPARE(copy->property(property.constData()).value<QColor>(), QColor(0x12, 0x34, 0x56));
    QVERIFY(typed.reset(field.get()));
    QCOMPARE((property == "BackColor" ? field->getBackColor() : field->getForeColor()).toInt(), system);
    QCOMPARE(typed.read(field.get()).value<QColor>(), field->palette().color(role));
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
