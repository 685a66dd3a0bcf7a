#include <gtest/gtest.h>

#include <optional>

#include <kivinput/platform/oleaut/CivilDate.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include "ErrorCodeOf.h"
#include "LocaleFixtures.h"

namespace kiv::oleaut {
namespace {

using testing_oleaut::CodeOf;
using testing_oleaut::English;
using testing_oleaut::German;
using testing_oleaut::Spanish;
using testing_oleaut::U8;

constexpr double kHour = 1.0 / 24.0;
constexpr double kMinute = kHour / 60.0;

TEST(CivilDateTest, KnownSerials) {
  struct Row {
    int y, m, d;
    double serial;
  };
  const Row rows[] = {
      {1899, 12, 30, 0},     {1899, 12, 31, 1},    {1900, 1, 1, 2},     {1899, 12, 29, -1},
      {1900, 3, 1, 61},      // 1900 is no leap year
      {1998, 5, 12, 35927},  {2000, 2, 29, 36585}, {100, 1, 1, -657434}, {9999, 12, 31, 2958465},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(DateSerial(r.y, r.m, r.d), r.serial) << r.d << "/" << r.m << "/" << r.y;
    EXPECT_EQ(Year(r.serial), r.y);
    EXPECT_EQ(Month(r.serial), r.m);
    EXPECT_EQ(Day(r.serial), r.d);
  }
}

TEST(CivilDateTest, EveryDayRoundTripsAcrossCenturies) {
  // Runs day by day through leap rules of 4, 100 and 400 years.
  std::int64_t days = DaysFromCivil(1599, 1, 1);
  int y = 1599, m = 1, d = 1;
  for (; y < 2401; ++days) {
    const CivilDay c = CivilFromDays(days);
    ASSERT_EQ(c.year, y);
    ASSERT_EQ(c.month, m);
    ASSERT_EQ(c.day, d);
    if (++d > DaysInMonth(y, m)) {
      d = 1;
      if (++m > 12) m = 1, ++y;
    }
  }
}

TEST(CivilDateTest, ImpossibleDaysAreRefusedBySerial) {
  struct Row {
    int y, m, d;
  };
  const Row rows[] = {{1998, 2, 31}, {1999, 2, 29}, {1900, 2, 29}, {1998, 13, 1},
                      {1998, 0, 1},  {1998, 4, 31}, {99, 12, 31},  {10000, 1, 1}};
  for (const Row& r : rows) {
    EXPECT_EQ(CodeOf([&] { DateSerial(r.y, r.m, r.d); }), ErrorCode::InvalidProcedureCall)
        << r.d << "/" << r.m << "/" << r.y;
  }
}

TEST(CivilDateTest, TimeBeforeSerialZeroRunsForwards) {
  // -1.25 is 29/12/1899 at 06:00.
  EXPECT_EQ(Day(-1.25), 29);
  EXPECT_EQ(U8(FormatHourMinute(-1.25)), "06:00");
  EXPECT_EQ(U8(ToText(Variant::Date(-1.25), Spanish())), "29/12/1899 06:00:00");
}

TEST(AddMonthsTest, KeepsTheDayOrTakesTheLastDayOfTheMonth) {
  struct Row {
    double from;
    int months;
    double expected;
  };
  const Row rows[] = {
      {DateSerial(1998, 1, 31), 1, DateSerial(1998, 2, 28)},   // common year
      {DateSerial(2000, 1, 31), 1, DateSerial(2000, 2, 29)},   // leap year
      {DateSerial(1900, 1, 31), 1, DateSerial(1900, 2, 28)},   // a century is no leap year
      {DateSerial(1998, 2, 20), 1, DateSerial(1998, 3, 20)},
      {DateSerial(1998, 3, 31), -1, DateSerial(1998, 2, 28)},
      {DateSerial(1998, 12, 15), 1, DateSerial(1999, 1, 15)},  // over the year's end
      {DateSerial(1998, 1, 15), -1, DateSerial(1997, 12, 15)},
      {DateSerial(1998, 2, 20), 11, DateSerial(1999, 1, 20)},  // 13 minus February
      {DateSerial(1998, 5, 31), -24, DateSerial(1996, 5, 31)},
      {DateSerial(1998, 2, 20), 0, DateSerial(1998, 2, 20)},
      {DateSerial(1998, 1, 31) + 0.5, 1, DateSerial(1998, 2, 28) + 0.5},  // the time stays
  };
  for (const auto& r : rows) {
    EXPECT_DOUBLE_EQ(AddMonths(r.from, r.months), r.expected)
        << U8(FormatShortDate(r.from, Spanish())) << " + " << r.months;
  }
  EXPECT_EQ(CodeOf([] { AddMonths(DateSerial(9999, 12, 1), 1); }), ErrorCode::Overflow);
}

// How one text reads as a date under day-month-year (es_ES) and month-day-year
// (en_US) settings; nullopt where it is no date.
struct DateReading {
  const char16_t* text;
  std::optional<double> spanish;
  std::optional<double> english;
};

TEST(DateTextTest, ReadsTheLocaleOrderAndRefusesImpossibleDates) {
  const double may12 = DateSerial(1998, 5, 12);
  const double dec5 = DateSerial(1998, 12, 5);
  const DateReading rows[] = {
      {u"12/05/1998", may12, dec5},
      {u"12-05-1998", may12, dec5},
      {u"12.05.1998", may12, dec5},
      {u"  12/05/1998 ", may12, dec5},
      {u"1/5/98", DateSerial(1998, 5, 1), DateSerial(1998, 1, 5)},
      {u"1998-05-12", may12, may12},          // four digits first: year, month, day anywhere
      {u"1998/5/12", may12, may12},
      {u"13/05/1998", DateSerial(1998, 5, 13), std::nullopt},  // no 13th month under en_US
      {u"05/13/1998", std::nullopt, DateSerial(1998, 5, 13)},
      {u"31/02/1998", std::nullopt, std::nullopt},  // February has no 31st
      {u"29/02/1999", std::nullopt, std::nullopt},  // nor a 29th in a common year
      {u"29/02/2000", DateSerial(2000, 2, 29), std::nullopt},
      {u"02/29/2000", std::nullopt, DateSerial(2000, 2, 29)},
      {u"01/01/29", DateSerial(2029, 1, 1), DateSerial(2029, 1, 1)},  // last year of the window
      {u"01/01/30", DateSerial(1930, 1, 1), DateSerial(1930, 1, 1)},  // first year of the window
      {u"01/01/0099", std::nullopt, std::nullopt},                     // years start at 100
      {u"01/01/100", DateSerial(100, 1, 1), DateSerial(100, 1, 1)},
      {u"12/05/1998 10:30", may12 + 10 * kHour + 30 * kMinute, dec5 + 10 * kHour + 30 * kMinute},
      {u"12/05/1998  23:59:59", may12 + 1 - 1.0 / 86400, dec5 + 1 - 1.0 / 86400},
      {u"10:30", 10 * kHour + 30 * kMinute, 10 * kHour + 30 * kMinute},  // a time alone
      {u"0:00", 0, 0},
      {u"12/05/1998 24:00", std::nullopt, std::nullopt},
      {u"12/05/1998 10:60", std::nullopt, std::nullopt},
      {u"12/05/1998 10", std::nullopt, std::nullopt},
      {u"12/05/1998 10:30 PM", std::nullopt, std::nullopt},
      {u"12/05-1998", std::nullopt, std::nullopt},  // one separator throughout
      {u"12/05", std::nullopt, std::nullopt},       // two parts are not a date
      {u"12/05/1998/1", std::nullopt, std::nullopt},
      {u"120598", std::nullopt, std::nullopt},
      {u"//", std::nullopt, std::nullopt},
      {u"1/05/", std::nullopt, std::nullopt},
      {u"123/05/1998", std::nullopt, std::nullopt},
      {u"12 May 1998", std::nullopt, std::nullopt},
      {u"", std::nullopt, std::nullopt},
      {u"abc", std::nullopt, std::nullopt},
  };
  for (const auto& row : rows) {
    for (const auto* rs : {&Spanish(), &English()}) {
      const std::optional<double> expected = rs == &Spanish() ? row.spanish : row.english;
      SCOPED_TRACE(U8(row.text) + " under " + rs->localeName);
      const Variant v(row.text);
      ASSERT_EQ(IsDate(v, *rs), expected.has_value());
      if (expected) {
        EXPECT_NEAR(ToDate(v, *rs), *expected, 1e-9);
      } else {
        EXPECT_EQ(CodeOf([&] { ToDate(v, *rs); }), ErrorCode::TypeMismatch);
      }
    }
  }
}

TEST(DateTextTest, TheWindowFollowsTheSettings) {
  RegionalSettings rs = Spanish();
  rs.twoDigitYearStart = 1950;
  EXPECT_EQ(Year(ToDate(Variant(u"01/01/49"), rs)), 2049);
  EXPECT_EQ(Year(ToDate(Variant(u"01/01/50"), rs)), 1950);
}

TEST(DateTextTest, DateTestOfOtherKinds) {
  EXPECT_TRUE(IsDate(Variant::Date(35927), Spanish()));
  EXPECT_FALSE(IsDate(Variant::Double(35927), Spanish()));  // a number is no date
  EXPECT_FALSE(IsDate(Variant::Integer(1), Spanish()));
  EXPECT_FALSE(IsDate(Variant(), Spanish()));
  EXPECT_FALSE(IsDate(Variant::Null(), Spanish()));
  EXPECT_DOUBLE_EQ(ToDate(Variant::Date(35927.5), Spanish()), 35927.5);
  EXPECT_DOUBLE_EQ(ToDate(Variant::Double(35927), Spanish()), 35927);  // numbers are serials
  EXPECT_EQ(CodeOf([] { ToDate(Variant::Double(1e9), Spanish()); }), ErrorCode::Overflow);
  EXPECT_EQ(CodeOf([] { ToDate(Variant::Null(), Spanish()); }), ErrorCode::InvalidUseOfNull);
}

TEST(DateFormTest, ShortDateInTheLocaleOrderAndSeparator) {
  struct Row {
    const RegionalSettings* rs;
    double date;
    const char* expected;
  };
  const double march1 = DateSerial(1998, 3, 1);
  const Row rows[] = {
      {&Spanish(), march1, "01/03/1998"},
      {&English(), march1, "03/01/1998"},
      {&German(), march1, "01.03.1998"},
      {&Spanish(), march1 + 0.75, "01/03/1998"},  // the time is not part of the short date
      {&Spanish(), DateSerial(100, 1, 1), "01/01/0100"},
      {&Spanish(), 0, "30/12/1899"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(U8(FormatShortDate(r.date, *r.rs)), r.expected) << r.rs->localeName;
  }
  RegionalSettings ymd = English();
  ymd.dateOrder = DateOrder::YMD;
  ymd.dateSeparator = u'-';
  EXPECT_EQ(U8(FormatShortDate(march1, ymd)), "1998-03-01");
}

TEST(DateFormTest, ShortDateReadsBackUnderEachLocale) {
  for (const auto* rs : {&Spanish(), &English(), &German()}) {
    for (const double d : {DateSerial(1998, 3, 1), DateSerial(2000, 2, 29), DateSerial(1930, 12, 31)}) {
      EXPECT_DOUBLE_EQ(ToDate(Variant(FormatShortDate(d, *rs)), *rs), d) << rs->localeName;
    }
  }
}

TEST(DateFormTest, DateAsTextAddsTheTimeOnlyWhenThereIsOne) {
  const double may12 = DateSerial(1998, 5, 12);
  struct Row {
    double date;
    const char* spanish;
    const char* english;
  };
  const Row rows[] = {
      {may12, "12/05/1998", "05/12/1998"},
      {may12 + 10 * kHour + 30 * kMinute, "12/05/1998 10:30:00", "05/12/1998 10:30:00"},
      {10 * kHour + 30 * kMinute, "10:30:00", "10:30:00"},  // no date part: the time alone
      {0, "30/12/1899", "12/30/1899"},
      {may12 + 1 - 0.1 / 86400, "13/05/1998", "05/13/1998"},  // rounds to the next midnight
  };
  for (const auto& r : rows) {
    EXPECT_EQ(U8(ToText(Variant::Date(r.date), Spanish())), r.spanish);
    EXPECT_EQ(U8(ToText(Variant::Date(r.date), English())), r.english);
  }
}

TEST(DateFormTest, HourMinuteOnTheTwentyFourHourClock) {
  struct Row {
    double date;
    const char* expected;
  };
  const Row rows[] = {
      {0, "00:00"},
      {23 * kHour + 59 * kMinute, "23:59"},
      {35927 + 9 * kHour + 5 * kMinute, "09:05"},
      {14 * kHour + 30 * kMinute + 45.0 / 86400, "14:30"},  // seconds are dropped
  };
  for (const auto& r : rows) EXPECT_EQ(U8(FormatHourMinute(r.date)), r.expected);
  EXPECT_EQ(U8(FormatHourMinute(ToDate(Variant(u"7:5"), Spanish()))), "07:05");
}

}  // namespace
}  // namespace kiv::oleaut
