// The property surface: the type switch, the bound pairs that drag each
// other, relative date codes, Dec, the simple settings and the properties
// passed through to the box. Announcements are checked as whole lists.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/control/FieldFixture.h"

namespace kiv::testing {
namespace {

using PropertySurface = FieldTest;

// The description of the failure that `call` must end with, code `code`.
std::string FailureOf(const std::function<void()>& call, ErrorCode code, const char* what) {
  try {
    call();
    ADD_FAILURE() << what << ": no failure";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.code(), code) << what << ": " << e.what();
    return e.description();
  }
  return "";
}

TEST_F(PropertySurface, TypeSwitchAnnouncesTypeMaskTextAndEmptiesTheEntry) {
  Configure([](KivInput& f) { f.PutText(u"abc"); });
  field.PutTypeInput(ccDate);
  EXPECT_EQ(slot.Notifications(), (Names{u"TypeInput", u"Mask", u"Text"}));
  EXPECT_EQ(box.GetMask(), u"##/##/####");
  EXPECT_EQ(box.GetClipText(), u"");
  // The new mask dropped "abc" outside the protocol: the host saw it.
  EXPECT_EQ(slot.Events(), Events{RaisedEvent::Change()});

  slot.ClearLogs();
  field.PutTypeInput(ccDate);
  EXPECT_EQ(slot.Notifications(), Names{});
  EXPECT_EQ(slot.Events(), Events{});
}

TEST_F(PropertySurface, EachTypeGetsItsMask) {
  const std::pair<eTypeInput, Text> table[] = {
      {ccTime, u"##:##"}, {ccInteger, u""},  {ccDate, u"##/##/####"},           {ccReal, u""},
      {ccDate, u"##/##/####"}, {ccString, u""}, {ccDate, u"##/##/####"}, {static_cast<eTypeInput>(99), u""},
      {ccInteger, u""},        {ccReal, u""},  // from no mask to no mask
  };
  for (const auto& [type, mask] : table) {
    slot.ClearLogs();
    field.PutTypeInput(type);
    EXPECT_EQ(field.GetTypeInput(), type);
    EXPECT_EQ(box.GetMask(), mask) << "type " << type;
    // The mask is put and announced even when it stays the empty text.
    EXPECT_EQ(slot.Notifications(), (Names{u"TypeInput", u"Mask", u"Text"})) << "type " << type;
  }
}

TEST_F(PropertySurface, TypeSwitchKeepsTheOtherSettings) {
  Configure([](KivInput& f) {
    f.PutMaxNum(Int(50));
    f.PutDec(3);
    f.PutLUCase(toUpperCase);
  });
  field.PutTypeInput(ccReal);
  EXPECT_EQ(field.GetMaxNum(), Dbl(50));
  EXPECT_EQ(field.GetMinNum(), Dbl(0));
  EXPECT_EQ(field.GetDec(), 3);
  EXPECT_EQ(field.GetLUCase(), toUpperCase);
}

struct DragCase {
  const char* why;
  bool setMin;  // MinNum (else MaxNum) is assigned
  Variant value;
  Variant min, max;
  Names announced;
};

TEST_F(PropertySurface, ANumberBoundBeyondTheOtherDragsItAlong) {
  const DragCase table[] = {
      {"MinNum above MaxNum drags MaxNum first", true, Int(150), Dbl(150), Dbl(150), {u"MaxNum", u"MinNum"}},
      {"MaxNum below MinNum drags MinNum first", false, Int(-5), Dbl(-5), Dbl(-5), {u"MinNum", u"MaxNum"}},
      {"MinNum equal to MaxNum drags nothing", true, Int(100), Dbl(100), Dbl(100), {u"MinNum"}},
      {"MaxNum equal to MinNum drags nothing", false, Int(0), Dbl(0), Dbl(0), {u"MaxNum"}},
      {"a text bound drags as its number", true, Variant(u"100,5"), Dbl(100.5), Dbl(100.5), {u"MaxNum", u"MinNum"}},
      {"no number clears MinNum", true, Variant(u"abc"), NoValue(), Dbl(100), {u"MinNum"}},
      {"the empty text clears MaxNum", false, NoValue(), Dbl(0), NoValue(), {u"MaxNum"}},
  };
  for (const DragCase& c : table) {
    field.PutTypeInput(ccReal);
    field.PutMinNum(Int(0));
    field.PutMaxNum(Int(100));
    slot.ClearLogs();
    if (c.setMin) {
      field.PutMinNum(c.value);
    } else {
      field.PutMaxNum(c.value);
    }
    EXPECT_EQ(field.GetMinNum(), c.min) << c.why;
    EXPECT_EQ(field.GetMaxNum(), c.max) << c.why;
    EXPECT_EQ(slot.Notifications(), c.announced) << c.why;
  }
}

TEST_F(PropertySurface, ANumberBoundIsStoredAsAssigned) {
  locale.Set(UnitedStates());
  Configure([](KivInput& f) { f.PutTypeInput(ccReal); });
  field.PutMaxNum(Variant(u"12.5"));
  EXPECT_EQ(field.GetMaxNum(), Dbl(12.5));
  // A drag passes on the caller's value, not its number.
  field.PutMinNum(Variant(u"20.25"));
  EXPECT_EQ(field.GetMaxNum(), Dbl(20.25));
  // Still the texts: under a decimal comma they read as no number.
  locale.Set(Spain());
  EXPECT_EQ(field.GetMinNum(), NoValue());
  EXPECT_EQ(field.GetMaxNum(), NoValue());
}

TEST_F(PropertySurface, ADateBoundIsStoredAsAssigned) {
  field.PutMaxDate(Variant(u"01/03/1998"));
  field.PutMinDate(Variant(u"10/03/1998"));  // drags MaxDate along
  // Kept as the texts the caller wrote: month first, they read otherwise.
  locale.Set(UnitedStates());
  EXPECT_EQ(field.GetMinDate(), Variant::Date(Date(3, 10, 1998)));
  EXPECT_EQ(field.GetMaxDate(), Variant::Date(Date(3, 10, 1998)));
}

TEST_F(PropertySurface, WithoutAnUpperBoundNothingIsDragged) {
  Configure([](KivInput& f) {
    f.PutTypeInput(ccReal);
    f.PutMaxNum(NoValue());
  });
  field.PutMinNum(Variant::Long(1000000));
  EXPECT_EQ(field.GetMinNum(), Dbl(1000000));
  EXPECT_EQ(field.GetMaxNum(), NoValue());
  EXPECT_EQ(slot.Notifications(), Names{u"MinNum"});
}

TEST_F(PropertySurface, IntegerBoundsOutsideTheRangeFailAsTheGettersDo) {
  Configure([](KivInput& f) { f.PutTypeInput(ccInteger); });
  ExpectFailure([&] { (void)field.GetMaxNum(); }, ErrorCode::Overflow, "MaxNum getter");
  // MinNum = 5 reads the failing MaxNum getter: nothing stored or announced.
  ExpectFailure([&] { field.PutMinNum(Int(5)); }, ErrorCode::Overflow, "MinNum = 5");
  EXPECT_EQ(field.GetMinNum(), Int(0));
  EXPECT_EQ(slot.Notifications(), Names{});

  field.PutMaxNum(Int(100));
  field.PutMinNum(Int(5));
  EXPECT_EQ(field.GetMinNum(), Int(5));
  EXPECT_EQ(slot.Notifications(), (Names{u"MaxNum", u"MinNum"}));

  // With the other bound set, a new value outside the range fails.
  slot.ClearLogs();
  ExpectFailure([&] { field.PutMinNum(Variant(u"40000")); }, ErrorCode::Overflow, "MinNum = 40000");
  ExpectFailure([&] { field.PutMaxNum(Variant(u"-40000")); }, ErrorCode::Overflow, "MaxNum = -40000");
  EXPECT_EQ(field.GetMinNum(), Int(5));
  EXPECT_EQ(field.GetMaxNum(), Int(100));
  EXPECT_EQ(slot.Notifications(), Names{});
  // Without it, the value is stored (and its getter then fails).
  field.PutMaxNum(NoValue());
  field.PutMinNum(Variant(u"40000"));
  EXPECT_EQ(slot.Notifications(), (Names{u"MaxNum", u"MinNum"}));
  ExpectFailure([&] { (void)field.GetMinNum(); }, ErrorCode::Overflow, "MinNum getter");
}

// Each overflow of a ccInteger bound names the bound and a way out; the way
// out is then taken and the call that failed goes through.
struct OverflowCase {
  const char* why;
  std::function<void(KivInput&)> setup;  // under ccReal, before the switch to ccInteger
  std::function<void(KivInput&)> call;
  std::string message;
  std::function<void(KivInput&)> wayOut;  // none when the advice is about the value assigned
};

TEST_F(PropertySurface, AnIntegerBoundOverflowNamesTheBoundAndTheWayOut) {
  const std::string range = " does not fit in an Integer (-32768..32767); ";
  const auto nothing = [](KivInput&) {};
  const OverflowCase table[] = {
      {"reading the default MaxNum", nothing, [](KivInput& f) { (void)f.GetMaxNum(); },
       "Overflow: MaxNum 2147483647" + range + "give MaxNum a value in that range first",
       [](KivInput& f) { f.PutMaxNum(Int(100)); }},
      {"MinNum fails on the stored MaxNum, which is the one to fix", nothing,
       [](KivInput& f) { f.PutMinNum(Int(5)); },
       "Overflow: MaxNum 2147483647" + range + "give MaxNum a value in that range first",
       [](KivInput& f) { f.PutMaxNum(Int(100)); }},
      {"a MinNum stored while MaxNum was unset fails MaxNum",
       [](KivInput& f) {
         f.PutMaxNum(NoValue());
         f.PutMinNum(Variant(u"40000"));
       },
       [](KivInput& f) { f.PutMaxNum(Int(100)); },
       "Overflow: MinNum 40000" + range + "give MinNum a value in that range first",
       [](KivInput& f) { f.PutMinNum(Int(5)); }},
      {"both stored bounds too large: giving either a value fails, clearing works",
       [](KivInput& f) {
         f.PutMinNum(Variant(u"40000"));
         f.PutMaxNum(Variant(u"50000"));
       },
       [](KivInput& f) { f.PutMinNum(Int(5)); },
       "Overflow: MaxNum 50000" + range + "MinNum does not fit either: clear MaxNum first (assign it the empty text)",
       [](KivInput& f) { f.PutMaxNum(NoValue()); }},
      {"the same from the other side",
       [](KivInput& f) {
         f.PutMinNum(Variant(u"40000"));
         f.PutMaxNum(Variant(u"50000"));
       },
       [](KivInput& f) { f.PutMaxNum(Int(5)); },
       "Overflow: MinNum 40000" + range + "MaxNum does not fit either: clear MinNum first (assign it the empty text)",
       [](KivInput& f) { f.PutMinNum(NoValue()); }},
      {"a drag reads back the bound being assigned",
       [](KivInput& f) {
         f.PutMinNum(Variant(u"-40000"));
         f.PutMaxNum(Int(100));
       },
       [](KivInput& f) { f.PutMinNum(Int(200)); },
       "Overflow: MinNum -40000" + range + "the drag of MaxNum reads it: clear MinNum first (assign it the empty text)",
       [](KivInput& f) { f.PutMinNum(NoValue()); }},
      {"a new MinNum outside the range, MaxNum set", [](KivInput& f) { f.PutMaxNum(Int(100)); },
       [](KivInput& f) { f.PutMinNum(Variant(u"40000")); },
       "Overflow: MinNum 40000" + range + "give MinNum a value in that range", nullptr},
      {"a new MaxNum outside the range, MinNum set", [](KivInput& f) { f.PutMaxNum(Int(100)); },
       [](KivInput& f) { f.PutMaxNum(Variant::Long(-40000)); },
       "Overflow: MaxNum -40000" + range + "give MaxNum a value in that range", nullptr},
  };
  for (const OverflowCase& c : table) {
    Configure([&](KivInput& f) {
      f.PutTypeInput(ccReal);
      f.PutMinNum(Int(0));
      f.PutMaxNum(Variant::Long(2147483647));
      c.setup(f);
      f.PutTypeInput(ccInteger);
    });
    EXPECT_EQ(FailureOf([&] { c.call(field); }, ErrorCode::Overflow, c.why), c.message) << c.why;
    EXPECT_EQ(slot.Notifications(), Names{}) << c.why;
    if (c.wayOut) {
      c.wayOut(field);
      EXPECT_NO_THROW(c.call(field)) << c.why << ": the way out did not help";
    }
  }
}

TEST_F(PropertySurface, AnInvertedNumberPairStopsWithOutOfStackSpace) {
  // Rounding makes 2,6 and 3,4 equal for ccInteger, so 3,4 does not drag;
  // as reals the stored pair is then inverted.
  Configure([](KivInput& f) {
    f.PutTypeInput(ccInteger);
    f.PutMaxNum(Variant(u"2,6"));
    f.PutMinNum(Variant(u"3,4"));
    f.PutTypeInput(ccReal);
  });
  ASSERT_EQ(field.GetMinNum(), Dbl(3.4));
  ASSERT_EQ(field.GetMaxNum(), Dbl(2.6));
  // Both directions stop; the description begins with the standard text.
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"MinNum between the pair", [&] { field.PutMinNum(Int(3)); }},
      {"MaxNum between the pair", [&] { field.PutMaxNum(Int(3)); }},
  };
  for (const auto& [what, call] : calls) {
    EXPECT_EQ(FailureOf(call, ErrorCode::OutOfStackSpace, what),
              "Out of stack space: MinNum and MaxNum drag each other without end; neither is changed");
  }
  EXPECT_EQ(field.GetMinNum(), Dbl(3.4));
  EXPECT_EQ(field.GetMaxNum(), Dbl(2.6));
  EXPECT_EQ(slot.Notifications(), Names{});
  // A value outside the pair still works: it drags once and ends.
  field.PutMinNum(Int(5));
  EXPECT_EQ(field.GetMaxNum(), Dbl(5));
  EXPECT_EQ(slot.Notifications(), (Names{u"MaxNum", u"MinNum"}));
}

