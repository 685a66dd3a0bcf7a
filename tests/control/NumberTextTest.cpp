// Number texts under a decimal comma (es_ES) and a decimal point (en_US).

#include <kivinput/values/NumberText.h>

#include <gtest/gtest.h>

#include <ostream>

#include <cfenv>

#include <kivinput/platform/oleaut/Errors.h>

namespace kiv {
namespace {

using values::ToNumber;

const RegionalSettings kComma = RegionalSettings::ForLocale("es_ES");
const RegionalSettings kPoint = RegionalSettings::ForLocale("en_US");

Variant Empty() { return Variant(Text()); }

struct ToNumberCase {
  const char* why;
  Variant input;
  eTypeInput type;
  const RegionalSettings* rs;
  Variant expected;
};

void PrintTo(const ToNumberCase& c, std::ostream* os) { *os << c.why; }

class ToNumberTable : public ::testing::TestWithParam<ToNumberCase> {};

TEST_P(ToNumberTable, GivesTheKindTheTypeCallsFor) {
  const ToNumberCase& c = GetParam();
  const Variant got = ToNumber(c.input, c.type, *c.rs);
  EXPECT_EQ(got, c.expected) << c.why << ": got " << Describe(got);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToNumberTable,
    ::testing::Values(
        // No number at all gives the empty text, whatever the type.
        ToNumberCase{"empty text, integer", Empty(), ccInteger, &kComma, Empty()},
        ToNumberCase{"Empty value, real", Variant(), ccReal, &kComma, Empty()},
        ToNumberCase{"Null value, string", Variant::Null(), ccString, &kPoint, Empty()},
        ToNumberCase{"abc, integer", Variant(u"abc"), ccInteger, &kPoint, Empty()},
        ToNumberCase{"abc, date", Variant(u"abc"), ccDate, &kPoint, Empty()},
        // Integer: halves to the even neighbour; the range ends are exact.
        ToNumberCase{"12", Variant(u"12"), ccInteger, &kComma, Variant::Integer(12)},
        ToNumberCase{"-7", Variant(u"-7"), ccInteger, &kComma, Variant::Integer(-7)},
        ToNumberCase{"2,5 rounds down to even", Variant(u"2,5"), ccInteger, &kComma, Variant::Integer(2)},
        ToNumberCase{"3,5 rounds up to even", Variant(u"3,5"), ccInteger, &kComma, Variant::Integer(4)},
        ToNumberCase{"-2.5 rounds to -2", Variant(u"-2.5"), ccInteger, &kPoint, Variant::Integer(-2)},
        ToNumberCase{"32767 is the last Integer", Variant(u"32767"), ccInteger, &kPoint, Variant::Integer(32767)},
        ToNumberCase{"-32768 is the first Integer", Variant::Long(-32768), ccInteger, &kPoint,
                     Variant::Integer(-32768)},
        // Real: the locale's decimal separator.
        ToNumberCase{"12,5 under a comma", Variant(u"12,5"), ccReal, &kComma, Variant::Double(12.5)},
        ToNumberCase{"12.5 under a point", Variant(u"12.5"), ccReal, &kPoint, Variant::Double(12.5)},
        ToNumberCase{"12.5 is no number under a comma", Variant(u"12.5"), ccReal, &kComma, Empty()},
        ToNumberCase{"Integer 0 becomes Double 0", Variant::Integer(0), ccReal, &kComma, Variant::Double(0)},
        // Other types read the leading number with "." only.
        ToNumberCase{"1,5 as text stops at the comma", Variant(u"1,5"), ccString, &kComma, Variant::Double(1)},
        ToNumberCase{"1,5 in a time field", Variant(u"1,5"), ccTime, &kComma, Variant::Double(1)},
        ToNumberCase{"blanks around 12", Variant(u" 12 "), ccDate, &kComma, Variant::Double(12)},
        ToNumberCase{"a Double 1.5 turns into the text 1,5 first", Variant::Double(1.5), ccString, &kComma,
                     Variant::Double(1)},
        ToNumberCase{"type outside the enumeration", Variant(u"7.25"), static_cast<eTypeInput>(99), &kPoint,
                     Variant::Double(7.25)}));

TEST(ToNumberOverflow, IntegerOutsideTheRangeFails) {
  for (const Variant& v : {Variant(u"40000"), Variant::Long(2147483647), Variant(u"-32769"), Variant(u"32767,5")}) {
    try {
      (void)ToNumber(v, ccInteger, kComma);
      ADD_FAILURE() << Describe(v) << " did not fail";
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.code(), ErrorCode::Overflow) << Describe(v);
    }
  }
  // The same values are plain Doubles for a real field.
  EXPECT_EQ(ToNumber(Variant::Long(2147483647), ccReal, kComma), Variant::Double(2147483647.0));
}

TEST(IntegerReadingsForTheCheck, ClampOrWidenInsteadOfFailing) {
  EXPECT_EQ(values::ToClampedInteger(Variant::Long(2147483647), kComma), Variant::Integer(32767));
  EXPECT_EQ(values::ToClampedInteger(Variant(u"-40000"), kComma), Variant::Integer(-32768));
  EXPECT_EQ(values::ToClampedInteger(Variant(u"2,5"), kComma), Variant::Integer(2));
  EXPECT_EQ(values::ToClampedInteger(Variant(u"abc"), kComma), Empty());
  EXPECT_EQ(values::ToWideInteger(Variant(u"040000"), kComma), Variant::Double(40000));
  EXPECT_EQ(values::ToWideInteger(Variant(u"32767,5"), kComma), Variant::Double(32768));
  EXPECT_EQ(values::ToWideInteger(Variant(u"-12"), kComma), Variant::Integer(-12));
  EXPECT_EQ(values::PlainIntegerText(Variant::Double(40000), kComma), u"40000");
  EXPECT_EQ(values::PlainIntegerText(Variant::Double(-1e20), kComma), u"-100000000000000000000");
  EXPECT_EQ(values::PlainIntegerText(Variant::Integer(-7), kComma), u"-7");
  EXPECT_EQ(values::PlainIntegerText(Empty(), kComma), u"");
}

// The readings round as the Integer conversion does, whatever the rounding
// mode a host has set: near the range ends a different rounding would move a
// value across them.
class RoundingMode {
 public:
  explicit RoundingMode(int mode) : saved_(std::fegetround()) { std::fesetround(mode); }
  ~RoundingMode() { std::fesetround(saved_); }
  RoundingMode(const RoundingMode&) = delete;
  RoundingMode& operator=(const RoundingMode&) = delete;

