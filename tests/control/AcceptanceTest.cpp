// Cases found by using the field as a form author does: what the person typing
// reads must agree with what the check did.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/control/FieldFixture.h"

namespace kiv::testing {
namespace {

class Acceptance : public FieldTest {
 protected:
  void Enter(const Text& shown) {
    box.PutText(shown);
    slot.ClearLogs();
  }
};

// A date bound that holds a time of day: the refusal names the bound with its
// time, or the message would refuse the very day it says is allowed.
struct TimedBound {
  const char* why;
  Variant min, max;
  Text shown;
  Text message;
};

void PrintTo(const TimedBound& r, std::ostream* os) { *os << r.why; }

class DateBoundWithTime : public Acceptance, public ::testing::WithParamInterface<TimedBound> {};

TEST_P(DateBoundWithTime, TheMessageNamesTheTimeThatRefusedTheDay) {
  const TimedBound& r = GetParam();
  Configure([&](KivInput& f) {
    f.PutTypeInput(ccDate);
    f.PutMinDate(r.min);
    f.PutMaxDate(r.max);
  });
  Enter(r.shown);
  Text sMsg;
  EXPECT_FALSE(field.ValidateText(sMsg));
  EXPECT_EQ(sMsg, r.message);
}

// Built when the tests run, after the platform's own tables are in place.
std::vector<TimedBound> TimedBounds() {
  return {
    {"the day of a lower bound at 10:30 is before it", Variant(u"12/05/1998 10:30"), NoValue(), u"12/05/1998",
     u"La fecha debe ser igual o mayor que 12/05/1998 10:30:00"},
    {"an upper bound as a Date with a time", NoValue(),
     Variant::Date(oleaut::DateSerial(1998, 5, 12) + 0.75), u"13/05/1998",
     u"La Fecha debe ser igual o menor que 12/05/1998 18:00:00"},
    {"both bounds, only the lower one with a time", Variant(u"12/05/1998 10:30"), Variant(u"20/05/1998"),
     u"12/05/1998", u"Rango: 12/05/1998 10:30:00 ... 20/05/1998"},
    {"a bound at midnight is written as the day alone", Variant(u"13/05/1998"), NoValue(), u"12/05/1998",
     u"La fecha debe ser igual o mayor que 13/05/1998"},
  };
}

INSTANTIATE_TEST_SUITE_P(Rows, DateBoundWithTime, ::testing::ValuesIn(TimedBounds()));

// A time field whose host gave it a mask with seconds: the valid entry is
// accepted and stays as typed, since the mask cannot show it as "hh:mm".
TEST_F(Acceptance, AnAcceptedTimeIsNotWipedByAMaskThatCannotShowHoursAndMinutes) {
  Configure([](KivInput& f) {
    f.PutTypeInput(ccTime);
    f.PutMask(u"##:##:##");
  });
  Enter(u"12:34:56");
  Text sMsg;
  EXPECT_TRUE(field.ValidateText(sMsg));
  EXPECT_EQ(box.GetText(), u"12:34:56");
  EXPECT_EQ(sMsg, u"");
  EXPECT_TRUE(EventsOf(HostEvent::Change).empty()) << "the control's own writes raise no Change";

  // A text the box can show is still written as "hh:mm".
  Configure([](KivInput& f) { f.PutMask(u""); });
  Enter(u"9:30");
  EXPECT_TRUE(field.ValidateText(sMsg));
  EXPECT_EQ(box.GetText(), u"09:30");
}

}  // namespace
}  // namespace kiv::testing
