// The check of a finished entry: the empty entry, numeric ranges with the
// integer rewrite, dates and times, the two ways of reporting a refusal, and
// the mended cases where the check would otherwise fail without a result.

#include <gtest/gtest.h>

#include <ostream>

#include "tests/control/FieldFixture.h"

namespace kiv::testing {
namespace {

const Text kUntouched = u"<sMsg as the caller left it>";

class Validation : public FieldTest {
 protected:
  // Shows `shown` in the box as typed by the user (outside the protocol).
  void Enter(const Text& shown) {
    box.PutText(shown);
    slot.ClearLogs();
  }
  bool Check(Text& sMsg) { return field.ValidateText(sMsg); }
};

// --- refusals, codes 1 to 8, in both reporting modes -------------------------

struct Refusal {
  const char* why;
  std::function<void(KivInput&)> setup;
  Text shown;  // the box's text before the check
  int code;
  Text message;
  Text after;  // the box's text after the check
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.why; }

// A number field with exactly these bounds (the upper one is cleared first,
// so that the lower one drags nothing).
KivInput& Numbers(KivInput& f, eTypeInput type, const Variant& min, const Variant& max) {
  f.PutTypeInput(type);
  f.PutMaxNum(Variant(Text()));
  f.PutMinNum(min);
  f.PutMaxNum(max);
  return f;
}
KivInput& Integer(KivInput& f, const Variant& min, const Variant& max) { return Numbers(f, ccInteger, min, max); }
KivInput& Real(KivInput& f, const Variant& min, const Variant& max) { return Numbers(f, ccReal, min, max); }
KivInput& Dates(KivInput& f, const Variant& min, const Variant& max) {
  f.PutTypeInput(ccDate);
  f.PutMinDate(min);
  f.PutMaxDate(max);
  return f;
}

const Refusal kRefusals[] = {
    {"1, integer: no blank of its own before the bound", [](KivInput& f) { Integer(f, NoValue(), Int(100)); },
     u"0150", 1, u"El numero debe ser igual o menor que 100", u"150"},
    {"1, real: a blank of its own, and the text stays", [](KivInput& f) { Real(f, NoValue(), Int(100)); }, u"0150",
     1, u"El numero debe ser igual o menor que  100", u"0150"},
    {"1, a bound of 0 is set", [](KivInput& f) { Integer(f, NoValue(), Int(0)); }, u"1", 1,
     u"El numero debe ser igual o menor que 0", u"1"},
    {"1, no number with a maximum", [](KivInput& f) { Integer(f, NoValue(), Int(100)); }, u"-", 1,
     u"El numero debe ser igual o menor que 100", u""},
    {"3, integer beyond 32767 with the creation defaults: the bound is clamped",
     [](KivInput& f) { f.PutTypeInput(ccInteger); }, u"040000", 3, u"Rango  0... 32767", u"40000"},
    {"2, integer, no number with only a minimum: refused and not wiped",
     [](KivInput& f) { Integer(f, Int(5), NoValue()); }, u"-", 2, u"El numero debe ser igual o mayor que  5", u"-"},
    {"2, real, no number with only a minimum", [](KivInput& f) { Real(f, Int(5), NoValue()); }, u"-", 2,
     u"El numero debe ser igual o mayor que  5", u"-"},
    {"2, integer", [](KivInput& f) { Integer(f, Int(5), NoValue()); }, u"3", 2,
     u"El numero debe ser igual o mayor que  5", u"3"},
    {"2, a negative bound has no blank", [](KivInput& f) { Integer(f, Int(-5), NoValue()); }, u"-07", 2,
     u"El numero debe ser igual o mayor que -5", u"-7"},
    {"3, integer", [](KivInput& f) { Integer(f, Int(1), Int(10)); }, u"11", 3, u"Rango  1... 10", u"11"},
    {"3, below the lower bound", [](KivInput& f) { Integer(f, Int(1), Int(10)); }, u"0", 3, u"Rango  1... 10",
     u"0"},
    {"3, real with the creation defaults", [](KivInput& f) { f.PutTypeInput(ccReal); }, u"-1", 3,
     u"Rango  0... 2147483647", u"-1"},
    {"3, real bounds with decimals use a point", [](KivInput& f) { Real(f, Variant(u"-1,5"), Variant(u"2,5")); },
     u"3", 3, u"Rango -1.5... 2.5", u"3"},
    {"3, no number with both bounds", [](KivInput& f) { Real(f, Int(1), Int(10)); }, u"-", 3, u"Rango  1... 10",
     u"-"},
    {"1, real: a million is written in digits, not as 1e+06", [](KivInput& f) { Real(f, NoValue(), Dbl(1000000)); },
     u"2000000", 1, u"El numero debe ser igual o menor que  1000000", u"2000000"},
    {"4, before MinDate", [](KivInput& f) { Dates(f, Variant(u"10/03/1998"), NoValue()); }, u"01/03/98__", 4,
     u"La fecha debe ser igual o mayor que 10/03/1998", u"01/03/1998"},
    {"5, after MaxDate, capital F", [](KivInput& f) { Dates(f, NoValue(), Variant(u"10/03/1998")); },
     u"11/03/98__", 5, u"La Fecha debe ser igual o menor que 10/03/1998", u"11/03/1998"},
    {"6, outside both dates",
     [](KivInput& f) { Dates(f, Variant(u"01/03/1998"), Variant::Date(oleaut::DateSerial(1998, 3, 10))); },
     u"20/02/1998", 6, u"Rango: 01/03/1998 ... 10/03/1998", u"20/02/1998"},
    {"6, above the upper date", [](KivInput& f) { Dates(f, Variant(u"01/03/1998"), Variant(u"10/03/1998")); },
     u"11/03/1998", 6, u"Rango: 01/03/1998 ... 10/03/1998", u"11/03/1998"},
    {"4, relative lower bound, first of this month (20/02/1998)",
     [](KivInput& f) {
       f.PutTypeInput(ccDate);
       f.PutMinDateVar(vvBOM);
     },
     u"31/01/98__", 4, u"La fecha debe ser igual o mayor que 01/02/1998", u"31/01/1998"},
    {"7, a day the month does not have: the box keeps the completion", [](KivInput& f) { f.PutTypeInput(ccDate); },
     u"31/04/98__", 7, u"La fecha no es v\u00e1lida", u"__/__/____"},
    {"7, too few digits", [](KivInput& f) { f.PutTypeInput(ccDate); }, u"12/0_/____", 7,
     u"La fecha no es v\u00e1lida", u"__/__/____"},
    {"7, five characters that end in no year: the box keeps them",
     [](KivInput& f) {
       f.PutTypeInput(ccDate);
       f.PutMask(u"&&&&&&");
     },
     u"1205ab", 7, u"La fecha no es v\u00e1lida", u"1205ab"},
    {"8, a time text without a colon (a host mask)",
     [](KivInput& f) {
       f.PutTypeInput(ccTime);
       f.PutMask(u"####");
     },
     u"1234", 8, u"La hora no es v\u00e1lida", u"1234"},
    {"8, hour 24", [](KivInput& f) { f.PutTypeInput(ccTime); }, u"24:00", 8, u"La hora no es v\u00e1lida", u"24:00"},
    {"8, minute 60", [](KivInput& f) { f.PutTypeInput(ccTime); }, u"12:60", 8, u"La hora no es v\u00e1lida",
     u"12:60"},
    {"8, fewer than four digits", [](KivInput& f) { f.PutTypeInput(ccTime); }, u"12:3_", 8,
     u"La hora no es v\u00e1lida", u"12:3_"},
};

class Refusals : public Validation, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, WithMessageBoxesTheResultIsFalseWithTheMessage) {
  const Refusal& r = GetParam();
  Configure(r.setup);
  Enter(r.shown);
  Text sMsg = kUntouched;
  EXPECT_FALSE(Check(sMsg));
  EXPECT_EQ(sMsg, r.message);
  EXPECT_EQ(field.ErrorMessage(r.code), r.message);
  EXPECT_EQ(box.GetText(), r.after);
  EXPECT_EQ(slot.Events(), Events{});
}

TEST_P(Refusals, WithoutMessageBoxesTheHostReceivesError) {
  const Refusal& r = GetParam();
  Configure([&](KivInput& f) {
    r.setup(f);
    f.PutAllowMsgBox(false);
  });
  Enter(r.shown);
  Text sMsg = kUntouched;
  Text textDuringEvent;
  slot.onError = [&](Text&, Text&) { textDuringEvent = box.GetText(); };
  // Codes 1 to 7 return true in event mode; the time check has already set
  // its result to false.
  EXPECT_EQ(Check(sMsg), r.code != 8);
  EXPECT_EQ(sMsg, kUntouched);
  EXPECT_EQ(field.ErrorMessage(r.code), r.message);
  EXPECT_EQ(slot.Events(), Events{RaisedEvent::Error(Text(1, static_cast<char16_t>(u'0' + r.code)), r.message)});
  EXPECT_EQ(box.GetText(), r.after);
  // An integer is rewritten only after the event; a date is completed before.
  if (field.GetTypeInput() == ccInteger) {
    EXPECT_EQ(textDuringEvent, r.shown);
  }
  if (field.GetTypeInput() == ccDate) {
    EXPECT_EQ(textDuringEvent, r.after);
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, Refusals, ::testing::ValuesIn(kRefusals));

// --- accepted entries --------------------------------------------------------

struct Acceptance {
  const char* why;
  std::function<void(KivInput&)> setup;
  Text shown;
  Text after;
};

void PrintTo(const Acceptance& a, std::ostream* os) { *os << a.why; }

const Acceptance kAcceptances[] = {
    {"free text", [](KivInput&) {}, u"abc", u"abc"},
    {"a type outside the enumeration is free text", [](KivInput& f) { f.PutTypeInput(static_cast<eTypeInput>(9)); },
     u"-x-", u"-x-"},
    {"integer with no bound keeps its form", [](KivInput& f) { Integer(f, NoValue(), NoValue()); }, u"007",
     u"007"},
    {"integer with a bound is rewritten plain", [](KivInput& f) { Integer(f, Int(1), Int(10)); }, u"007", u"7"},
    {"integer equal to MinNum", [](KivInput& f) { Integer(f, Int(5), Int(10)); }, u"5", u"5"},
    {"integer equal to MaxNum", [](KivInput& f) { Integer(f, Int(5), Int(10)); }, u"+10", u"10"},
    {"integer with the creation defaults", [](KivInput& f) { f.PutTypeInput(ccInteger); }, u"0005", u"5"},
    {"real equal to its upper bound keeps its text", [](KivInput& f) { Real(f, Int(0), Variant(u"2,5")); },
     u"2,50", u"2,50"},
    {"real with no bound, not even a number", [](KivInput& f) { Real(f, NoValue(), NoValue()); }, u"-", u"-"},
    {"date with no bounds is completed", [](KivInput& f) { f.PutTypeInput(ccDate); }, u"12/05/98__",
     u"12/05/1998"},
    {"date equal to MinDate", [](KivInput& f) { Dates(f, Variant(u"10/03/1998"), NoValue()); }, u"10/03/1998",
     u"10/03/1998"},
    {"date equal to MaxDate", [](KivInput& f) { Dates(f, Variant(u"01/03/1998"), Variant(u"10/03/1998")); },
     u"10/03/98__", u"10/03/1998"},
    {"time 23:59", [](KivInput& f) { f.PutTypeInput(ccTime); }, u"23:59", u"23:59"},
    {"time 00:00", [](KivInput& f) { f.PutTypeInput(ccTime); }, u"00:00", u"00:00"},
};

class Acceptances : public Validation, public ::testing::WithParamInterface<Acceptance> {};

TEST_P(Acceptances, ReturnTrueAndReportNothing) {
  const Acceptance& a = GetParam();
  for (const bool msgBox : {true, false}) {
    Configure([&](KivInput& f) {
      a.setup(f);
      f.PutAllowMsgBox(msgBox);
    });
    Enter(a.shown);
    Text sMsg = kUntouched;
    EXPECT_TRUE(Check(sMsg)) << (msgBox ? "message box mode" : "event mode");
    EXPECT_EQ(sMsg, kUntouched);
    EXPECT_EQ(box.GetText(), a.after);
    EXPECT_EQ(EventsOf(HostEvent::Error), Events{});
    for (int code = 1; code <= 8; ++code) EXPECT_EQ(field.ErrorMessage(code), u"") << code;
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, Acceptances, ::testing::ValuesIn(kAcceptances));

// --- the frame -----------------------------------------------------------------

TEST_F(Validation, TheEmptyEntryDependsOnAllowEmptyOnly) {
  for (const eTypeInput type : {ccString, ccInteger, ccReal, ccDate, ccTime}) {
    for (const bool msgBox : {true, false}) {
      Configure([&](KivInput& f) {
        f.PutTypeInput(type);
        f.PutAllowMsgBox(msgBox);
        f.PutAllowEmpty(true);
      });
      Text sMsg = kUntouched;
      EXPECT_TRUE(Check(sMsg));
      EXPECT_EQ(sMsg, kUntouched);

      field.PutAllowEmpty(false);
      EXPECT_FALSE(Check(sMsg)) << type;
      EXPECT_EQ(sMsg, u"No puede dejar los datos en blanco");
      EXPECT_EQ(EventsOf(HostEvent::Error), Events{}) << "the empty entry has no code";
      for (int code = 1; code <= 8; ++code) EXPECT_EQ(field.ErrorMessage(code), u"") << code;
    }
  }
}

TEST_F(Validation, TheHostKeepsItsChangesToTheSlotButNotToTheCode) {
  Configure([](KivInput& f) {
    Integer(f, NoValue(), Int(100));
    f.PutAllowMsgBox(false);
  });
  Enter(u"150");
  slot.onError = [](Text& code, Text& msg) {
    code = u"99";
    msg = u"changed by the host";
  };
  Text sMsg;
  EXPECT_TRUE(Check(sMsg));
  EXPECT_EQ(field.ErrorMessage(1), u"changed by the host");
  EXPECT_EQ(slot.Events(), (Events{RaisedEvent::Error(u"1", u"El numero debe ser igual o menor que 100")}));
}

TEST_F(Validation, ASlotKeepsItsTextUntilTheNextRefusalWithItsCode) {
  Configure([](KivInput& f) { Integer(f, Int(1), Int(10)); });
  Enter(u"11");
  Text sMsg;
  EXPECT_FALSE(Check(sMsg));
  field.PutMinNum(NoValue());
  Enter(u"12");
  EXPECT_FALSE(Check(sMsg));
  EXPECT_EQ(field.ErrorMessage(3), u"Rango  1... 10");
  EXPECT_EQ(field.ErrorMessage(1), u"El numero debe ser igual o menor que 10");
  field.PutMaxNum(Int(20));
  EXPECT_TRUE(Check(sMsg));  // an accepted entry leaves the slots alone
  EXPECT_EQ(field.ErrorMessage(1), u"El numero debe ser igual o menor que 10");
}

TEST_F(Validation, TheRewriteReadsTheBoxAgainAfterTheEvent) {
  Configure([](KivInput& f) {
    Integer(f, NoValue(), Int(100));
    f.PutAllowMsgBox(false);
  });
  Enter(u"0150");
  slot.onError = [&](Text&, Text&) { box.PutText(u"0042"); };
  Text sMsg;
  EXPECT_TRUE(Check(sMsg));
  EXPECT_EQ(box.GetText(), u"42");
}

TEST_F(Validation, RelativeDateBoundsFollowThePinnedClock) {
  Configure([](KivInput& f) {
    f.PutTypeInput(ccDate);
    f.PutMaxDateVar(vvDate_Menos1);  // not after yesterday
  });
  clock.Set(Date(20, 2, 1998));
  Enter(u"20/02/1998");
  Text sMsg;
  EXPECT_FALSE(Check(sMsg));
  EXPECT_EQ(sMsg, u"La Fecha debe ser igual o menor que 19/02/1998");
  clock.Set(Date(21, 2, 1998));
  sMsg.clear();
  EXPECT_TRUE(Check(sMsg));
  EXPECT_EQ(sMsg, u"");
}

TEST_F(Validation, DateBoundsAreWrittenInTheLocalesShortForm) {
  locale.Set(UnitedStates());
  Configure([](KivInput& f) { Dates(f, Variant(u"03/10/1998"), NoValue()); });
  Enter(u"03/01/1998");
  Text sMsg;
  EXPECT_FALSE(Check(sMsg));
  EXPECT_EQ(sMsg, u"La fecha debe ser igual o mayor que 03/10/1998");
}

// --- mended: the check ends with a refusal where it would otherwise fail ------

TEST_F(Validation, IntegerEntriesAndBoundsOutsideTheIntegerRangeAreRefused) {
  struct Row {
    const char* why;
    Variant min, max;
    Text shown;
    int code;
    Text message;
    Text after;
  };
  const Row rows[] = {
      {"only MinNum, entry beyond 32767", Int(0), NoValue(), u"40000", 2, u"El numero debe ser igual o mayor que  0",
       u"40000"},
      {"only MaxNum beyond the range: clamped", NoValue(), Variant::Long(100000), u"50000", 1,
       u"El numero debe ser igual o menor que 32767", u"50000"},
      {"only MinNum below the range: clamped", Variant::Long(-100000), NoValue(), u"-40000", 2,
       u"El numero debe ser igual o mayor que -32768", u"-40000"},
      {"only MaxNum, entry below the range", NoValue(), Int(100), u"-40000", 1,
       u"El numero debe ser igual o menor que 100", u"-40000"},
      // Beyond 2^53 a double no longer holds every integer: the plain form
      // keeps the digits that were typed.
      {"more digits than a double holds", Int(0), Variant::Long(2147483647), u"012345678901234567890", 3,
       u"Rango  0... 32767", u"12345678901234567890"},
      {"many digits below the range", NoValue(), Int(100), u"-00099999999999999999999", 1,
       u"El numero debe ser igual o menor que 100", u"-99999999999999999999"},
  };
  const auto setBounds = [&](const Variant& min, const Variant& max) {
    // Set as reals: a ccInteger field refuses to store such a pair.
    field.PutTypeInput(ccReal);
    field.PutMaxNum(NoValue());
    field.PutMinNum(min);
    field.PutMaxNum(max);
    field.PutTypeInput(ccInteger);
  };
  for (const Row& r : rows) {
    setBounds(r.min, r.max);
    Enter(r.shown);
    Text sMsg;
    EXPECT_FALSE(Check(sMsg)) << r.why;
    EXPECT_EQ(sMsg, r.message) << r.why;
    EXPECT_EQ(field.ErrorMessage(r.code), r.message) << r.why;
    EXPECT_EQ(box.GetText(), r.after) << r.why;
  }
  // The getters still fail for such bounds.
  setBounds(Variant::Long(-100000), NoValue());
  ExpectFailure([&] { (void)field.GetMinNum(); }, ErrorCode::Overflow, "MinNum -100000");
  // Inside the range the defaults accept.
  setBounds(Int(0), Variant::Long(2147483647));
  Enter(u"5");
  Text sMsg;
  EXPECT_TRUE(Check(sMsg));
}

TEST_F(Validation, ATimeThatCannotBeWrittenAsHourAndMinuteIsRefused) {
  // Under a host mask the parts read as 0 but the text is no time.
  Configure([](KivInput& f) {
    f.PutTypeInput(ccTime);
    f.PutMask(u"&&:&&");
    f.PutAllowMsgBox(false);
  });
  Enter(u"ab:cd");
  Text sMsg;
  EXPECT_FALSE(Check(sMsg));
  EXPECT_EQ(slot.Events(), (Events{RaisedEvent::Error(u"8", u"La hora no es v\u00e1lida")}));
  EXPECT_EQ(box.GetText(), u"ab:cd");
}

TEST_F(Validation, ADateWhoseYearCannotBeWidenedIsRefused) {
  Configure([](KivInput& f) {
    f.PutTypeInput(ccDate);
    f.PutMask(u"&&&&&&");
  });
  Enter(u"1205ab");
  Text sMsg;
  EXPECT_FALSE(Check(sMsg));
  EXPECT_EQ(sMsg, u"La fecha no es v\u00e1lida");
  EXPECT_EQ(box.GetText(), u"1205ab");
  EXPECT_EQ(slot.Notifications(), Names{}) << "nothing written back";
}

}  // namespace
}  // namespace kiv::testing
