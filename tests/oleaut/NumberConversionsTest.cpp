#include <gtest/gtest.h>

#include <cfenv>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include <kivinput/platform/oleaut/CharConv.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/platform/oleaut/NumberText.h>
#include "ErrorCodeOf.h"
#include "LocaleFixtures.h"

namespace kiv::oleaut {
namespace {

using testing_oleaut::CodeOf;
using testing_oleaut::English;
using testing_oleaut::Spanish;
using testing_oleaut::U8;

// How one text reads as a number under a decimal comma (es_ES) and under a
// decimal point (en_US); nullopt where it is not a number.
struct TextReading {
  const char16_t* text;
  std::optional<double> spanish;
  std::optional<double> english;
};

const TextReading kTexts[] = {
    {u"1,5", 1.5, std::nullopt},        // the decimal comma is only a separator under es_ES
    {u"1.5", std::nullopt, 1.5},        // "." groups under es_ES, but "5" is no group of three
    {u"12", 12, 12},
    {u"-7", -7, -7},
    {u"+7", 7, 7},
    {u" 12 ", 12, 12},                  // blanks around the number
    {u"1.234,5", 1234.5, std::nullopt}, // grouping before the decimal comma
    {u"1,234.5", std::nullopt, 1234.5},
    {u"1,234,5", std::nullopt, std::nullopt},  // two decimal commas; en_US: "5" is no group
    {u"1.234.567", 1234567, std::nullopt},
    {u"1.23.456", std::nullopt, std::nullopt}, // a group of two is no group
    {u"1234.567", std::nullopt, 1234.567},     // es_ES: a first group may not exceed three digits
    {u".5", std::nullopt, 0.5},
    {u",5", 0.5, std::nullopt},
    {u"5,", 5, std::nullopt},                  // a separator with no digits after it
    {u"1,5,", std::nullopt, std::nullopt},
    {u"1e3", 1000, 1000},
    {u"2,5E-1", 0.25, std::nullopt},
    {u"1e", std::nullopt, std::nullopt},       // an exponent needs digits
    {u"", std::nullopt, std::nullopt},
    {u" ", std::nullopt, std::nullopt},
    {u"-", std::nullopt, std::nullopt},
    {u",", std::nullopt, std::nullopt},
    {u"abc", std::nullopt, std::nullopt},
    {u"12abc", std::nullopt, std::nullopt},
    {u"1 2", std::nullopt, std::nullopt},      // a blank inside the number
    {u"--1", std::nullopt, std::nullopt},
    {u"1e-400", 0, 0},                         // too small: zero
};

TEST(NumericTextTest, NumericTestAcceptsExactlyWhatToDoubleReads) {
  for (const auto& row : kTexts) {
    for (const auto* rs : {&Spanish(), &English()}) {
      const std::optional<double> expected = rs == &Spanish() ? row.spanish : row.english;
      SCOPED_TRACE(U8(row.text) + " under " + rs->localeName);
      const Variant v(row.text);
      EXPECT_EQ(IsNumeric(v, *rs), expected.has_value());
      if (expected) {
        EXPECT_DOUBLE_EQ(ToDouble(v, *rs), *expected);
      } else {
        EXPECT_EQ(CodeOf([&] { ToDouble(v, *rs); }), ErrorCode::TypeMismatch);
      }
    }
  }
}

TEST(NumericTextTest, AGroupingSeparatorThatIsTheDecimalSeparatorOrADigitGroupsNothing) {
  // Settings a user can make: the character must then keep its other meaning.
  RegionalSettings same = Spanish();
  same.groupingSeparator = same.decimalSeparator;
  EXPECT_DOUBLE_EQ(ToDouble(Variant(u"1,5"), same), 1.5);
  EXPECT_FALSE(IsNumeric(Variant(u"1,234,5"), same));
  RegionalSettings digit = English();
  digit.groupingSeparator = u'0';
  EXPECT_DOUBLE_EQ(ToDouble(Variant(u"1000"), digit), 1000);
}

TEST(NumericTextTest, NumericTestOfOtherKinds) {
  struct Row {
    Variant value;
    bool numeric;
  };
  const Row rows[] = {
      {Variant::Integer(3), true}, {Variant::Long(-3), true},   {Variant::Single(1.5f), true},
      {Variant::Double(2.5), true}, {Variant::Boolean(true), true}, {Variant(), false},
      {Variant::Null(), false},     {Variant::Date(35000), false},  {Variant::Object(MakeDefaultFont()), false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(IsNumeric(row.value, Spanish()), row.numeric) << Describe(row.value);
  }
}

TEST(NumericTextTest, NumberBeyondDoubleRangeIsNotNumericAndOverflows) {
  const Variant huge(u"1e400");
  EXPECT_FALSE(IsNumeric(huge, English()));
  EXPECT_EQ(CodeOf([&] { ToDouble(huge, English()); }), ErrorCode::Overflow);
}

TEST(IntegerConversionTest, RoundsHalvesToEvenAndChecksTheRange) {
  struct Row {
    Variant value;
    std::int16_t expected;
  };
  const Row rows[] = {
      {Variant::Double(2.5), 2},        {Variant::Double(3.5), 4},      {Variant::Double(-2.5), -2},
      {Variant::Double(-3.5), -4},      {Variant::Double(0.5), 0},      {Variant::Double(1.5), 2},
      {Variant::Double(2.4999), 2},     {Variant::Double(2.5001), 3},   {Variant::Double(-0.4), 0},
      {Variant(u"2,5"), 2},             {Variant(u"3,5"), 4},           {Variant(u"12"), 12},
      {Variant(u"-7"), -7},             {Variant(u"32767"), 32767},     {Variant(u"-32768"), -32768},
      {Variant::Double(32767.4), 32767},  // still rounds into the range
      {Variant::Double(-32768.5), -32768},  // the half goes to the even -32768
      {Variant::Long(-32768), -32768},  {Variant::Single(7.5f), 8},     {Variant::Boolean(true), -1},
      {Variant::Boolean(false), 0},     {Variant(), 0},                 {Variant::Date(300.75), 301},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ToInteger(row.value, Spanish()), row.expected) << Describe(row.value);
  }
}

TEST(IntegerConversionTest, FailuresCarryTheirCode) {
  struct Row {
    Variant value;
    ErrorCode code;
  };
  const Row rows[] = {
      {Variant(u"40000"), ErrorCode::Overflow},
      {Variant::Long(2147483647), ErrorCode::Overflow},
      {Variant(u"32768"), ErrorCode::Overflow},
      {Variant::Double(32767.5), ErrorCode::Overflow},  // the half rounds up to the even 32768
      {Variant::Double(-32769), ErrorCode::Overflow},
      {Variant::Double(std::nan("")), ErrorCode::Overflow},
      {Variant(u"abc"), ErrorCode::TypeMismatch},
      {Variant(u""), ErrorCode::TypeMismatch},
      {Variant(u"1.5"), ErrorCode::TypeMismatch},  // not a number under a decimal comma
      {Variant::Null(), ErrorCode::InvalidUseOfNull},
      {Variant::Object(MakeDefaultFont()), ErrorCode::TypeMismatch},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(CodeOf([&] { ToInteger(row.value, Spanish()); }), row.code) << Describe(row.value);
  }
}

TEST(IntegerConversionTest, FailureSaysWhatFailed) {
  struct Row {
    Variant value;
    const char* starts;
    const char* names;
  };
  const Row rows[] = {
      {Variant(u"40000"), "Overflow", "40000"},
      {Variant::Long(2147483647), "Overflow", "2147483647"},
      {Variant(u"abc"), "Type mismatch", "\"abc\""},
      {Variant::Null(), "Invalid use of Null", "Null"},
  };
  for (const auto& row : rows) {
    try {
      ToInteger(row.value, Spanish());
      ADD_FAILURE() << Describe(row.value) << " converted";
    } catch (const PlatformError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind(row.starts, 0), 0u) << what;
      EXPECT_NE(what.find(row.names), std::string::npos) << what;
      EXPECT_NE(what.find("Integer"), std::string::npos) << what;
    }
  }
}

TEST(IntegerConversionTest, DoesNotDependOnTheRoundingMode) {
  const int saved = std::fegetround();
  for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    EXPECT_EQ(ToInteger(Variant::Double(2.5), English()), 2);
    EXPECT_EQ(ToInteger(Variant::Double(-3.5), English()), -4);
    EXPECT_EQ(ToLong(Variant::Double(2.6), English()), 3);
  }
  std::fesetround(saved);
}