TEST_F(PropertySurface, ANumberIsNoDate) {
  field.PutMinDate(Dbl(36000));
  EXPECT_EQ(field.GetMinDate(), NoValue());
  EXPECT_EQ(slot.Notifications(), Names{u"MinDate"});
}

TEST_F(PropertySurface, AbsoluteDateBoundsDragEachOther) {
  field.PutMinDate(Variant(u"10/03/1998"));
  field.PutMaxDate(Variant(u"01/03/1998"));
  EXPECT_EQ(field.GetMinDate(), Variant::Date(Date(1, 3, 1998)));
  EXPECT_EQ(field.GetMaxDate(), Variant::Date(Date(1, 3, 1998)));
  EXPECT_EQ(slot.Notifications(), (Names{u"MinDate", u"MinDate", u"MaxDate"}));

  slot.ClearLogs();
  field.PutMinDate(Variant::Date(Date(15, 3, 1998)));
  EXPECT_EQ(field.GetMaxDate(), Variant::Date(Date(15, 3, 1998)));
  EXPECT_EQ(slot.Notifications(), (Names{u"MaxDate", u"MinDate"}));

  // Equal bounds do not drag, a Date and a date text alike.
  slot.ClearLogs();
  field.PutMaxDate(Variant(u"15/03/1998"));
  field.PutMinDate(Variant(u"15/03/1998"));
  EXPECT_EQ(slot.Notifications(), (Names{u"MaxDate", u"MinDate"}));
}

