// The field's typed Qt API: the type as an enumeration, number and date
// bounds set in an order that never trips over the stored ones, the entry as
// a typed USER property, and the signals editingFinished, inputRejected and
// acceptableInputChanged. Spanish settings, today 20/02/1998.

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <limits>
#include <memory>

#include "QtFixture.h"

using kiv::qt::KivInputWidget;
using InputType = KivInputWidget::InputType;

// Lets the enumeration travel in a QVariant: the data tables hold it in columns, the inputType
// property is set from one, and QSignalSpy hands signal arguments back as variants.
Q_DECLARE_METATYPE(InputType)

namespace {

// Infinity is how the tests ask for no bound on a side and how they expect minimum() and maximum()
// to report it. NaN is only passed in, since it compares unequal to itself; the row that gives it
// expects infinity back.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// QtTest runs the private slots in their order here and calls a test once for each row of the slot
// with its name plus _data. Each call builds its own field, in most tests through Form, so no row
// depends on what an earlier one left. The usual path is to set the field up, write or type an
// entry, and then compare the typed getters with the control's own properties and with the signals
// that spies collected.
class TypedApiTest : public QObject {
  Q_OBJECT

 private:
  // A shown window with the field under test and a second field to move to.
  struct Form {
    // The window owns both fields as their parent, so the two pointers are valid just as long as
    // the Form. Members go in reverse order, which takes the spy away before the window deletes
    // the field it listens to.
    QWidget window;
    KivInputWidget* field = nullptr;
    KivInputWidget* next = nullptr;
    // Held by pointer because a QSignalSpy needs its sender when it is built, and the field exists
    // only once the constructor body has made it.
    std::unique_ptr<QSignalSpy> failures;
    explicit Form(InputType type) {
      auto* layout = new QVBoxLayout(&window);
      field = kivtest::NewField(&window, "txtCampo");
      next = kivtest::NewField(&window, "txtSiguiente");
      layout->addWidget(field);
      layout->addWidget(next);
      field->setInputType(type);
      // Listening starts after the type is set, so the spy holds only failures from the calls the
      // test itself makes. Tests that expect none check that it is empty, often both after the
      // set-up and after the call.
      failures = std::make_unique<QSignalSpy>(field, &KivInputWidget::failureReported);
    }
    // QTest delivers keys straight to the widget it is given, focused or not. Tests that type
    // therefore check this result first, or they would go on with a field that was not being
    // edited.
    bool Focus() {
      if (!kivtest::ShowActive(window)) return false;
      field->setFocus();
      kivtest::Settle();
      return field->hasFocus();
    }
    // Moving to a sibling in the same window makes the field lose the focus as it does when a user
    // goes on to the next one; the editingFinished test relies on this to have the entry checked.
    void Leave() {
      next->setFocus();
      kivtest::Settle();
    }
  };

  // A value each type takes, to have an entry to replace.
  static QVariant Sample(InputType type) {
    // The default covers Text, Integer and Real, which all take the text "12". Date and Time need
    // a value of their own kind, as "12" is neither.
    switch (type) {
      case InputType::Date: return QDate(1998, 2, 20);
      case InputType::Time: return QTime(12, 0);
      default: return QStringLiteral("12");
    }
  }

  // Joins the first argument of each reported failure into one line, which becomes the message of
  // a failed QVERIFY2. With no failures the result is an empty string.
  static QString Failures(const QSignalSpy& spy) {
    QStringList all;
    for (const QList<QVariant>& args : spy) all << args.at(0).toString();
    return all.join(QStringLiteral("; "));
  }

 private slots:
  // --- the type and the USER property -----------------------------------------

  void theTypeIsTheControlsTypeInput_data() {
    // The mask column holds a null QString for the types without a mask. QString's comparison
    // treats null and empty as equal, so either passes.
    QTest::addColumn<InputType>("type");
    QTest::addColumn<int>("typeInput");
    QTest::addColumn<QString>("mask");
    QTest::newRow("text") << InputType::Text << int(KivInputWidget::ccString) << QString();
    QTest::newRow("integer") << InputType::Integer << int(KivInputWidget::ccInteger) << QString();
    QTest::newRow("real") << InputType::Real << int(KivInputWidget::ccReal) << QString();
    QTest::newRow("date: the date mask") << InputType::Date << int(KivInputWidget::ccDate)
                                         << QStringLiteral("##/##/####");
    QTest::newRow("time: the time mask") << InputType::Time << int(KivInputWidget::ccTime) << QStringLiteral("##:##");
  }