TEST(LongConversionTest, ConvertsAndChecksThe32BitRange) {
  EXPECT_EQ(ToLong(Variant::Long(2147483647), English()), 2147483647);
  EXPECT_EQ(ToLong(Variant(u"40000"), English()), 40000);
  EXPECT_EQ(ToLong(Variant(u"-2147483648"), English()), -2147483647 - 1);
  EXPECT_EQ(ToLong(Variant::Double(4.5), English()), 4);
  EXPECT_EQ(CodeOf([] { ToLong(Variant(u"2147483648"), English()); }), ErrorCode::Overflow);
  EXPECT_EQ(CodeOf([] { ToLong(Variant::Double(2147483647.5), English()); }), ErrorCode::Overflow);
}

TEST(SingleConversionTest, OverflowsBeyondTheSingleRange) {
  EXPECT_FLOAT_EQ(ToSingle(Variant(u"1,5"), Spanish()), 1.5f);
  EXPECT_EQ(CodeOf([] { ToSingle(Variant::Double(1e39), English()); }), ErrorCode::Overflow);
}

TEST(BooleanConversionTest, NumbersAndWords) {
  EXPECT_TRUE(ToBoolean(Variant::Integer(-1), English()));
  EXPECT_TRUE(ToBoolean(Variant::Double(0.5), English()));
  EXPECT_FALSE(ToBoolean(Variant::Integer(0), English()));
  EXPECT_FALSE(ToBoolean(Variant(), English()));
  EXPECT_TRUE(ToBoolean(Variant(u"true"), English()));
  EXPECT_FALSE(ToBoolean(Variant(u"FALSE"), English()));
  EXPECT_TRUE(ToBoolean(Variant(u"2,5"), Spanish()));
  EXPECT_EQ(CodeOf([] { ToBoolean(Variant(u"yes"), English()); }), ErrorCode::TypeMismatch);
  EXPECT_EQ(CodeOf([] { ToBoolean(Variant::Null(), English()); }), ErrorCode::InvalidUseOfNull);
}