TEST_F(PropertySurface, ARelativeCodeDropsTheAbsoluteDate) {
  Configure([](KivInput& f) { f.PutMinDate(Variant(u"10/03/1998")); });
  field.PutMinDateVar(vvEOM);
  EXPECT_EQ(slot.Notifications(), (Names{u"MinDateVar", u"MinDate"}));
  EXPECT_EQ(field.GetMinDate(), Variant::Date(Date(28, 2, 1998)));

  slot.ClearLogs();
  field.PutMinDateVar(vvEOM);
  EXPECT_EQ(slot.Notifications(), Names{});

  // The bound follows the calendar.
  clock.Set(Date(3, 4, 1998));
  EXPECT_EQ(field.GetMinDate(), Variant::Date(Date(30, 4, 1998)));

  field.PutMinDateVar(vvNoVar);
  EXPECT_EQ(field.GetMinDate(), NoValue());
  EXPECT_EQ(slot.Notifications(), (Names{u"MinDateVar", u"MinDate"}));

  slot.ClearLogs();
  field.PutMaxDate(Variant(u"01/05/1998"));
  field.PutMaxDateVar(static_cast<eMinMaxDateVar>(42));  // stored, unchecked, no relative part
  EXPECT_EQ(field.GetMaxDateVar(), static_cast<eMinMaxDateVar>(42));
  EXPECT_EQ(field.GetMaxDate(), NoValue());
  EXPECT_EQ(slot.Notifications(), (Names{u"MaxDate", u"MaxDateVar", u"MaxDate"}));

  // The same code again is no change: the absolute date stays.
  slot.ClearLogs();
  field.PutMaxDate(Variant(u"01/05/1998"));
  field.PutMaxDateVar(static_cast<eMinMaxDateVar>(42));
  EXPECT_EQ(field.GetMaxDate(), Variant::Date(Date(1, 5, 1998)));
  EXPECT_EQ(slot.Notifications(), Names{u"MaxDate"});
}

