// A bound as a refusal message writes it: numbers in positional digits with
// "." whatever the locale, one blank before a number that is not negative,
// and never an exponent, whatever the size of the number.

#include <gtest/gtest.h>

#include <ostream>

#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/platform/oleaut/Text.h>
#include "control/validation/BoundText.h"

namespace kiv::testing {
namespace {

struct BoundCase {
  const char* why;
  Variant bound;
  Text written;
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.why; }

class NumberBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(NumberBound, IsWrittenInDigitsWithoutAnExponent) {
  // A decimal comma locale: the message's separator is still ".".
  const RegionalSettings rs = RegionalSettings::ForLocale("es_ES");
  EXPECT_EQ(ToUtf8(validation::BoundText(GetParam().bound, rs)), ToUtf8(GetParam().written));
}

const BoundCase kNumbers[] = {
    {"a million: the shortest general form would be 1e+06", Variant::Double(1000000), u" 1000000"},
    {"a million as a Long", Variant::Long(1000000), u" 1000000"},
    {"1e15: sixteen digits", Variant::Double(1e15), u" 1000000000000000"},
    {"a negative billion has its sign and no blank", Variant::Double(-1e9), u"-1000000000"},
    {"one millionth: the general form would be 1e-06", Variant::Double(0.000001), u" 0.000001"},
    {"a negative small fraction", Variant::Double(-0.00025), u"-0.00025"},
    {"a fraction keeps the digits that read back", Variant::Double(12.5), u" 12.5"},
    {"the largest Integer", Variant::Integer(32767), u" 32767"},
    {"the creation default of MaxNum", Variant::Long(2147483647), u" 2147483647"},
    {"zero has its blank", Variant::Double(0.0), u" 0"},
    {"minus zero is zero", Variant::Double(-0.0), u" 0"},
    {"a Single bound as the double it holds", Variant::Single(0.5F), u" 0.5"},
};
INSTANTIATE_TEST_SUITE_P(Bounds, NumberBound, ::testing::ValuesIn(kNumbers));

TEST(NumberBoundSize, TheLargestDoubleIsWrittenWithAllItsDigits) {
  const RegionalSettings rs = RegionalSettings::ForLocale("en_US");
  const std::string text = ToUtf8(validation::BoundText(Variant::Double(1.7976931348623157e308), rs));
  EXPECT_EQ(text.size(), 310U) << text;  // the blank and 309 digits
  EXPECT_EQ(text.substr(0, 17), " 1797693134862315");
  EXPECT_EQ(text.find_first_of("eE."), std::string::npos) << text;
}

}  // namespace
}  // namespace kiv::testing