  void theTypeIsTheControlsTypeInput() {
    QFETCH(InputType, type);
    QFETCH(int, typeInput);
    QFETCH(QString, mask);
    KivInputWidget field(nullptr, KivInputWidget::Creation::NewControl, kivtest::SpanishPlatform());
    if (type == InputType::Text) field.setInputType(InputType::Date);  // so that Text is a change
    QSignalSpy changed(&field, &KivInputWidget::inputTypeChanged);
    // Setting by name goes through the meta-object, so this covers the declared property and its
    // conversion from a variant as well as the setter. The type change also sets TypeInput and,
    // for dates and times, Mask, yet must give a single inputTypeChanged.
    QVERIFY(field.setProperty("inputType", QVariant::fromValue(type)));
    QCOMPARE(field.inputType(), type);
    QCOMPARE(field.property("TypeInput").toInt(), typeInput);
    QCOMPARE(field.property("Mask").toString(), mask);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<InputType>(), type);
    field.setInputType(type);  // no change: no signal
    QCOMPARE(changed.count(), 1);
  }

  void aTypeInputOutsideTheEnumerationReadsAsText() {
    KivInputWidget field(nullptr, KivInputWidget::Creation::NewControl, kivtest::SpanishPlatform());
    // 9 has no enumerator, and inputType() has to answer Text for it, so code that switches over
    // the result still lands on a named case.
    field.setProperty("TypeInput", 9);
    QCOMPARE(field.inputType(), InputType::Text);
  }

  void valueIsTheUserPropertyAndEveryTypedPropertyNotifies() {
    const QMetaObject& mo = KivInputWidget::staticMetaObject;
    // The USER property is the one that QDataWidgetMapper and item delegates read and write when
    // no property is named, so binding a field to a model depends on this being value.
    QCOMPARE(QByteArray(mo.userProperty().name()), QByteArray("value"));
    for (const char* name :
         {"inputType", "minimum", "maximum", "minimumDate", "maximumDate", "value", "acceptableInput"}) {
      // indexOfProperty gives -1 for an unknown name, and property(-1) is an invalid
      // QMetaProperty. A renamed property thus fails at isValid with its name in the message.
      const QMetaProperty p = mo.property(mo.indexOfProperty(name));
      QVERIFY2(p.isValid(), name);
      QVERIFY2(p.hasNotifySignal(), name);
      QVERIFY2(!p.isStored(), name);  // forms store the control's own properties
    }
  }

  // --- number bounds ------------------------------------------------------------------

  void setRangeSetsBothBoundsSafely_data() {
    // min and max are what setRange is given, minimum and maximum what the getters must then
    // return. The entry is written afterwards to show that the check uses the same bounds.
    QTest::addColumn<InputType>("type");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("acceptable");
    // A new Integer field holds MaxNum 2147483647, which an Integer cannot
    // hold: setting MinNum first fails with Overflow there.
    QTest::newRow("integer from the creation defaults") << InputType::Integer << 1.0 << 100.0 << 1.0 << 100.0
                                                        << "100" << true;
    QTest::newRow("integer: one above the maximum") << InputType::Integer << 1.0 << 100.0 << 1.0 << 100.0 << "101"
                                                    << false;
    // 50 and 10 end as 50..50, so 50 is the one number left that passes. The minimum wins over a
    // smaller maximum; the two are not swapped.
    QTest::newRow("integer: max below min leaves both at min") << InputType::Integer << 50.0 << 10.0 << 50.0 << 50.0
                                                               << "50" << true;
    QTest::newRow("integer: bounds beyond 16 bits are the range's ends")
        << InputType::Integer << -100000.0 << 100000.0 << -32768.0 << 32767.0 << "-32768" << true;
    // 2,26 is just over the maximum 2.25. The bounds are doubles, while the entry is text with the
    // locale's comma.
    QTest::newRow("real with fractions") << InputType::Real << -1.5 << 2.25 << -1.5 << 2.25 << "2,26" << false;
    QTest::newRow("real: a million") << InputType::Real << 0.0 << 1e6 << 0.0 << 1e6 << "1000000" << true;
    QTest::newRow("real: no lower bound") << InputType::Real << -kInf << 10.0 << -kInf << 10.0 << "-5000" << true;
    // NaN as the maximum has to read back as infinity, and 1e300 passing shows that no large
    // finite number stands in as a hidden limit.
    QTest::newRow("real: NaN is no upper bound") << InputType::Real << 0.0 << kNaN << 0.0 << kInf << "1e300"
                                                 << true;
    QTest::newRow("real: no bounds at all") << InputType::Real << -kInf << kInf << -kInf << kInf << "-1" << true;
  }

