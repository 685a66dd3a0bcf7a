// Typed access for host programs: Value gives the entry as the check reads
// it, IsAcceptable says what the check would decide, and AcceptedValue gives
// both at once, without any of the check's effects. Today is 20/02/1998.

#include <gtest/gtest.h>

#include <ostream>

#include <kivinput/platform/oleaut/CivilDate.h>
#include "tests/control/FieldFixture.h"

namespace kiv::testing {
namespace {

// A field on a form of its own, with a button after it, sharing the test's
// locale and clock. The logs start empty after the setup.
struct Field {
  explicit Field(const Platform& platform)
      : slot(form.AddEdit(u"txtCampo")), next(form.AddButton(u"cmdSiguiente")),
        control(slot.Box(), slot.Site(), platform) {
    control.UserControl_InitProperties();
  }
  // Configures the field, shows `shown` in the box as the user typed it, and
  // gives it the focus with part of the text selected.
  void Prepare(const std::function<void(KivInput&)>& setup, bool msgBox, const Text& shown) {
    setup(control);
    control.PutAllowMsgBox(msgBox);
    slot.Box().PutText(shown);
    form.Focus(slot);
    slot.Box().PutSelStart(1);
    slot.Box().PutSelLength(2);
    slot.ClearLogs();
    form.ClearFocusLog();
  }