TEST_F(PropertySurface, ADragUnderARelativeCodeCanLeaveAnInvertedPairThatStops) {
  Configure([](KivInput& f) { f.PutMaxDateVar(vvEOM); });  // today 20/02/1998
  field.PutMinDate(Variant(u"10/03/1998"));
  EXPECT_EQ(slot.Notifications(), (Names{u"MaxDate", u"MinDate"}));
  EXPECT_EQ(field.GetMaxDate(), Variant::Date(Date(28, 2, 1998)));  // the drag changed nothing visible
  EXPECT_EQ(field.GetMinDate(), Variant::Date(Date(10, 3, 1998)));

  // 05/03 lies above the resolved upper bound and below the stored lower one.
  slot.ClearLogs();
  EXPECT_EQ(FailureOf([&] { field.PutMinDate(Variant(u"05/03/1998")); }, ErrorCode::OutOfStackSpace, "MinDate 05/03"),
            "Out of stack space: MinDate and MaxDate drag each other without end; neither is changed");
  EXPECT_EQ(field.GetMinDate(), Variant::Date(Date(10, 3, 1998)));
  EXPECT_EQ(field.GetMaxDate(), Variant::Date(Date(28, 2, 1998)));
  EXPECT_EQ(slot.Notifications(), Names{});
}