  void setRangeSetsBothBoundsSafely() {
    QFETCH(InputType, type);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QString, entry);
    QFETCH(bool, acceptable);
    Form f(type);
    f.field->setRange(min, max);
    QVERIFY2(f.failures->isEmpty(), qPrintable(Failures(*f.failures)));
    QCOMPARE(f.field->minimum(), minimum);
    QCOMPARE(f.field->maximum(), maximum);
    QCOMPARE(f.field->property("minimum").toDouble(), minimum);
    // The control's own bounds are numbers too, readable without failure.
    if (std::isfinite(maximum)) QCOMPARE(f.field->property("MaxNum").toDouble(), maximum);
    // An infinite bound means none, so there is no number to expect in MinNum or MaxNum; what they
    // hold then is left open here.
    if (std::isfinite(minimum)) QCOMPARE(f.field->property("MinNum").toDouble(), minimum);
    // setValue does not enforce the range: 101 in a field of 1..100 is written without a failure,
    // and only hasAcceptableInput() turns false.
    f.field->setValue(entry);
    QCOMPARE(f.field->hasAcceptableInput(), acceptable);
    QVERIFY2(f.failures->isEmpty(), qPrintable(Failures(*f.failures)));
  }

  void oneBoundAloneKeepsTheOther_data() {
    QTest::addColumn<bool>("lower");
    QTest::addColumn<double>("bound");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    // Integer field from the creation defaults: MinNum 0, MaxNum 2147483647,
    // which the check reads as 32767.
    QTest::newRow("a minimum under the default maximum") << true << 5.0 << 5.0 << 32767.0;
    QTest::newRow("a maximum above the default minimum") << false << 99.0 << 0.0 << 99.0;
    // The stored minimum is 0, so a maximum of -7 would leave an empty range; the minimum follows
    // it and both become -7. The bound set last wins.
    QTest::newRow("a maximum below the minimum drags it") << false << -7.0 << -7.0 << -7.0;
    // On an Integer, minus infinity stays minus infinity in minimum(), unlike the finite -100000
    // of the range test, which is cut to -32768. This keeps "no bound" distinct from "the lowest
    // Integer".
    QTest::newRow("an infinite minimum clears it") << true << -kInf << -kInf << 32767.0;
  }

  void oneBoundAloneKeepsTheOther() {
    QFETCH(bool, lower);
    QFETCH(double, bound);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    Form f(InputType::Integer);
    QCOMPARE(f.field->minimum(), 0.0);
    QCOMPARE(f.field->maximum(), 32767.0);
    // The trap the typed setters avoid: the control's MinNum setter reads the
    // default MaxNum and fails.
    f.field->setProperty("MinNum", 5);
    QCOMPARE(f.failures->count(), 1);
    QCOMPARE(f.field->minimum(), 0.0);
    // The refused MinNum left the minimum at 0, so the typed setter starts from the untouched
    // defaults. The spy is emptied so that the next check sees only that setter's failures.
    f.failures->clear();
    if (lower) {
      f.field->setMinimum(bound);
    } else {
      f.field->setMaximum(bound);
    }
    QVERIFY2(f.failures->isEmpty(), qPrintable(Failures(*f.failures)));
    QCOMPARE(f.field->minimum(), minimum);
    QCOMPARE(f.field->maximum(), maximum);
  }

  void aTypedCallNotifiesEachBoundOnce() {
    Form f(InputType::Real);
    f.field->setRange(0, 10);
    QSignalSpy minimum(f.field, &KivInputWidget::minimumChanged);
    QSignalSpy maximum(f.field, &KivInputWidget::maximumChanged);
    QSignalSpy announced(f.field, &KivInputWidget::MinNumChanged);
    f.field->setRange(20, 30);  // the control announces each bound twice
    QCOMPARE(announced.count(), 2);  // cleared, then set
    // Although MinNum passes through a cleared state on its way to 20, the typed signals come once
    // each and carry the final values 20 and 30. A listener hears nothing of the step in between.
    QCOMPARE(minimum.count(), 1);
    QCOMPARE(maximum.count(), 1);
    QCOMPARE(minimum.at(0).at(0).toDouble(), 20.0);
    QCOMPARE(maximum.at(0).at(0).toDouble(), 30.0);
    // The control's own setters notify as they announce.
    f.field->setProperty("MaxNum", 40);
    QCOMPARE(maximum.count(), 2);
    QCOMPARE(maximum.at(1).at(0).toDouble(), 40.0);
  }

  // --- date bounds ---------------------------------------------------------------------------

  void dateBoundsAreDates_data() {
    QTest::addColumn<int>("minVar");   // stored before the call
    QTest::addColumn<int>("maxVar");
    QTest::addColumn<QString>("minDate");  // MinDate stored after the codes ("" none)
    QTest::addColumn<QString>("call");     // range, min or max
    QTest::addColumn<QDate>("a");
    // Only a range call uses b; the rows for min and max pass an invalid QDate there as a filler.
    QTest::addColumn<QDate>("b");
    QTest::addColumn<QDate>("minimum");
    QTest::addColumn<QDate>("maximum");
    QTest::addColumn<int>("minVarAfter");
    QTest::addColumn<int>("maxVarAfter");
    const int none = KivInputWidget::vvNoVar;
    // With today at 20/02/1998, vvBOM reads as 01/02/1998 and vvEOM as 28/02/1998. The expected
    // dates of the rows with codes follow from these two.
    const int bom = KivInputWidget::vvBOM;
    const int eom = KivInputWidget::vvEOM;
    const QDate mar1(1998, 3, 1);
    const QDate mar5(1998, 3, 5);
    const QDate mar10(1998, 3, 10);
    const QDate feb1(1998, 2, 1);
    const QDate feb28(1998, 2, 28);
    QTest::newRow("an absolute range") << none << none << "" << "range" << mar1 << mar10 << mar1 << mar10 << none
                                       << none;
    QTest::newRow("an inverted range leaves both at the minimum")
        << none << none << "" << "range" << mar10 << mar1 << mar10 << mar10 << none << none;
    QTest::newRow("a range replaces relative codes") << bom << eom << "" << "range" << mar1 << mar10 << mar1 << mar10
                                                     << none << none;
    // An invalid QDate means no bound. The codes have to go too, or the getters would still return
    // 01/02 and 28/02.
    QTest::newRow("invalid dates clear both bounds") << bom << eom << "" << "range" << QDate() << QDate() << QDate()
                                                     << QDate() << none << none;
    QTest::newRow("a minimum keeps a relative maximum above it")
        << none << eom << "" << "min" << feb1 << QDate() << feb1 << feb28 << none << eom;
    // 10/03 lies after the 28/02 that vvEOM gives, so the code cannot stay: the maximum becomes
    // the fixed date 10/03 as well. In the row before, 01/02 is under 28/02 and the code is kept.
    QTest::newRow("a minimum beyond a relative maximum replaces it")
        << none << eom << "" << "min" << mar10 << QDate() << mar10 << mar10 << none << none;
    QTest::newRow("a maximum replaces the relative code of its own side")
        << bom << eom << "" << "max" << mar10 << QDate() << feb1 << mar10 << bom << none;
    QTest::newRow("a maximum below a relative minimum replaces it")
        << bom << none << "" << "max" << QDate(1998, 1, 15) << QDate() << QDate(1998, 1, 15) << QDate(1998, 1, 15)
        << none << none;
    // MaxDateVar vvEOM, then MinDate 10/03/1998 drags the stored MaxDate while
    // the getter stays 28/02/1998: a MinDate of 05/03/1998 now fails in the
    // control (the setters would pass it back and forth).
    QTest::newRow("a minimum between an inverted stored pair")
        << none << eom << "10/03/1998" << "min" << mar5 << QDate() << mar5 << mar5 << none << none;
  }

  void dateBoundsAreDates() {
    QFETCH(int, minVar);
    QFETCH(int, maxVar);
    QFETCH(QString, minDate);
    QFETCH(QString, call);
    QFETCH(QDate, a);
    QFETCH(QDate, b);
    QFETCH(QDate, minimum);
    QFETCH(QDate, maximum);
    QFETCH(int, minVarAfter);
    QFETCH(int, maxVarAfter);
    Form f(InputType::Date);
    // The codes go in before MinDate because the last row needs MinDate to arrive while MaxDateVar
    // is already vvEOM; that order produces its inverted pair. The check after it makes sure the
    // set-up reported no failure.
    f.field->setProperty("MinDateVar", minVar);
    f.field->setProperty("MaxDateVar", maxVar);
    if (!minDate.isEmpty()) f.field->setProperty("MinDate", minDate);
    QVERIFY2(f.failures->isEmpty(), qPrintable(Failures(*f.failures)));
    QSignalSpy minChanged(f.field, &KivInputWidget::minimumDateChanged);
    if (call == QLatin1String("range")) f.field->setDateRange(a, b);
    if (call == QLatin1String("min")) f.field->setMinimumDate(a);
    if (call == QLatin1String("max")) f.field->setMaximumDate(a);
    QVERIFY2(f.failures->isEmpty(), qPrintable(Failures(*f.failures)));
    QCOMPARE(f.field->minimumDate(), minimum);
    QCOMPARE(f.field->maximumDate(), maximum);
    QCOMPARE(f.field->property("minimumDate").toDate(), minimum);
    QCOMPARE(f.field->property("MinDateVar").toInt(), minVarAfter);
    QCOMPARE(f.field->property("MaxDateVar").toInt(), maxVarAfter);
    // A call may leave the minimum as it was, for instance a maximum set above it, so no signal is
    // fine. If one comes it must be the only one and carry the final date.
    QVERIFY(minChanged.count() <= 1);
    if (!minChanged.isEmpty()) QCOMPARE(minChanged.at(0).at(0).toDate(), minimum);
    // The check applies the same bounds.
    if (minimum.isValid()) {
      // The minimum is inclusive: with 01/03/1998, the entry 28/02/1998 is refused and 01/03/1998
      // passes. Rows without a minimum skip this, as the day before an invalid date is invalid too
      // and would just empty the field.
      f.field->setValue(minimum.addDays(-1));
      QVERIFY(!f.field->hasAcceptableInput());
      f.field->setValue(minimum);
      QVERIFY(f.field->hasAcceptableInput());
    }
  }

  // --- the entry as a typed value ---------------------------------------------------------------

  void valueIsTyped_data() {
    QTest::addColumn<InputType>("type");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("text") << InputType::Text << "hola" << QVariant(QStringLiteral("hola"));
    QTest::newRow("integer") << InputType::Integer << "42" << QVariant(42);
    QTest::newRow("integer: a negative number") << InputType::Integer << "-42" << QVariant(-42);
    QTest::newRow("real: the locale's decimal comma") << InputType::Real << "12,5" << QVariant(12.5);
    QTest::newRow("date: the digits complete to a date") << InputType::Date << "25121998"
                                                         << QVariant(QDate(1998, 12, 25));
    // Automation dates count from 30/12/1899, and a bare time has that day as its date part. The
    // field's type has to decide what the entry is, not its number.
    QTest::newRow("date: 30/12/1899 is a date, not a time") << InputType::Date << "30121899"
                                                            << QVariant(QDate(1899, 12, 30));
    QTest::newRow("time") << InputType::Time << "0930" << QVariant(QTime(9, 30));
    QTest::newRow("integer: empty is the invalid QVariant") << InputType::Integer << "" << QVariant();
    // 2512 fills only day and month of the mask; the value is then the invalid QVariant rather
    // than a date with a guessed year.
    QTest::newRow("date: an unfinished date is no value") << InputType::Date << "2512" << QVariant();
  }

  void valueIsTyped() {
    QFETCH(InputType, type);
    QFETCH(QString, keys);
    QFETCH(QVariant, value);
    Form f(type);
    QVERIFY(f.Focus());
    QTest::keyClicks(f.field, keys);
    const QVariant read = KivInputWidget::staticMetaObject.userProperty().read(f.field);
    // The types are compared on their own because QVariant's equality converts between numbers: an
    // int 42 equals a double 42.0, so the next line alone would let a wrong type through.
    QCOMPARE(read.metaType(), value.metaType());
    QCOMPARE(read, value);
    QCOMPARE(f.field->value(), value);
    QVERIFY2(f.failures->isEmpty(), qPrintable(Failures(*f.failures)));
  }

  void setValueWritesTheEntry_data() {
    QTest::addColumn<InputType>("type");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");
    const QDate christmas(2026, 12, 25);
    QTest::newRow("date from a QDate") << InputType::Date << QVariant(christmas) << "25/12/2026"
                                       << QVariant(christmas);
    QTest::newRow("date from an ISO text, as SQLite gives it")
        << InputType::Date << QVariant(QStringLiteral("2026-12-25")) << "25/12/2026" << QVariant(christmas);
    // The time of day, 10:00, is dropped: the value that comes back is the plain QDate.
    QTest::newRow("date from a QDateTime") << InputType::Date << QVariant(QDateTime(christmas, QTime(10, 0)))
                                           << "25/12/2026" << QVariant(christmas);
    QTest::newRow("integer from a 64-bit number, as SQLite gives it")
        << InputType::Integer << QVariant(qlonglong(42)) << "42" << QVariant(42);
    QTest::newRow("integer from a text") << InputType::Integer << QVariant(QStringLiteral("-7")) << "-7"
                                         << QVariant(-7);
    QTest::newRow("real: the locale's comma") << InputType::Real << QVariant(1234.5) << "1234,5" << QVariant(1234.5);
    QTest::newRow("time from a QTime") << InputType::Time << QVariant(QTime(9, 5)) << "09:05"
                                       << QVariant(QTime(9, 5));
    QTest::newRow("time from a text") << InputType::Time << QVariant(QStringLiteral("18:45")) << "18:45"
                                      << QVariant(QTime(18, 45));
    QTest::newRow("text") << InputType::Text << QVariant(QStringLiteral("Ana")) << "Ana" << QVariant("Ana");
    // This variant is null but has the type QDate, unlike the invalid QVariant of the next row.
    // Both mean empty, which a masked date shows as its placeholders and a number as an empty
    // text.
    QTest::newRow("a null SQL value empties the date") << InputType::Date << QVariant(QMetaType::fromType<QDate>())
                                                      << "__/__/____" << QVariant();
    QTest::newRow("the invalid QVariant empties the number") << InputType::Integer << QVariant() << "" << QVariant();
  }

  void setValueWritesTheEntry() {
    QFETCH(InputType, type);
    QFETCH(QVariant, given);
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    Form f(type);
    f.field->setValue(Sample(type));  // something to replace
    QSignalSpy changes(f.field, &KivInputWidget::changed);
    // Written through the meta-property, the way a data mapper does it. The spy on changed starts
    // after the sample value is in, so it counts this write alone.
    QVERIFY(KivInputWidget::staticMetaObject.userProperty().write(f.field, given));
    QVERIFY2(f.failures->isEmpty(), qPrintable(Failures(*f.failures)));
    QCOMPARE(f.field->property("Text").toString(), text);
    QCOMPARE(f.field->value(), value);
    QCOMPARE(changes.count(), 0);  // written as the control writes, not typed
  }

  void setValueRefusesWhatTheTypeCannotTake_data() {
    QTest::addColumn<InputType>("type");
    QTest::addColumn<QVariant>("given");
    QTest::newRow("a date from a word") << InputType::Date << QVariant(QStringLiteral("mañana"));
    QTest::newRow("a date from a number") << InputType::Date << QVariant(45000);
    QTest::newRow("an integer from a date") << InputType::Integer << QVariant(QDate(2026, 1, 1));
    // QVariant itself would convert true to 1.0, so the refusal has to come from the field looking
    // at the type it was given.
    QTest::newRow("a real from a boolean") << InputType::Real << QVariant(true);
    QTest::newRow("a time from an hour the day has not") << InputType::Time << QVariant(QStringLiteral("25:00"));
  }

  void setValueRefusesWhatTheTypeCannotTake() {
    QFETCH(InputType, type);
    QFETCH(QVariant, given);
    Form f(type);
    f.field->setValue(Sample(type));
    const QString before = f.field->property("Text").toString();
    // Without an entry to begin with, the last comparison would also pass for a field that a
    // refused value had emptied.
    QVERIFY(!before.isEmpty());
    f.field->setValue(given);
    // A refused value shows in two ways: one failureReported with "Type mismatch" in its text, and
    // an entry that is still the sample.
    QCOMPARE(f.failures->count(), 1);
    QVERIFY2(Failures(*f.failures).contains(QLatin1String("Type mismatch")), qPrintable(Failures(*f.failures)));
    QCOMPARE(f.field->property("Text").toString(), before);
  }

  // --- signals ---------------------------------------------------------------------------------------

  void inputRejectedForEachRefusedKey_data() {
    QTest::addColumn<InputType>("type");
    QTest::addColumn<bool>("design");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("rejected");
    QTest::addColumn<int>("heard");  // KeyPress events the host got
    QTest::addColumn<QString>("text");
    // A number field drops the letter before the host hears of it, so 1a2 gives two KeyPress
    // events and one rejection. The mask and MaxLength refuse later: in the date row 1x2 the host
    // hears all three keys, and the x is rejected after that.
    QTest::newRow("integer: a letter") << InputType::Integer << false << "1a2" << 1 << 2 << "12";
    QTest::newRow("integer: every letter") << InputType::Integer << false << "xyz" << 3 << 0 << "";
    QTest::newRow("date: a letter among digits, refused by the mask") << InputType::Date << false << "1x2" << 1
                                                                     << 3 << "12/__/____";
    QTest::newRow("date: a digit after the last position") << InputType::Date << false << "251219981" << 1 << 9
                                                          << "25/12/1998";
    QTest::newRow("text: past MaxLength 64") << InputType::Text << false << QString(65, QLatin1Char('a')) << 1
                                             << 65 << QString(64, QLatin1Char('a'));
    QTest::newRow("text takes everything") << InputType::Text << false << "a1-" << 0 << 3 << "a1-";
    // In design mode the letter stays in an Integer field and the host hears both keys, so there
    // is nothing to reject.
    QTest::newRow("at design time nothing is filtered") << InputType::Integer << true << "1a" << 0 << 2 << "1a";
  }

  void inputRejectedForEachRefusedKey() {
    QFETCH(InputType, type);
    QFETCH(bool, design);
    QFETCH(QString, keys);
    QFETCH(int, rejected);
    QFETCH(int, heard);
    QFETCH(QString, text);
    Form f(type);
    f.field->setDesignMode(design);
    QVERIFY(f.Focus());
    QSignalSpy spy(f.field, &KivInputWidget::inputRejected);
    QSignalSpy keyPresses(f.field, &KivInputWidget::keyPress);
    QTest::keyClicks(f.field, keys);
    QCOMPARE(spy.count(), rejected);
    QCOMPARE(keyPresses.count(), heard);
    QCOMPARE(f.field->property("Text").toString(), text);
  }

  void aKeyTheHostCancelsIsNoRejection() {
    Form f(InputType::Integer);
    QVERIFY(f.Focus());
    // The handler changes the arguments it gets by pointer, and a direct connection runs it before
    // the field goes on with the key. Setting keyAscii to 0 cancels the key, so the entry stays
    // empty, but inputRejected is kept for refusals by the field itself.
    connect(f.field, &KivInputWidget::keyPress, f.field, [](kiv::qt::KeyPressArgs* k) { k->keyAscii = 0; });
    QSignalSpy spy(f.field, &KivInputWidget::inputRejected);
    QTest::keyClicks(f.field, QStringLiteral("12"));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(f.field->property("Text").toString(), QString());
  }

  void acceptableInputChangesAsTheUserTypes_data() {
    QTest::addColumn<QString>("keys");  // typed into 1..100, empty not allowed
    QTest::addColumn<QList<bool>>("told");  // empty at first: not acceptable
    QTest::addColumn<QString>("text");
    QTest::newRow("into range") << "5" << QList<bool>{true} << "5";
    // 1 is in the range and gives true, 15 still is and gives nothing, 150 is over 100 and gives
    // false. The signal follows changes of the answer, not keys.
    QTest::newRow("into range and beyond it") << "150" << QList<bool>{true, false} << "150";
    QTest::newRow("0 and 00 are below 1, 007 is 7 and stays as typed") << "007" << QList<bool>{true} << "007";
    QTest::newRow("beyond, and back with Backspace") << "150\b" << QList<bool>{true, false, true} << "15";
    QTest::newRow("refused keys change nothing") << "abc" << QList<bool>{} << "";
  }

  void acceptableInputChangesAsTheUserTypes() {
    QFETCH(QString, keys);
    QFETCH(QList<bool>, told);
    QFETCH(QString, text);
    Form f(InputType::Integer);
    f.field->setRange(1, 100);
    f.field->setProperty("AllowMsgBox", false);
    // With empty not allowed, the field starts out as not acceptable, so the first digit in range
    // is a real change to true.
    f.field->setProperty("AllowEmpty", false);
    QVERIFY(f.Focus());
    QList<bool> heard;
    QList<bool> decided;
    // Asking hasAcceptableInput() inside the handler shows that the field is already up to date
    // when it sends the signal, so a slot may query it instead of using the argument.
    connect(f.field, &KivInputWidget::acceptableInputChanged, this, [&](bool acceptable) {
      heard << acceptable;
      decided << f.field->hasAcceptableInput();
    });
    QSignalSpy errors(f.field, &KivInputWidget::error);
    // The keys go in one at a time because Backspace has to be sent as a key of its own; in the
    // data it is written as \b.
    for (const QChar c : keys) {
      if (c == QLatin1Char('\b')) {
        QTest::keyClick(f.field, Qt::Key_Backspace);
      } else {
        QTest::keyClicks(f.field, QString(c));
      }
    }
    QCOMPARE(heard, told);
    QCOMPARE(decided, told);  // the same decision as hasAcceptableInput()
    QCOMPARE(errors.count(), 0);  // no check ran
    QVERIFY(kivtest::OpenMessageBox() == nullptr);
    QCOMPARE(f.field->property("Text").toString(), text);
  }

  void acceptableInputChangesWithTheSettings() {
    Form f(InputType::Integer);
    f.field->setRange(1, 100);
    // 150 is over 100, so the field is not acceptable before the spy starts. The entry then stays
    // as it is while the limits move: 200 lets it pass, 120 refuses it again.
    f.field->setValue(150);
    QSignalSpy spy(f.field, &KivInputWidget::acceptableInputChanged);
    f.field->setRange(1, 200);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    f.field->setProperty("MaxNum", 120);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
    f.field->setProperty("MaxNum", 110);  // still refused: nothing to tell
    QCOMPARE(spy.count(), 2);
  }

  void valueChangedOnlyWhenTheValueChanges() {
    Form f(InputType::Integer);
    QVERIFY(f.Focus());
    QSignalSpy spy(f.field, &KivInputWidget::valueChanged);
    // The refused x leaves the value at 1, so three keys give two signals, 1 and then 12.
    QTest::keyClicks(f.field, QStringLiteral("1x2"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0), QVariant(1));
    QCOMPARE(spy.at(1).at(0), QVariant(12));
    f.field->setValue(12);  // the same value
    QCOMPARE(spy.count(), 2);
    // Emptying is a change of value too, and the signal carries the invalid QVariant, the same as
    // value() gives for an empty number.
    f.field->setValue(QVariant());
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(2).at(0), QVariant());
  }

  void editingFinishedOnlyAfterAnEntryPassed_data() {
    QTest::addColumn<bool>("msgBox");
    QTest::addColumn<QString>("keys");  // into 1..100
    QTest::addColumn<int>("finished");
    QTest::addColumn<int>("errors");
    QTest::newRow("an accepted entry") << false << "50" << 1 << 0;
    QTest::newRow("refused in event mode: the Error event, no finish") << false << "500" << 0 << 1;
    // With AllowMsgBox on, the box takes the place of the Error event, so both counts stay 0 even
    // though the entry was refused.
    QTest::newRow("refused with a message box") << true << "500" << 0 << 0;
    QTest::newRow("empty, not allowed: refused without an event") << false << "" << 0 << 0;
  }

  void editingFinishedOnlyAfterAnEntryPassed() {
    QFETCH(bool, msgBox);
    QFETCH(QString, keys);
    QFETCH(int, finished);
    QFETCH(int, errors);
    Form f(InputType::Integer);
    f.field->setRange(1, 100);
    f.field->setProperty("AllowMsgBox", msgBox);
    f.field->setProperty("AllowEmpty", false);
    QVERIFY(f.Focus());
    QTest::keyClicks(f.field, keys);
    // Both spies start after the typing, so they count only what leaving the field causes.
    QSignalSpy finishedSpy(f.field, &KivInputWidget::editingFinished);
    QSignalSpy errorSpy(f.field, &KivInputWidget::error);
    bool answered = false;
    if (msgBox) {
      // The answer is arranged before Leave(), since leaving is what opens the box. The handler
      // writes to a local by reference, and the wait below keeps the test from going on until it
      // has run.
      kivtest::WhenMessageBoxOpens([&](QMessageBox* box) {
        answered = true;
        box->accept();
      });
    }
    f.Leave();
    // Keeps handling events for up to two seconds until the box has been answered. Rows without a
    // box expect false and pass at once.
    QTRY_COMPARE_WITH_TIMEOUT(answered, msgBox, 2000);
    kivtest::Settle();
    QCOMPARE(finishedSpy.count(), finished);
    QCOMPARE(errorSpy.count(), errors);
    // An entry refused by the range is an ordinary outcome and not a failure, so failureReported
    // stays silent in all four rows.
    QVERIFY2(f.failures->isEmpty(), qPrintable(Failures(*f.failures)));
  }
};

// Creates the QApplication that widgets need and runs the slots. The class has Q_OBJECT inside a
// .cpp, so its generated moc code must be included after it or the program does not link.
QTEST_MAIN(TypedApiTest)
#include "TypedApiTest.moc"