  FormRuntime form;
  HeadlessEditSlot& slot;
  HeadlessButton& next;
  KivInput control;
};

// All that the check could leave behind.
struct Trace {
  Text text;
  std::int32_t selStart;
  std::int32_t selLength;
  std::vector<Text> slots;
  Names notifications;
  Events events;
  std::vector<MessageBoxCall> messageBoxes;
  std::vector<FocusEvent> focus;
  const HeadlessControl* active;
  friend bool operator==(const Trace&, const Trace&) = default;
};

Trace TraceOf(Field& f) {
  Trace t{f.slot.Box().GetText(), f.slot.Box().GetSelStart(), f.slot.Box().GetSelLength(), {},
          f.slot.Notifications(), f.slot.Events(), f.slot.MessageBoxes(), f.form.FocusLog(), f.form.Active()};
  for (int code = 1; code <= 8; ++code) t.slots.push_back(f.control.ErrorMessage(code));
  return t;
}

class TypedAccess : public ::testing::Test {
 protected:
  FixedLocaleProvider locale{Spain()};
  FixedClock clock{oleaut::DateSerial(1998, 2, 20)};
  Platform platform{&locale, &clock};
};

// --- setups --------------------------------------------------------------------

KivInput& Numbers(KivInput& f, eTypeInput type, const Variant& min, const Variant& max) {
  f.PutTypeInput(type);
  f.PutMaxNum(NoValue());
  f.PutMinNum(min);
  f.PutMaxNum(max);
  return f;
}
KivInput& Dates(KivInput& f, const Variant& min, const Variant& max) {
  f.PutTypeInput(ccDate);
  f.PutMinDate(min);
  f.PutMaxDate(max);
  return f;
}

Variant Day(int d, int m, int y) { return Variant::Date(oleaut::DateSerial(y, m, d)); }
Variant Clock(int h, int m) { return Variant::Date(oleaut::JoinSerial(0, h * 3600 + m * 60)); }
Variant Str(const char16_t* s) { return Variant::String(Text(s)); }

struct Entry {
  const char* why;
  const RegionalSettings& (*locale)();
  std::function<void(KivInput&)> setup;
  Text shown;       // the box's text
  Variant value;    // Value()
  bool acceptable;  // IsAcceptable()
};

void PrintTo(const Entry& e, std::ostream* os) { *os << e.why; }

const auto kText = [](KivInput&) {};
const auto kInteger1To10 = [](KivInput& f) { Numbers(f, ccInteger, Int(1), Int(10)); };
const auto kIntegerFree = [](KivInput& f) { Numbers(f, ccInteger, NoValue(), NoValue()); };
const auto kIntegerDefaults = [](KivInput& f) { f.PutTypeInput(ccInteger); };
const auto kReal0To2_5 = [](KivInput& f) { Numbers(f, ccReal, Int(0), Dbl(2.5)); };
const auto kDate = [](KivInput& f) { f.PutTypeInput(ccDate); };
const auto kDateFromFirstOfMonth = [](KivInput& f) {
  f.PutTypeInput(ccDate);
  f.PutMinDateVar(vvBOM);  // 01/02/1998
};
const auto kTime = [](KivInput& f) { f.PutTypeInput(ccTime); };

const Entry kEntries[] = {
    // Free text, and the empty entry of every kind.
    {"text is the box's text", Spain, kText, u"abc", Str(u"abc"), true},
    {"a type outside the enumeration is text", Spain,
     [](KivInput& f) { f.PutTypeInput(static_cast<eTypeInput>(9)); }, u"-x-", Str(u"-x-"), true},
    {"empty with AllowEmpty on", Spain, kText, u"", Variant(), true},
    {"empty with AllowEmpty off", Spain, [](KivInput& f) { f.PutAllowEmpty(false); }, u"", Variant(), false},
    {"an empty date layout with AllowEmpty off", Spain,
     [](KivInput& f) {
       f.PutTypeInput(ccDate);
       f.PutAllowEmpty(false);
     },
     u"__/__/____", Variant(), false},
    {"an empty date layout with AllowEmpty on", Spain, kDate, u"__/__/____", Variant(), true},

    // Integers: bounds, and the Integer range.
    {"integer with leading zeros inside the bounds", Spain, kInteger1To10, u"007", Int(7), true},
    {"integer equal to MaxNum", Spain, kInteger1To10, u"10", Int(10), true},
    {"integer above MaxNum still has its value", Spain, kInteger1To10, u"11", Int(11), false},
    {"integer below MinNum", Spain, kInteger1To10, u"0", Int(0), false},
    {"no number with a maximum", Spain, kInteger1To10, u"-", Variant(), false},
    {"32767, the top of the Integer range, under the clamped default bound", Spain, kIntegerDefaults, u"32767",
     Int(32767), true},
    {"40000 is beyond the Integer range: no value, refused", Spain, kIntegerDefaults, u"40000", Variant(), false},
    {"-32768, the bottom of the range, with no bounds", Spain, kIntegerFree, u"-32768", Int(-32768), true},
    {"-32769 with no bounds: accepted, but no Integer", Spain, kIntegerFree, u"-32769", Variant(), true},
    {"a fractional text reads rounded, halves to even (es)", Spain, kIntegerFree, u"2,5", Int(2), true},
    {"a fractional text reads rounded, halves to even (en)", UnitedStates, kIntegerFree, u"3.5", Int(4), true},

    // Reals, under the locale's separator.
    {"real equal to its upper bound (es)", Spain, kReal0To2_5, u"2,50", Dbl(2.5), true},
    {"real above its upper bound (es)", Spain, kReal0To2_5, u"2,51", Dbl(2.51), false},
    {"real equal to its upper bound (en)", UnitedStates, kReal0To2_5, u"2.5", Dbl(2.5), true},
    {"real below the default lower bound 0", Spain, [](KivInput& f) { f.PutTypeInput(ccReal); }, u"-1", Dbl(-1),
     false},
    {"real with no bounds, not a number", Spain, [](KivInput& f) { Numbers(f, ccReal, NoValue(), NoValue()); },
     u"-", Variant(), true},

    // Dates: completion, validity, absolute and relative bounds.
    {"a two-digit year completes (es: day/month)", Spain, kDate, u"12/05/98__", Day(12, 5, 1998), true},
    {"the same digits under en: the locale reads month/day", UnitedStates, kDate, u"05/12/98__", Day(12, 5, 1998),
     true},
    {"a day April does not have", Spain, kDate, u"31/04/98__", Variant(), false},
    {"too few digits", Spain, kDate, u"12/0_/____", Variant(), false},
    {"five digits complete to a one-digit day that the mask cannot show", Spain, kDate, u"10/59/8___", Variant(),
     false},
    {"the relative lower bound itself, 01/02/1998", Spain, kDateFromFirstOfMonth, u"01/02/98__", Day(1, 2, 1998),
     true},
    {"the day before the relative lower bound keeps its value", Spain, kDateFromFirstOfMonth, u"31/01/98__",
     Day(31, 1, 1998), false},
    {"after an absolute MaxDate (en)", UnitedStates, [](KivInput& f) { Dates(f, NoValue(), Variant(u"03/10/1998")); },
     u"03/11/1998", Day(11, 3, 1998), false},
    {"a completion a host mask's literals refuse: the box shows its empty layout", Spain,
     [](KivInput& f) {
       f.PutTypeInput(ccDate);
       f.PutMask(u"##-##-####");
     },
     u"12-05-98__", Variant(), false},
    {"inside both absolute dates", Spain, [](KivInput& f) { Dates(f, Variant(u"01/03/1998"), Variant(u"10/03/1998")); },
     u"05/03/1998", Day(5, 3, 1998), true},

    // Times.
    {"23:59, the last minute of the day", Spain, kTime, u"23:59", Clock(23, 59), true},
    {"00:00 (en)", UnitedStates, kTime, u"00:00", Clock(0, 0), true},
    {"hour 24", Spain, kTime, u"24:00", Variant(), false},
    {"minute 60", Spain, kTime, u"12:60", Variant(), false},
    {"fewer than four digits", Spain, kTime, u"12:3_", Variant(), false},
    {"a time without a colon under a host mask", Spain,
     [](KivInput& f) {
       f.PutTypeInput(ccTime);
       f.PutMask(u"####");
     },
     u"1234", Variant(), false},
};

class Entries : public TypedAccess, public ::testing::WithParamInterface<Entry> {};

TEST_P(Entries, ValueAndAcceptabilityInBothReportingModes) {
  const Entry& e = GetParam();
  locale.Set(e.locale());
  for (const bool msgBox : {true, false}) {
    Field f(platform);
    f.Prepare(e.setup, msgBox, e.shown);
    EXPECT_EQ(f.control.Value(), e.value) << (msgBox ? "message box mode" : "event mode");
    EXPECT_EQ(f.control.IsAcceptable(), e.acceptable) << (msgBox ? "message box mode" : "event mode");
    // Both at once: the value exactly where the entry is acceptable.
    EXPECT_EQ(f.control.AcceptedValue(), e.acceptable ? std::optional<Variant>(e.value) : std::nullopt)
        << (msgBox ? "message box mode" : "event mode");
  }
}

// IsAcceptable first on one field, then ValidateText on a fresh one set up
// the same way: accepted exactly when ValidateText returns true and reports
// no code. IsAcceptable (and Value) leave every trace as it was.
TEST_P(Entries, IsAcceptableAgreesWithTheCheckAndLeavesNoTrace) {
  const Entry& e = GetParam();
  locale.Set(e.locale());
  for (const bool msgBox : {true, false}) {
    Field quiet(platform);
    quiet.Prepare(e.setup, msgBox, e.shown);
    const Trace before = TraceOf(quiet);
    const bool acceptable = quiet.control.IsAcceptable();
    (void)quiet.control.Value();
    (void)quiet.control.AcceptedValue();
    EXPECT_EQ(TraceOf(quiet), before) << (msgBox ? "message box mode" : "event mode");

    Field checked(platform);
    checked.Prepare(e.setup, msgBox, e.shown);
    Text sMsg;
    const bool result = checked.control.ValidateText(sMsg);
    bool reported = sMsg != u"";
    for (const RaisedEvent& ev : checked.slot.Events()) reported = reported || ev.event == HostEvent::Error;
    EXPECT_EQ(acceptable, result && !reported) << (msgBox ? "message box mode" : "event mode");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Entries, ::testing::ValuesIn(kEntries));

// --- single behaviours ---------------------------------------------------------

TEST_F(TypedAccess, ARefusalInEventModeIsNotAcceptableThoughTheCheckReturnsTrue) {
  Field f(platform);
  f.Prepare(kInteger1To10, false, u"11");
  EXPECT_FALSE(f.control.IsAcceptable());
  Text sMsg;
  EXPECT_TRUE(f.control.ValidateText(sMsg));
  EXPECT_EQ(f.slot.Events(), (Events{RaisedEvent::Error(u"3", u"Rango  1... 10")}));
}

TEST_F(TypedAccess, TodayAndTheLocaleAreReadAtEachCall) {
  Field f(platform);
  f.Prepare(
      [](KivInput& c) {
        c.PutTypeInput(ccDate);
        c.PutMaxDateVar(vvDate_Menos1);  // not after yesterday
      },
      true, u"20/02/1998");
  EXPECT_FALSE(f.control.IsAcceptable());
  clock.Set(oleaut::DateSerial(1998, 2, 21));
  EXPECT_TRUE(f.control.IsAcceptable());

  EXPECT_EQ(f.control.Value(), Day(20, 2, 1998));
  locale.Set(UnitedStates());
  EXPECT_EQ(f.control.Value(), Variant()) << "no 20th month";
  EXPECT_FALSE(f.control.IsAcceptable());
}

// One number field checked again and again while its bounds, its type and the
// locale change: each check gives what reading the bounds afresh gives.
TEST_F(TypedAccess, NumberBoundsAreReadAgainWhenTheyTheTypeOrTheLocaleChange) {
  Field f(platform);
  locale.Set(Spain());
  f.Prepare(
      [](KivInput& c) {
        c.PutTypeInput(ccReal);
        c.PutMinNum(Variant(u"1,5"));
        c.PutMaxNum(Variant(u"10"));
      },
      true, u"1");
  struct Step {
    const char* why;
    std::function<void()> change;
    Text shown;
    Variant accepted;  // Empty: refused
  };
  const Step steps[] = {
      {"below the lower bound 1,5", [] {}, u"1", Variant()},
      {"inside 1,5 to 10", [] {}, u"2", Dbl(2)},
      {"the upper bound lowered to 1,8", [&] { f.control.PutMaxNum(Variant(u"1,8")); }, u"2", Variant()},
      {"under en_US \"1,5\" and \"1,8\" are no numbers: no bounds", [&] { locale.Set(UnitedStates()); }, u"2", Dbl(2)},
      {"back in Spain the bounds hold again", [&] { locale.Set(Spain()); }, u"2", Variant()},
      {"an Integer field reads 1,5 and 1,8 rounded, both 2", [&] { f.control.PutTypeInput(ccInteger); }, u"2", Int(2)},
  };
  for (const Step& s : steps) {
    s.change();
    f.slot.Box().PutText(s.shown);
    const std::optional<Variant> got = f.control.AcceptedValue();
    EXPECT_EQ(got.has_value(), !s.accepted.IsEmpty()) << s.why;
    if (got && !s.accepted.IsEmpty()) {
      EXPECT_EQ(*got, s.accepted) << s.why;
    }
    EXPECT_EQ(f.control.IsAcceptable(), !s.accepted.IsEmpty()) << s.why;
  }
}

TEST_F(TypedAccess, TheValueIsTheOneTheCheckLeavesInTheBox) {
  // After the check the text is in its rewritten form; the value is the same.
  struct Row {
    const char* why;
    std::function<void(KivInput&)> setup;
    Text shown;
  };
  const Row rows[] = {
      {"integer in plain form", kInteger1To10, u"007"},
      {"completed date", kDate, u"12/05/98__"},
  };
  for (const Row& r : rows) {
    Field f(platform);
    f.Prepare(r.setup, true, r.shown);
    const Variant before = f.control.Value();
    Text sMsg;
    ASSERT_TRUE(f.control.ValidateText(sMsg)) << r.why;
    EXPECT_NE(f.control.GetText(), r.shown) << r.why << ": rewritten";
    EXPECT_EQ(f.control.Value(), before) << r.why;
    EXPECT_TRUE(f.control.IsAcceptable()) << r.why;
  }
}

TEST_F(RefusingFieldTest, ABoxThatCannotBeReadFailsTypedAccessAsAPlatformError) {
  field.PutTypeInput(ccInteger);
  box.refuseClipText = true;
  ExpectFailure([&] { (void)field.IsAcceptable(); }, ErrorCode::AutomationError, "IsAcceptable");
  ExpectFailure([&] { (void)field.Value(); }, ErrorCode::AutomationError, "Value");
  ExpectFailure([&] { (void)field.AcceptedValue(); }, ErrorCode::AutomationError, "AcceptedValue");
}

}  // namespace
}  // namespace kiv::testing
