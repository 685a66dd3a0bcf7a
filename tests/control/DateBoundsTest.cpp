// Relative date bounds against a pinned today, dates from values, and the
// completion of typed date digits. Dates are day/month/year (es_ES).

#include <kivinput/values/DateBounds.h>

#include <gtest/gtest.h>

#include <ostream>

#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/DateText.h>
#include <kivinput/platform/oleaut/Errors.h>

namespace kiv {
namespace {

using oleaut::DateSerial;

const RegionalSettings kSpain = RegionalSettings::ForLocale("es_ES");

class PinnedPlatform {
 public:
  explicit PinnedPlatform(double today) : clock_(today) {}
  const Platform& Get() const { return platform_; }

 private:
  FixedLocaleProvider locale_{kSpain};
  FixedClock clock_;
  Platform platform_{&locale_, &clock_};
};

Variant Day(int d, int m, int y) { return Variant::Date(DateSerial(y, m, d)); }

struct RelativeCase {
  eMinMaxDateVar code;
  Variant on20Feb1998;
  Variant on31Mar1998;
};

TEST(ResolveDateVar, RelativeCodesFollowToday) {
  const RelativeCase table[] = {
      {vvDate, Day(20, 2, 1998), Day(31, 3, 1998)},        {vvBOM, Day(1, 2, 1998), Day(1, 3, 1998)},
      {vvEOM, Day(28, 2, 1998), Day(31, 3, 1998)},         {vvBOY, Day(1, 1, 1998), Day(1, 1, 1998)},
      {vvEOY, Day(31, 12, 1998), Day(31, 12, 1998)},       {vvDate_Mas1, Day(21, 2, 1998), Day(1, 4, 1998)},
      {vvDate_Menos1, Day(19, 2, 1998), Day(30, 3, 1998)}, {vvBOM_Mas1, Day(2, 2, 1998), Day(2, 3, 1998)},
      {vvBOM_Menos1, Day(31, 1, 1998), Day(28, 2, 1998)},  {vvEOM_Mas1, Day(1, 3, 1998), Day(1, 4, 1998)},
      {vvEOM_Menos1, Day(27, 2, 1998), Day(30, 3, 1998)},  {vvBOY_Mas1, Day(2, 1, 1998), Day(2, 1, 1998)},
      {vvBOY_Menos1, Day(31, 12, 1997), Day(31, 12, 1997)}, {vvEOY_Mas1, Day(1, 1, 1999), Day(1, 1, 1999)},
      {vvEOY_Menos1, Day(30, 12, 1998), Day(30, 12, 1998)},
  };
  const PinnedPlatform feb(DateSerial(1998, 2, 20));
  const PinnedPlatform mar(DateSerial(1998, 3, 31));
  const Variant stored = Day(5, 5, 2005);  // ignored by every relative code
  for (const auto& row : table) {
    EXPECT_EQ(values::ResolveDateVar(stored, row.code, feb.Get()), row.on20Feb1998) << "code " << row.code;
    EXPECT_EQ(values::ResolveDateVar(stored, row.code, mar.Get()), row.on31Mar1998) << "code " << row.code;
  }
}

TEST(ResolveDateVar, MonthAndYearEnds) {
  const PinnedPlatform endOfJan(DateSerial(2000, 1, 31));
  EXPECT_EQ(values::ResolveDateVar(Variant(), vvEOM, endOfJan.Get()), Day(31, 1, 2000));
  EXPECT_EQ(values::ResolveDateVar(Variant(), vvEOM_Mas1, endOfJan.Get()), Day(1, 2, 2000));
  EXPECT_EQ(values::ResolveDateVar(Variant(), vvBOM_Menos1, endOfJan.Get()), Day(31, 12, 1999));
  const PinnedPlatform leapDay(DateSerial(2000, 2, 29));
  EXPECT_EQ(values::ResolveDateVar(Variant(), vvEOM, leapDay.Get()), Day(29, 2, 2000));
  const PinnedPlatform newYearsEve(DateSerial(1998, 12, 31));
  EXPECT_EQ(values::ResolveDateVar(Variant(), vvEOY, newYearsEve.Get()), Day(31, 12, 1998));
  EXPECT_EQ(values::ResolveDateVar(Variant(), vvEOY_Mas1, newYearsEve.Get()), Day(1, 1, 1999));
  EXPECT_EQ(values::ResolveDateVar(Variant(), vvBOY, newYearsEve.Get()), Day(1, 1, 1998));
}

// A clock whose day changes after its first reading, as at midnight.
class MidnightClock final : public IClock {
 public:
  MidnightClock(double before, double after) : before_(before), after_(after) {}
  double Today() const override { return reads_++ == 0 ? before_ : after_; }