 private:
  int saved_;
};

TEST(IntegerReadingsForTheCheck, RoundLikeTheConversionUnderAnyRoundingMode) {
  for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    Variant clampedLow, wideLow, wideHigh, wideHalf;
    try {
      const RoundingMode set(mode);
      clampedLow = values::ToClampedInteger(Variant(u"-32768,7"), kComma);
      wideLow = values::ToWideInteger(Variant(u"-32768,7"), kComma);
      wideHigh = values::ToWideInteger(Variant(u"32767,2"), kComma);
      wideHalf = values::ToWideInteger(Variant(u"32767,5"), kComma);
    } catch (const PlatformError& e) {
      ADD_FAILURE() << "mode " << mode << ": " << e.what();
      continue;
    }
    EXPECT_EQ(clampedLow, Variant::Integer(-32768)) << "mode " << mode;
    EXPECT_EQ(wideLow, Variant::Double(-32769)) << "mode " << mode;
    EXPECT_EQ(wideHigh, Variant::Integer(32767)) << "mode " << mode;
    EXPECT_EQ(wideHalf, Variant::Double(32768)) << "mode " << mode;
  }
}

TEST(DecimalSeparator, IsOneCharacterOfTheLocaleAndStable) {
  EXPECT_EQ(values::DecimalSeparator(kComma), u",");
  EXPECT_EQ(values::DecimalSeparator(kPoint), u".");
  EXPECT_EQ(values::DecimalSeparator(kComma), values::DecimalSeparator(kComma));
}

