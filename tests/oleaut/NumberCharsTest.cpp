// Number texts of both builds: the standard library's to_chars and
// from_chars natively, our own where the library lacks them (the browser
// build). Transcripts hold these texts, so the two must agree to the
// character. The expected texts are what the native library writes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <system_error>

#include <kivinput/platform/oleaut/CharConv.h>

namespace kiv {
namespace {

enum class Which { Built, Ours };  // what the build uses, and our own unit everywhere

std::string Write(Which which, double v) {
  char buf[1100];
  const auto r = which == Which::Built ? ToChars(buf, buf + sizeof buf, v) : charconv::ToChars(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

std::string Write(Which which, double v, std::chars_format format) {
  char buf[1100];
  const auto r = which == Which::Built ? ToChars(buf, buf + sizeof buf, v, format)
                                       : charconv::ToChars(buf, buf + sizeof buf, v, format);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

std::string Write(Which which, double v, std::chars_format format, int precision) {
  char buf[1100];
  const auto r = which == Which::Built ? ToChars(buf, buf + sizeof buf, v, format, precision)
                                       : charconv::ToChars(buf, buf + sizeof buf, v, format, precision);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

class NumberCharsTest : public testing::TestWithParam<Which> {};

TEST_P(NumberCharsTest, ShortestTextsOfHardNumbers) {
  struct Row {
    const char* why;
    double value;
    const char* plain;       // the shorter of positional and exponent form, positional on a tie
    const char* fixed;       // positional; nullptr where it runs to hundreds of digits
    const char* scientific;
  };
  const double min = std::numeric_limits<double>::denorm_min();
  const Row rows[] = {
      {"no exact binary form", 0.1, "0.1", "0.1", "1e-01"},
      {"the exponent form is shorter", 1e21, "1e+21", "1000000000000000000000", "1e+21"},
      {"a whole number beyond 2^53 is written exactly", 1e23, "1e+23", "99999999999999991611392", "1e+23"},
      {"the double after 1e23 needs 17 digits", std::nextafter(1e23, 2e23), "1.0000000000000001e+23",
       "100000000000000008388608", "1.0000000000000001e+23"},
      {"the smallest denormal", min, "5e-324", nullptr, "5e-324"},
      {"two smallest denormals", 2 * min, "1e-323", nullptr, "1e-323"},
      {"three smallest denormals", 3 * min, "1.5e-323", nullptr, "1.5e-323"},
      {"the largest denormal", std::nextafter(std::numeric_limits<double>::min(), 0.0), "2.225073858507201e-308",
       nullptr, "2.225073858507201e-308"},
      {"the smallest normal", std::numeric_limits<double>::min(), "2.2250738585072014e-308", nullptr,
       "2.2250738585072014e-308"},
      {"the largest double", std::numeric_limits<double>::max(), "1.7976931348623157e+308", nullptr,
       "1.7976931348623157e+308"},
      {"2^53 + 1 reads as 2^53", 9007199254740993.0, "9007199254740992", "9007199254740992", "9.007199254740992e+15"},
      {"2^53 - 1", 9007199254740991.0, "9007199254740991", "9007199254740991", "9.007199254740991e+15"},
      {"2^60: positional is shorter and exact", 1152921504606846976.0, "1152921504606846976", "1152921504606846976",
       "1.152921504606847e+18"},
      {"2^63", 9223372036854775808.0, "9223372036854775808", "9223372036854775808", "9.223372036854776e+18"},
      {"a power of two: the interval below is half the one above", std::ldexp(1.0, 89), "6.189700196426902e+26",
       "618970019642690137449562112", "6.189700196426902e+26"},
      {"2^-44", std::ldexp(1.0, -44), "5.684341886080802e-14", "0.00000000000005684341886080802",
       "5.684341886080802e-14"},
      {"negative zero keeps its sign", -0.0, "-0", "-0", "-0e+00"},
      {"zero", 0.0, "0", "0", "0e+00"},
      {"a tie of lengths goes to positional", 1e4, "10000", "10000", "1e+04"},
      {"100", 100.0, "100", "100", "1e+02"},
      {"1e15", 1e15, "1e+15", "1000000000000000", "1e+15"},
      {"small: the exponent has two digits", 1e-5, "1e-05", "0.00001", "1e-05"},
      {"9.5e-5", 9.5e-5, "9.5e-05", "0.000095", "9.5e-05"},
      {"2/3", 2.0 / 3.0, "0.6666666666666666", "0.6666666666666666", "6.666666666666666e-01"},
      {"negative", -1234.5, "-1234.5", "-1234.5", "-1.2345e+03"},
      {"123456.789", 123456.789, "123456.789", "123456.789", "1.23456789e+05"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    EXPECT_EQ(Write(GetParam(), r.value), r.plain);
    if (r.fixed != nullptr) {
      EXPECT_EQ(Write(GetParam(), r.value, std::chars_format::fixed), r.fixed);
    }
    EXPECT_EQ(Write(GetParam(), r.value, std::chars_format::scientific), r.scientific);
  }
  const std::string smallest = Write(GetParam(), min, std::chars_format::fixed);
  EXPECT_EQ(smallest, "0." + std::string(323, '0') + "5") << "5e-324 has 324 places";
  const std::string largest = Write(GetParam(), std::numeric_limits<double>::max(), std::chars_format::fixed);
  EXPECT_EQ(largest.size(), 309u);
  EXPECT_EQ(largest.substr(0, 20), "17976931348623157081") << "written exactly, not as the shortest digits";
}

TEST_P(NumberCharsTest, TextsWithAPrecisionAreRoundedExactly) {
  struct Row {
    double value;
    std::chars_format format;
    int precision;
    const char* text;
    const char* why;
  };
  const Row rows[] = {
      {2.5, std::chars_format::fixed, 0, "2", "a tie rounds to even"},
      {3.5, std::chars_format::fixed, 0, "4", "a tie rounds to even"},
      {0.125, std::chars_format::fixed, 2, "0.12", "an exact tie in binary"},
      {0.1, std::chars_format::fixed, 20, "0.10000000000000000555", "the exact binary value"},
      {1e23, std::chars_format::fixed, 0, "99999999999999991611392", "a whole number exactly"},
      {-0.4, std::chars_format::fixed, 0, "-0", "the sign of a value rounded to zero"},
      {-1.7976931348623157e308, std::chars_format::scientific, 17, "-1.79769313486231571e+308", "the largest"},
      {5e-324, std::chars_format::scientific, 17, "4.94065645841246544e-324", "the smallest"},
      {0.1, std::chars_format::general, 15, "0.1", "general drops trailing zeros"},
      {1234567.0, std::chars_format::general, 6, "1.23457e+06", "general turns to the exponent form"},
      {0.0001, std::chars_format::general, 15, "0.0001", "down to 1e-4 positional"},
      {0.00001, std::chars_format::general, 15, "1e-05", "below 1e-4 the exponent form"},
      {1e15, std::chars_format::general, 15, "1e+15", "as many digits as the precision: exponent form"},
      {123456789012345.0, std::chars_format::general, 15, "123456789012345", "fifteen digits fit"},
      {2.0 / 3.0, std::chars_format::general, 15, "0.666666666666667", "rounded up"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Write(GetParam(), r.value, r.format, r.precision), r.text) << r.why;
  }
}

TEST_P(NumberCharsTest, NonFiniteValuesAndAShortBuffer) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(Write(GetParam(), inf), "inf");
  EXPECT_EQ(Write(GetParam(), -inf), "-inf");
  EXPECT_EQ(Write(GetParam(), std::numeric_limits<double>::quiet_NaN()), "nan");
  EXPECT_EQ(Write(GetParam(), -inf, std::chars_format::fixed, 2), "-inf");
  char buf[4];
  const auto r = GetParam() == Which::Built ? ToChars(buf, buf + sizeof buf, 0.125)
                                            : charconv::ToChars(buf, buf + sizeof buf, 0.125);
  EXPECT_EQ(r.ec, std::errc::value_too_large) << "\"0.125\" needs five";
  EXPECT_EQ(r.ptr, buf + sizeof buf);
}

TEST_P(NumberCharsTest, ReadsDecimalTextsAsTheNativeLibraryDoes) {
  constexpr std::size_t kAll = std::string::npos;
  struct Row {
    std::string text;
    std::errc ec;
    std::size_t used;  // characters taken (kAll: the whole text)
    double value;      // the value read, or the one left in place (42)
    const char* why;
  };
  const double min = std::numeric_limits<double>::denorm_min();
  const Row rows[] = {
      {"0.1", std::errc(), 3, 0.1, "nearest double"},
      {"9007199254740993", std::errc(), 16, 9007199254740992.0, "2^53 + 1: a tie, to the even 2^53"},
      {"9007199254740993.0000000000000000000000000001", std::errc(), 45, 9007199254740994.0,
       "just above the tie: upwards"},
      {"2.4703282292062327208828439643411068618252990130716238221279284125033775363510437593264991818081799618989828234772285886546332835517796989819938739800539093906315035659515570226392290858392449105184435931802849936536152500319370457678249219365623669863658480757001585769269903706311928279558551332927834338409351978015531246597263579574622766465272827220056374006485499977096599470454020828166226237857393450736339007967761930577506740176324673600968951340535537458516661134223766678604162159680461914467291840300530057530849048765391711386591646239524912623653881879636239373280423891018672348497668235089863388587925628302755995657524455507255189313690836254779186948667994968324049705821028513185451396213837722826145437693412532098591327667236328125e-324",
       std::errc::result_out_of_range, kAll, 42.0, "exactly half the smallest denormal: a tie, to zero"},
      {std::string("2.4703282292062327208828439643411068618252990130716238221279284125033775363510437593264991818081799618989828234772285886546332835517796989819938739800539093906315035659515570226392290858392449105184435931802849936536152500319370457678249219365623669863658480757001585769269903706311928279558551332927834338409351978015531246597263579574622766465272827220056374006485499977096599470454020828166226237857393450736339007967761930577506740176324673600968951340535537458516661134223766678604162159680461914467291840300530057530849048765391711386591646239524912623653881879636239373280423891018672348497668235089863388587925628302755995657524455507255189313690836254779186948667994968324049705821028513185451396213837722826145437693412532098591327667236328125") +
           std::string(40, '0') + "1e-324",
       std::errc(), kAll, min, "half the smallest denormal and a little more: up to it"},
      {"2e-324", std::errc::result_out_of_range, 6, 42.0, "rounds to zero"},
      {"3e-324", std::errc(), 6, min, "rounds to the smallest denormal"},
      {"1e-400", std::errc::result_out_of_range, 6, 42.0, "far below"},
      {"1e400", std::errc::result_out_of_range, 5, 42.0, "far above"},
      {"-1e400", std::errc::result_out_of_range, 6, 42.0, "far above, negative"},
      {"1.7976931348623158e308", std::errc(), 22, 1.7976931348623157e308, "rounds down to the largest"},
      {"1.7976931348623159e308", std::errc::result_out_of_range, 22, 42.0, "rounds beyond the largest"},
      {"0e999999", std::errc(), 8, 0.0, "zero digits cannot overflow"},
      {"-0", std::errc(), 2, -0.0, "negative zero"},
      {".5", std::errc(), 2, 0.5, "no whole part"},
      {"5.", std::errc(), 2, 5.0, "no fraction"},
      {"1e", std::errc(), 1, 1.0, "an exponent without digits is not taken"},
      {"1e+", std::errc(), 1, 1.0, "nor with a sign alone"},
      {"-.5e-1x", std::errc(), 6, -0.05, "stops at the first character of no number"},
      {"0x10", std::errc(), 1, 0.0, "no hexadecimal form"},
      {"+1", std::errc::invalid_argument, 0, 42.0, "no plus sign"},
      {" 1", std::errc::invalid_argument, 0, 42.0, "no leading blank"},
      {".", std::errc::invalid_argument, 0, 42.0, "no digits"},
      {"-", std::errc::invalid_argument, 0, 42.0, "a sign alone"},
      {"", std::errc::invalid_argument, 0, 42.0, "nothing"},
      {"00000000000000000000000000000000000000000012345678901234567890123456789e-50", std::errc(), kAll,
       1.2345678901234568e-22, "many digits"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    double value = 42.0;
    const char* first = r.text.data();
    const char* last = first + r.text.size();
    const auto got = GetParam() == Which::Built ? FromChars(first, last, value) : charconv::FromChars(first, last, value);
    EXPECT_EQ(got.ec, r.ec);
    EXPECT_EQ(got.ptr - first, static_cast<std::ptrdiff_t>(r.used == kAll ? r.text.size() : r.used));
    EXPECT_EQ(BitCast<std::uint64_t>(value), BitCast<std::uint64_t>(r.value)) << value;
  }
  double value = 0.0;
  const std::string infinity = "-Infinity";
  EXPECT_EQ(charconv::FromChars(infinity.data(), infinity.data() + infinity.size(), value).ptr,
            infinity.data() + infinity.size());
  EXPECT_EQ(value, -std::numeric_limits<double>::infinity());
}

INSTANTIATE_TEST_SUITE_P(Units, NumberCharsTest, testing::Values(Which::Built, Which::Ours),
                         [](const testing::TestParamInfo<Which>& param) {
                           return param.param == Which::Built ? std::string("OfTheBuild") : std::string("OurOwn");
                         });

#if KIVINPUT_STD_FLOAT_CHARCONV
// Natively the library's texts are at hand: ours must be the same for any
// double, in every form, and read back the same.
TEST(NumberCharsAgreementTest, OurTextsAreTheLibrarysForRandomDoubles) {
  std::mt19937_64 random(20261225);
  std::uniform_int_distribution<int> digits(1, 17);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 4000; ++i) {
    // Any bit pattern, and short decimals, which are the most of what users type.
    double v = BitCast<double>(random());
    if (i % 2 == 1) v = std::round(std::ldexp(static_cast<double>(random() >> 11), -53) * std::pow(10.0, digits(random))) *
                        std::pow(10.0, exponent(random));
    if (!std::isfinite(v)) continue;
    SCOPED_TRACE(Write(Which::Built, v, std::chars_format::scientific, 17));
    ASSERT_EQ(Write(Which::Ours, v), Write(Which::Built, v));
    ASSERT_EQ(Write(Which::Ours, v, std::chars_format::fixed), Write(Which::Built, v, std::chars_format::fixed));
    ASSERT_EQ(Write(Which::Ours, v, std::chars_format::scientific), Write(Which::Built, v, std::chars_format::scientific));
    const std::string text = Write(Which::Built, v, std::chars_format::general, digits(random));
    double ours = 42.0, theirs = 42.0;
    const auto a = charconv::FromChars(text.data(), text.data() + text.size(), ours);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    ASSERT_EQ(a.ec, b.ec) << text;
    ASSERT_EQ(a.ptr, b.ptr) << text;
    ASSERT_EQ(BitCast<std::uint64_t>(ours), BitCast<std::uint64_t>(theirs)) << text;
  }
}
#endif

}  // namespace
}  // namespace kiv