 private:
  double before_;
  double after_;
  mutable int reads_ = 0;
};

// Mixing the day before and the day after midnight would give a date that
// is the bound of neither (30/11/1999 for the end of 1998).
TEST(ResolveDateVar, ABoundIsComputedFromOneDayWhenMidnightPasses) {
  struct Row {
    eMinMaxDateVar code;
    Variant before, after;  // the bound on 31/12/1998 and on 01/01/1999
  };
  const Row rows[] = {
      {vvBOM, Day(1, 12, 1998), Day(1, 1, 1999)},         {vvEOM, Day(31, 12, 1998), Day(31, 1, 1999)},
      {vvBOY, Day(1, 1, 1998), Day(1, 1, 1999)},          {vvEOY, Day(31, 12, 1998), Day(31, 12, 1999)},
      {vvBOM_Mas1, Day(2, 12, 1998), Day(2, 1, 1999)},    {vvEOY_Menos1, Day(30, 12, 1998), Day(30, 12, 1999)},
  };
  const FixedLocaleProvider locale{kSpain};
  for (const Row& r : rows) {
    const MidnightClock clock(DateSerial(1998, 12, 31), DateSerial(1999, 1, 1));
    const Platform p{&locale, &clock};
    const Variant got = values::ResolveDateVar(Variant(), r.code, p);
    ASSERT_EQ(got.type(), VarType::Date) << "code " << r.code;
    EXPECT_TRUE(got == r.before || got == r.after)
        << "code " << r.code << ": " << ToUtf8(oleaut::FormatShortDate(got.AsDate(), kSpain));
  }
}

TEST(ResolveDateVar, NoRelativeCodeGivesTheStoredBound) {
  const PinnedPlatform p(DateSerial(1998, 2, 20));
  for (const auto code : {vvNoVar, static_cast<eMinMaxDateVar>(16), static_cast<eMinMaxDateVar>(-1)}) {
    EXPECT_EQ(values::ResolveDateVar(Variant(Text()), code, p.Get()), Variant(Text())) << code;
    EXPECT_EQ(values::ResolveDateVar(Variant(u"10/03/1998"), code, p.Get()), Day(10, 3, 1998)) << code;
    EXPECT_EQ(values::ResolveDateVar(Day(1, 1, 2001), code, p.Get()), Day(1, 1, 2001)) << code;
  }
}

TEST(ToDate, GivesADateOrTheEmptyText) {
  const Variant none{Text()};
  EXPECT_EQ(values::ToDate(none, kSpain), none);
  EXPECT_EQ(values::ToDate(Variant(), kSpain), none);
  EXPECT_EQ(values::ToDate(Variant(u"abc"), kSpain), none);
  EXPECT_EQ(values::ToDate(Variant(u"31/02/1998"), kSpain), none);
  EXPECT_EQ(values::ToDate(Variant::Double(36000), kSpain), none);  // a number is no date
  EXPECT_EQ(values::ToDate(Day(12, 5, 1998), kSpain), Day(12, 5, 1998));
  const Variant withTime = values::ToDate(Variant(u"12/05/1998 10:30"), kSpain);
  ASSERT_EQ(withTime.type(), VarType::Date);
  EXPECT_DOUBLE_EQ(withTime.AsDate(), DateSerial(1998, 5, 12) + 10.5 / 24.0);
}

// A Date given as it is (a resolved bound) is still tested for its range:
// one day past 31/12/9999 overflows as a text of that day would not read.
TEST(ToDate, RefusesADateOutsideTheRange) {
  const double last = DateSerial(9999, 12, 31);
  EXPECT_EQ(values::ToDate(Variant::Date(last), kSpain), Variant::Date(last));
  for (const double serial : {last + 1.0, DateSerial(100, 1, 1) - 1.0}) {
    try {
      (void)values::ToDate(Variant::Date(serial), kSpain);
      ADD_FAILURE() << "no failure for serial " << serial;
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.code(), ErrorCode::Overflow) << serial;
    }
  }
}

struct CompleteCase {
  const char* why;
  Text typed;
  Text mask;
  Text expected;
};

void PrintTo(const CompleteCase& c, std::ostream* os) { *os << c.why; }

class CompleteDateTable : public ::testing::TestWithParam<CompleteCase> {};

TEST_P(CompleteDateTable, BuildsDayMonthYear) {
  const CompleteCase& c = GetParam();
  int maskReads = 0;
  const auto readMask = [&] {
    ++maskReads;
    return c.mask;
  };
  EXPECT_EQ(values::CompleteDate(c.typed, u"##/##/####", readMask, kSpain), c.expected) << c.why;
  // The mask matters only for five or six characters.
  const std::size_t n = Trim(c.typed).size();
  EXPECT_EQ(maskReads > 0, (n == 5 || n == 6) && c.typed.find(u'/') == Text::npos) << c.why;
  // The reading kept with the text is the text's own; none where nothing was
  // built (the fallback here is no date).
  const std::optional<values::CompletedDate> read = values::TryCompleteDateRead(c.typed, u"##/##/####", readMask, kSpain);
  ASSERT_TRUE(read.has_value()) << c.why;
  EXPECT_EQ(read->text, c.expected) << c.why;
  const std::optional<double> own = c.expected.empty() ? std::nullopt : oleaut::ReadDateText(c.expected, kSpain);
  EXPECT_EQ(read->serial, own) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompleteDateTable,
    ::testing::Values(CompleteCase{"six digits, year widened", u"120598", u"##/##/####", u"12/05/1998"},
                      CompleteCase{"eight digits", u"12051998", u"##/##/####", u"12/05/1998"},
                      CompleteCase{"seven digits, one-digit day", u"1051998", u"##/##/####", u"1/05/1998"},
                      CompleteCase{"five digits widened", u"10598", u"##/##/####", u"1/05/1998"},
                      CompleteCase{"blanks trimmed", u"  120598 ", u"##/##/####", u"12/05/1998"},
                      CompleteCase{"short-year mask keeps two digits", u"120598", u"##/##/##", u"12/05/98"},
                      CompleteCase{"five digits, short-year mask", u"10598", u"##/##/##", u"1/05/98"},
                      CompleteCase{"window: 29 is 2029", u"010129", u"##/##/####", u"01/01/2029"},
                      CompleteCase{"window: 30 is 1930", u"010130", u"##/##/####", u"01/01/1930"},
                      CompleteCase{"already a date stays", u"12/05/98", u"##/##/####", u"12/05/98"},
                      CompleteCase{"a date among blanks stays, trimmed", u" 12/05/98  ", u"##/##/####", u"12/05/98"},
                      CompleteCase{"slashes and no date: nothing built", u"31/04/98", u"##/##/####", u""},
                      CompleteCase{"blanks only: nothing built", u"   ", u"##/##/####", u""},
                      CompleteCase{"four digits build // and fall through", u"1205", u"##/##/####", u""},
                      CompleteCase{"nine digits fall through", u"120519981", u"##/##/####", u""},
                      CompleteCase{"impossible day falls through", u"310498", u"##/##/####", u""}));

TEST(CompleteDate, FallsBackToTheSecondTextInShortDateForm) {
  const auto mask = [] { return Text(u"##/##/####"); };
  EXPECT_EQ(values::CompleteDate(u"1205", u"3/4/1998", mask, kSpain), u"03/04/1998");
  EXPECT_EQ(values::CompleteDate(u"1205", u"no date", mask, kSpain), u"");
  // The fallback's date in short form is given without a reading.
  const std::optional<values::CompletedDate> read = values::TryCompleteDateRead(u"1205", u"3/4/1998", mask, kSpain);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->text, u"03/04/1998");
  EXPECT_EQ(read->serial, std::nullopt);
}

TEST(CompleteDate, FiveOrSixCharactersWithoutAYearFail) {
  const auto mask = [] { return Text(u"&&&&&&&&&&"); };
  EXPECT_EQ(values::TryCompleteDate(u"1205ab", u"", mask, kSpain), std::nullopt);
  try {
    (void)values::CompleteDate(u"1205ab", u"", mask, kSpain);
    ADD_FAILURE() << "no failure";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.code(), ErrorCode::TypeMismatch);
    EXPECT_NE(std::string(e.what()).find("\"1205ab\""), std::string::npos) << e.what();
  }
  // A mask that asks for two year digits widens nothing: no failure.
  EXPECT_EQ(values::CompleteDate(u"1205ab", u"", [] { return Text(u"##/##/##"); }, kSpain), u"");
}

}  // namespace
}  // namespace kiv