TEST(NumberTextTest, NumbersAsTextUnderEachSeparator) {
  struct Row {
    Variant value;
    const char16_t* spanish;
    const char16_t* english;
  };
  const Row rows[] = {
      {Variant::Single(10.0f / 3.0f), u"3,333333", u"3.333333"},  // Single keeps 7 digits
      {Variant::Double(10.0 / 3.0), u"3,33333333333333", u"3.33333333333333"},  // Double 15
      {Variant::Double(12.5), u"12,5", u"12.5"},
      {Variant::Double(-0.25), u"-0,25", u"-0.25"},
      {Variant::Double(1234567.0), u"1234567", u"1234567"},  // no grouping
      {Variant::Double(1e15), u"1E+15", u"1E+15"},           // 16 digits need the exponent
      {Variant::Double(123456789012345.0), u"123456789012345", u"123456789012345"},
      {Variant::Double(0.00001), u"1E-05", u"1E-05"},
      {Variant::Double(0.0001), u"0,0001", u"0.0001"},
      {Variant::Double(-1.5e-7), u"-1,5E-07", u"-1.5E-07"},
      {Variant::Double(-0.0), u"0", u"0"},
      {Variant::Single(16777216.0f), u"1,677722E+07", u"1.677722E+07"},
      {Variant::Integer(-7), u"-7", u"-7"},
      {Variant::Integer(0), u"0", u"0"},
      {Variant::Long(2147483647), u"2147483647", u"2147483647"},
      {Variant::Boolean(true), u"True", u"True"},
      {Variant::Boolean(false), u"False", u"False"},
      {Variant(), u"", u""},
      {Variant(u"as is"), u"as is", u"as is"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(U8(ToText(row.value, Spanish())), U8(row.spanish)) << Describe(row.value);
    EXPECT_EQ(U8(ToText(row.value, English())), U8(row.english)) << Describe(row.value);
  }
}

TEST(NumberTextTest, TextOfNullOrObjectFails) {
  EXPECT_EQ(CodeOf([] { ToText(Variant::Null(), English()); }), ErrorCode::InvalidUseOfNull);
  EXPECT_EQ(CodeOf([] { ToText(Variant::Object(MakeDefaultFont()), English()); }), ErrorCode::TypeMismatch);
}

// Puts a decimal-comma locale into the C library for one scope, as a front end
// that calls setlocale does: an installed one, or else one compiled with
// localedef into a temporary folder.
class CommaCLocale {
 public:
  CommaCLocale() {
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    restore_ = before != nullptr ? before : "C";
    const char* path = std::getenv("LOCPATH");
    if (path != nullptr) locpath_ = path;
    active_ = TryNames() || UseCompiled();
  }
  ~CommaCLocale() {
    std::setlocale(LC_NUMERIC, restore_.c_str());
    if (locpath_) {
      setenv("LOCPATH", locpath_->c_str(), 1);
    } else {
      unsetenv("LOCPATH");
    }
  }
  CommaCLocale(const CommaCLocale&) = delete;
  CommaCLocale& operator=(const CommaCLocale&) = delete;
  bool active() const { return active_; }

 private:
  static bool TryNames() {
    for (const char* name : {"de_DE.UTF-8", "es_ES.UTF-8", "fr_FR.UTF-8"}) {
      if (std::setlocale(LC_NUMERIC, name) != nullptr && std::localeconv()->decimal_point[0] == ',') return true;
    }
    return false;
  }
  // A locale compiled once into the test's temporary folder and kept there.
  static bool UseCompiled() {
    const std::string dir = ::testing::TempDir() + "kivinput-locales";
    setenv("LOCPATH", dir.c_str(), 1);
    if (TryNames()) return true;
    const std::string command =
        "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' >/dev/null 2>&1";
    return std::system(command.c_str()) != -1 && TryNames();
  }

  std::string restore_;
  std::optional<std::string> locpath_;
  bool active_ = false;
};

TEST(NumberTextTest, ConversionsIgnoreTheCLibraryLocale) {
  const CommaCLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no decimal-comma C locale could be installed or compiled";
  EXPECT_EQ(U8(ToText(Variant::Double(12.5), English())), "12.5");
  EXPECT_EQ(U8(ToText(Variant::Single(0.25f), English())), "0.25");
  EXPECT_DOUBLE_EQ(ToDouble(Variant(u"12.5"), English()), 12.5);
  EXPECT_FALSE(IsNumeric(Variant(u"12,5"), English()));
  EXPECT_DOUBLE_EQ(Val(u"1.5"), 1.5);
}

TEST(NumberTextTest, WrittenNumbersReadBackToTheSameValue) {
  // The largest doubles would round up beyond the range at 15 digits; their
  // text must still read back, or a saved bound would be lost.
  constexpr double kMax = std::numeric_limits<double>::max();
  for (const double x : {1.0 / 3.0, -2.75, 1e-300, 6.02214076e23, 123456.789, kMax, -kMax,
                         std::nextafter(kMax, 0.0), std::numeric_limits<double>::denorm_min()}) {
    for (const auto* rs : {&Spanish(), &English()}) {
      const Text written = ToText(Variant::Double(x), *rs);
      ASSERT_TRUE(IsNumeric(Variant(written), *rs)) << U8(written);
      EXPECT_NEAR(ToDouble(Variant(written), *rs) / x, 1.0, 1e-14) << U8(written);
    }
  }
  EXPECT_EQ(U8(ToText(Variant::Double(kMax), English())), "1.79769313486231E+308");
  EXPECT_EQ(U8(ToText(Variant::Double(-kMax), Spanish())), "-1,79769313486231E+308");
}

// A written number reads as the standard library reads it: to the nearest
// double under the default rounding mode, and as the library does under the
// others. Short numbers are read through a whole number and a power of ten,
// longer ones through the library, and the two must not differ.
TEST(NumberTextTest, ReadsAsTheStandardLibraryUnderEveryRoundingMode) {
  struct Row {
    const char* why;
    const char16_t* text;
  };
  const Row rows[] = {
      {"two decimals", u"40.25"},
      {"no binary fraction: one rounding", u"0.1"},
      {"no binary fraction, three decimals", u"2.675"},
      {"negative", u"-7.125"},
      {"15 significant digits: the longest whole read exactly", u"123456789012345"},
      {"16 significant digits", u"1234567890123456"},
      {"2^53 + 1 rounds to even", u"9007199254740993"},
      {"15 significant digits with a fraction", u"12345678901234.5"},
      {"16 significant digits with a fraction", u"1234567890123.456"},
      {"leading zeros are not significant", u"000000000000000000012.5"},
      {"22 decimals: 10^22 is the last power of ten held exactly", u"0.0000000000000000000001"},
      {"23 decimals", u"0.00000000000000000000001"},
      {"23 decimals, nonzero first", u"1.2345678901234567890123"},
      {"an exponent of zero", u"1.5e0"},
      {"trailing zeros after the point", u"2.50000000000000000000000"},
  };
  const int saved = std::fegetround();
  for (const Row& r : rows) {
    const std::string ascii = U8(r.text);
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
      std::fesetround(mode);
      double library = 0.0;
      const std::errc ec = kiv::FromChars(ascii.data(), ascii.data() + ascii.size(), library).ec;
      const NumberReading read = ReadLocaleNumber(r.text, English());
      const double val = Val(r.text);
      std::fesetround(FE_TONEAREST);
      ASSERT_EQ(ec, std::errc()) << r.why;
      ASSERT_EQ(read.status, NumberStatus::Ok) << r.why;
      EXPECT_EQ(read.value, library) << r.why << ", rounding mode " << mode;
      EXPECT_EQ(val, library) << r.why << ", rounding mode " << mode;
    }
  }
  std::fesetround(saved);
}