TEST_F(PropertySurface, MaxDateLooksOnlyAtTheStoredLowerDate) {
  Configure([](KivInput& f) { f.PutMinDateVar(vvDate); });
  field.PutMaxDate(Variant::Date(Date(19, 2, 1998)));  // yesterday
  EXPECT_EQ(slot.Notifications(), Names{u"MaxDate"});
  EXPECT_EQ(field.GetMinDate(), Variant::Date(Date(20, 2, 1998)));
  EXPECT_EQ(field.GetMaxDate(), Variant::Date(Date(19, 2, 1998)));
}

TEST_F(PropertySurface, DecFallsBackToTwoSilently) {
  for (const std::int16_t n : {std::int16_t{0}, std::int16_t{-3}}) {
    field.PutDec(7);
    slot.ClearLogs();
    field.PutDec(n);
    EXPECT_EQ(field.GetDec(), 2) << n;
    EXPECT_EQ(slot.Notifications(), Names{}) << n;
  }
  field.PutDec(4);
  EXPECT_EQ(field.GetDec(), 4);
  EXPECT_EQ(slot.Notifications(), Names{u"Dec"});
}

TEST_F(PropertySurface, SimpleSettingsStoreAnyValueAndAnnounceEveryTime) {
  field.PutAllowEmpty(true);  // the value it already has
  field.PutAllowEmpty(false);
  field.PutLUCase(static_cast<eLUCase>(9));
  field.PutSelectWhenFocus(false);
  field.PutAllowMsgBox(false);
  field.PutAllowMsgBox(false);
  EXPECT_FALSE(field.GetAllowEmpty());
  EXPECT_EQ(field.GetLUCase(), static_cast<eLUCase>(9));
  EXPECT_FALSE(field.GetSelectWhenFocus());
  EXPECT_FALSE(field.GetAllowMsgBox());
  EXPECT_EQ(slot.Notifications(), (Names{u"AllowEmpty", u"AllowEmpty", u"LUCase", u"SelectWhenFocus",
                                         u"AllowMsgBox", u"AllowMsgBox"}));
}