struct NormalizeCase {
  Text input;
  const RegionalSettings* rs;
  Text expected;
};

TEST(NormalizeDecimal, PutsTheLocaleSeparatorForPointAndComma) {
  const NormalizeCase cases[] = {
      {u"1.5", &kComma, u"1,5"},   {u"1,5", &kComma, u"1,5"}, {u"0.25", &kComma, u"0,25"},
      {u"1,5", &kPoint, u"1.5"},   {u"", &kComma, u""},       {u"a.b,c", &kPoint, u"a.b.c"},
      {u"1.234,5", &kComma, u"1,234,5"},
  };
  for (const auto& c : cases) {
    const Text original = c.input;
    EXPECT_EQ(values::NormalizeDecimal(c.input, *c.rs), c.expected) << ToUtf8(c.input);
    EXPECT_EQ(c.input, original);
  }
  // Both separators in one text make two, which is no number any more.
  EXPECT_EQ(ToNumber(Variant(values::NormalizeDecimal(u"1.234,5", kComma)), ccReal, kComma), Empty());
}

struct ReplaceCase {
  const char* why;
  Text text, search, replacement, expected;
};

TEST(ReplaceAll, ReplacesEveryOccurrenceLeftToRight) {
  const ReplaceCase cases[] = {
      {"each point once", u"a.b.c", u".", u",", u"a,b,c"},
      {"same replacement ends", u"..", u".", u".", u".."},
      {"nothing to replace", u"abc", u".", u",", u"abc"},
      {"at both ends", u".a.", u".", u"-", u"-a-"},
      {"longer search", u"xabyab", u"ab", u"c", u"xcyc"},
      {"longer replacement", u"a.b", u".", u"<>", u"a<>b"},
      {"search resumes inside the replacement", u"aaa", u"aa", u"ba", u"bba"},
      {"empty text", u"", u".", u",", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(values::ReplaceAll(c.text, c.search, c.replacement), c.expected) << c.why;
}

TEST(ReplaceAll, HandlesOccurrencesBeyondPosition32767) {
  Text text(40000, u'x');
  text[39990] = u'.';
  text[5] = u'.';
  const Text out = values::ReplaceAll(text, u".", u",");
  EXPECT_EQ(out.size(), text.size());
  EXPECT_EQ(out[39990], u',');
  EXPECT_EQ(out[5], u',');
  EXPECT_EQ(out.find(u'.'), Text::npos);
}

TEST(ReplaceAll, RefusesArgumentsThatWouldNeverEnd) {
  for (const auto& [search, replacement] : {std::pair<Text, Text>{u"", u","}, {u"a", u"ba"}, {u".", u"x.."}}) {
    try {
      (void)values::ReplaceAll(u"a.a", search, replacement);
      ADD_FAILURE() << "no failure for " << ToUtf8(search) << " -> " << ToUtf8(replacement);
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.code(), ErrorCode::InvalidProcedureCall);
    }
  }
}

TEST(MaxOf, GivesTheGreaterAndTheSecondOnATie) {
  EXPECT_EQ(values::MaxOf(Variant::Integer(0), Variant::Integer(3)), Variant::Integer(3));
  EXPECT_EQ(values::MaxOf(Variant::Integer(0), Variant::Integer(-1)), Variant::Integer(0));
  // A tie gives b: tell them apart by kind.
  EXPECT_EQ(values::MaxOf(Variant::Integer(0), Variant::Long(0)), Variant::Long(0));
  EXPECT_EQ(values::MaxOf(Variant::Double(2.5), Variant::Integer(2)), Variant::Double(2.5));
}

}  // namespace
}  // namespace kiv