TEST(ValTest, LeadingNumberWithThePointAsTheOnlySeparator) {
  struct Row {
    const char16_t* text;
    double expected;
  };
  const Row rows[] = {
      {u"12", 12},      {u"1,5", 1},          {u" 12 ", 12},      {u" 1 2 ", 12},     // blanks are dropped
      {u"1\t2\n3", 123}, {u"-", 0},           {u"", 0},           {u"abc", 0},
      {u"12abc", 12},   {u"1.5", 1.5},        {u"-1.5x", -1.5},   {u".5", 0.5},
      {u"1e3", 1000},   {u"1E-2", 0.01},      {u"2e", 2},         {u"2e+", 2},  // no exponent digits
      {u"1.2.3", 1.2},  {u"+4", 4},           {u"- 4", -4},       {u"007", 7},
      {u"1e-400", 0},
  };
  for (const auto& row : rows) {
    EXPECT_DOUBLE_EQ(Val(row.text), row.expected) << U8(row.text);
  }
  EXPECT_EQ(CodeOf([] { Val(u"1e400"); }), ErrorCode::Overflow);
}

TEST(ValTest, LeadingNumberWithTheLocaleSeparator) {
  EXPECT_DOUBLE_EQ(LeadingNumber(u"-12,5", u','), -12.5);
  EXPECT_DOUBLE_EQ(LeadingNumber(u"12.5", u','), 12);
}

}  // namespace
}  // namespace kiv::oleaut
