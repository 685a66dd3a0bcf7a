// Exact decimals: the canonical text every store holds for a real number.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <kivinput/records/Decimal.h>

namespace kiv::records {
namespace {

struct CanonicalCase {
  const char* text;
  char separator;
  const char* canonical;  // nullptr: refused
};

TEST(DecimalTest, CanonicalFormOfWrittenNumbers) {
  const CanonicalCase cases[] = {
      {"0.1", '.', "0.1"},
      {"12345678901234.5678", '.', "12345678901234.5678"},  // more digits than a double holds
      {"-12345678901234.5678", '.', "-12345678901234.5678"},
      {"1,50", ',', "1.5"},     // the locale's separator; the trailing zero is no digit of the number
      {"+007", '.', "7"},       // leading zeros and a plus sign go
      {"  42  ", '.', "42"},    // blanks around it go
      {"-0.0", '.', "0"},       // zero has no sign
      {".5", '.', "0.5"},
      {"5.", '.', "5"},
      {"1.5E3", '.', "1500"},   // the exponent moves the point
      {"1.5e-3", '.', "0.0015"},
      {"123e-2", '.', "1.23"},
      {"0.000000000000000000001", '.', "0.000000000000000000001"},
      {"1.5", ',', nullptr},    // "." is not the separator asked for
      {"1.234,5", ',', nullptr},  // grouping is refused
      {"", '.', nullptr},
      {"-", '.', nullptr},
      {".", '.', nullptr},
      {"1e", '.', nullptr},
      {"1e12345", '.', nullptr},  // five exponent digits: beyond what a store keeps
      {"1 2", '.', nullptr},
      {"0x10", '.', nullptr},
      {"inf", '.', nullptr},
  };
  for (const CanonicalCase& c : cases) {
    const std::optional<std::string> got = CanonicalDecimal(c.text, c.separator);
    if (c.canonical) {
      EXPECT_EQ(got, std::optional<std::string>(c.canonical)) << '"' << c.text << '"';
    } else {
      EXPECT_EQ(got, std::nullopt) << '"' << c.text << '"';
    }
  }
}

// The written form keeps the fraction's digits as typed, trailing zeros
// included; CanonicalDecimal of it is the same number as of the text.
TEST(DecimalTest, WrittenFormKeepsTheDigitsOfTheFraction) {
  const CanonicalCase cases[] = {
      {"12,50", ',', "12.50"},
      {"0,10", ',', "0.10"},
      {"-3,0", ',', "-3.0"},
      {"12.50", '.', "12.50"},
      {"125", ',', "125"},       // no fraction typed: none added
      {"5,", ',', "5"},          // a separator with no digit after it is no fraction
      {",5", ',', "0.5"},
      {"+007,500", ',', "7.500"},  // leading zeros go, trailing ones stay
      {"-0,0", ',', "0.0"},       // zero has no sign, but keeps its scale
      {"0", '.', "0"},
      {"1e3", '.', "1000"},       // the exponent moves the point
      {"1.50E1", '.', "15.0"},    // ... past one digit of the fraction
      {"1.5E3", '.', "1500"},     // ... past all of it: no fraction left
      {"1.5e-3", '.', "0.0015"},  // ... and into it
      {"12345678901234,5670", ',', "12345678901234.5670"},
      {"12,50", '.', nullptr},    // "," is not the separator asked for
      {"1.234,50", ',', nullptr},
      {"", ',', nullptr},
  };
  for (const CanonicalCase& c : cases) {
    const std::optional<std::string> got = WrittenDecimal(c.text, c.separator);
    if (c.canonical) {
      EXPECT_EQ(got, std::optional<std::string>(c.canonical)) << '"' << c.text << '"';
      EXPECT_EQ(CanonicalDecimal(*got), CanonicalDecimal(c.text, c.separator)) << '"' << c.text << "\": another number";
    } else {
      EXPECT_EQ(got, std::nullopt) << '"' << c.text << '"';
    }
  }
}

TEST(DecimalTest, NumberValuesGiveTheirShortestExactDecimal) {
  EXPECT_EQ(DecimalOf(Variant::Double(0.1)), "0.1");
  EXPECT_EQ(DecimalOf(Variant::Double(1.0 / 3)), "0.3333333333333333");
  EXPECT_EQ(DecimalOf(Variant::Double(1e21)), "1000000000000000000000");
  EXPECT_EQ(DecimalOf(Variant::Double(-2.5e-7)), "-0.00000025");
  EXPECT_EQ(DecimalOf(Variant::Single(0.1f)), "0.1");  // a Single's own shortest form, not its double's
  EXPECT_EQ(DecimalOf(Variant::Integer(-32768)), "-32768");
  EXPECT_EQ(DecimalOf(Variant::Long(2147483647)), "2147483647");
  EXPECT_EQ(DecimalOf(Variant(u"0012.340")), "12.340");  // a text keeps the digits of its fraction
  EXPECT_EQ(DecimalOf(Variant::Double(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
  EXPECT_EQ(DecimalOf(Variant::Double(std::numeric_limits<double>::infinity())), std::nullopt);
  EXPECT_EQ(DecimalOf(Variant(u"1,5")), std::nullopt);
  EXPECT_EQ(DecimalOf(Variant(u"١٢")), std::nullopt);  // digits of another script are not ASCII digits
  EXPECT_EQ(DecimalOf(Variant::Date(3.0)), std::nullopt);
  EXPECT_EQ(DecimalOf(Variant()), std::nullopt);
}

TEST(DecimalTest, EveryDoubleComesBackFromItsDecimal) {
  const double values[] = {0.1, 0.2 + 0.1, 1.0 / 3, 123456.789, -9.87654321e-12, 1.7976931348623157e308,
                           4.9406564584124654e-324, 2.2250738585072014e-308};
  for (double d : values) {
    const std::optional<std::string> text = DecimalOf(Variant::Double(d));
    ASSERT_TRUE(text) << d;
    EXPECT_EQ(DecimalToDouble(*text), d) << *text;
  }
  EXPECT_EQ(DecimalToDouble("1.50"), std::nullopt);  // not canonical
  EXPECT_EQ(DecimalToDouble("1" + std::string(400, '0')), std::nullopt);  // beyond a double
}

}  // namespace
}  // namespace kiv::records
