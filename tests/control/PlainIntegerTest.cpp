// The plain form of an integer entry: digits kept exactly, however many,
// other numbers rounded first.

#include "control/validation/PlainInteger.h"

#include <gtest/gtest.h>

#include "tests/control/FieldFixture.h"

namespace kiv::testing {
namespace {

TEST(PlainIntegerEntry, WritesTheEntryInPlainDigits) {
  struct Row {
    const char* why;
    Text typed;
    Text plain;
  };
  const Row rows[] = {
      {"leading zeros go", u"0150", u"150"},
      {"after the sign too", u"-07", u"-7"},
      {"zero keeps one digit", u"000", u"0"},
      {"minus zero is zero", u"-00", u"0"},
      {"a plus sign goes", u"+12", u"12"},
      {"blanks around go", u"  12 ", u"12"},
      {"beyond 2^53 every digit stays", u"0012345678901234567891", u"12345678901234567891"},
      {"negative beyond 2^53", u"-99999999999999999999", u"-99999999999999999999"},
      {"grouping is read by the locale", u"1.000", u"1000"},
      {"a decimal part rounds halves to even", u"40000,5", u"40000"},
      {"and up above the half", u"2,6", u"3"},
      {"a sign alone is no number", u"-", u""},
      {"blanks alone are no number", u"   ", u""},
      {"letters are no number", u"12a", u""},
  };
  for (const Row& r : rows) EXPECT_EQ(validation::PlainIntegerEntry(r.typed, Spain()), r.plain) << r.why;
}

}  // namespace
}  // namespace kiv::testing