TEST_F(PropertySurface, PassThroughPropertiesLiveInTheBox) {
  Configure([](KivInput& f) { f.PutText(u"abcdef"); });
  field.PutBackColor(static_cast<std::int32_t>(Rgb(1, 2, 3)));
  field.PutForeColor(static_cast<std::int32_t>(kSysColorWindowBackground));
  field.PutEnabled(false);
  field.PutMousePointer(11);
  field.PutMaxLength(10);
  field.PutSelStart(2);
  field.PutSelLength(3);
  field.PutSelText(u"X");
  auto font = std::make_shared<Font>(u"Arial", 12.0);
  field.PutRefFont(font);

  EXPECT_EQ(box.GetBackColor(), Rgb(1, 2, 3));
  EXPECT_EQ(field.GetForeColor(), static_cast<std::int32_t>(kSysColorWindowBackground));
  EXPECT_LT(field.GetForeColor(), 0);  // a system colour reads as a negative Long
  EXPECT_FALSE(box.GetEnabled());
  EXPECT_FALSE(field.GetEnabled());
  EXPECT_EQ(field.GetMousePointer(), 11);
  EXPECT_EQ(field.GetMaxLength(), 10);
  EXPECT_EQ(box.GetText(), u"abXf");
  EXPECT_EQ(field.GetSelStart(), 3);
  EXPECT_EQ(field.GetSelLength(), 0);
  EXPECT_EQ(field.GetFont(), font);  // the very object
  EXPECT_EQ(slot.Notifications(), (Names{u"BackColor", u"ForeColor", u"Enabled", u"MousePointer", u"MaxLength",
                                         u"SelStart", u"SelLength", u"SelText", u"Font"}));
}

TEST_F(PropertySurface, AValueTheBoxRefusesIsNotAnnounced) {
  ExpectFailure([&] { field.PutMousePointer(50); }, ErrorCode::InvalidPropertyValue, "MousePointer 50");
  ExpectFailure([&] { field.PutRefFont(nullptr); }, ErrorCode::ObjectRequired, "no font");
  ExpectFailure([&] { field.PutSelStart(-1); }, ErrorCode::InvalidPropertyValue, "SelStart -1");
  ExpectFailure([&] { field.PutSelLength(-1); }, ErrorCode::InvalidPropertyValue, "SelLength -1");
  ExpectFailure([&] { field.PutMaxLength(-1); }, ErrorCode::InvalidPropertyValue, "MaxLength -1");
  EXPECT_EQ(slot.Notifications(), Names{});
}

// What a read of the field and a view of its box see.
struct Seen {
  Text text, mask, selText;
  std::int32_t selStart, selLength;
  std::size_t anchor, caret;
  bool canUndo;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
  *os << '"' << ToUtf8(s.text) << "\" mask \"" << ToUtf8(s.mask) << "\" SelStart " << s.selStart << " SelLength "
      << s.selLength << " anchor " << s.anchor << " caret " << s.caret << (s.canUndo ? " can undo" : " no undo");
}

struct RefusedPut {
  const char* what;
  Text mask;
  std::function<void(KivInput&)> put;
};

// A put the box refuses changes nothing a read can see: not the text, not
// the selection (a backward one here, so that its direction shows), and not
// the history the user's typing made.
TEST_F(PropertySurface, ARefusedPutChangesNothingAReadSees) {
  const Text lone = u"12\xD800";
  const std::vector<RefusedPut> cases{
      {"Text with a lone surrogate, no mask", u"", [&](KivInput& f) { f.PutText(lone); }},
      {"Text with a lone surrogate under a mask", u"##/##/####", [&](KivInput& f) { f.PutText(lone); }},
      {"Text with a lone low surrogate", u"##/##/####", [](KivInput& f) { f.PutText(u"\xDC00"); }},
      {"SelText with a lone surrogate", u"", [&](KivInput& f) { f.PutSelText(lone); }},
      {"SelText with a lone surrogate under a mask", u"##/##/####", [&](KivInput& f) { f.PutSelText(lone); }},
      {"Mask with a lone surrogate", u"##/##/####", [](KivInput& f) { f.PutMask(u"##\xD800"); }},
      {"SelStart -1", u"##/##/####", [](KivInput& f) { f.PutSelStart(-1); }},
  };
  for (const RefusedPut& c : cases) {
    SCOPED_TRACE(c.what);
    field.PutText(Text());
    field.PutMask(c.mask);
    Type(u"1234");
    box.Select(3, 1);
    const auto seen = [&] {
      return Seen{field.GetText(),  field.GetMask(), field.GetSelText(), field.GetSelStart(),
                  field.GetSelLength(), box.Anchor(), box.Caret(),      box.CanUndo()};
    };
    const Seen before = seen();
    ASSERT_TRUE(before.canUndo);
    slot.ClearLogs();
    ExpectFailure([&] { c.put(field); }, ErrorCode::InvalidPropertyValue, c.what);
    EXPECT_EQ(seen(), before);
    EXPECT_EQ(slot.Notifications(), Names{});
    EXPECT_EQ(slot.Events(), Events{});
  }
}

}  // namespace
}  // namespace kiv::testing
