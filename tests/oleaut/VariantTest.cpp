#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <kivinput/platform/oleaut/Variant.h>
#include "ErrorCodeOf.h"

namespace kiv {
namespace {

using testing_oleaut::CodeOf;

const char* Name(std::partial_ordering o) {
  if (o == std::partial_ordering::less) return "less";
  if (o == std::partial_ordering::greater) return "greater";
  if (o == std::partial_ordering::equivalent) return "equivalent";
  return "unordered";
}

TEST(VariantCompareTest, RulesAcrossKinds) {
  struct Row {
    Variant a;
    Variant b;
    const char* expected;
  };
  const Row rows[] = {
      // numbers by value, whatever their kinds
      {Variant::Integer(3), Variant::Double(3.0), "equivalent"},
      {Variant::Integer(0), Variant::Integer(3), "less"},
      {Variant::Long(70000), Variant::Integer(3), "greater"},
      {Variant::Single(2.5f), Variant::Double(2.5), "equivalent"},
      {Variant::Boolean(true), Variant::Integer(-1), "equivalent"},
      {Variant::Date(35927), Variant::Double(35927), "equivalent"},
      {Variant::Double(-1), Variant::Integer(0), "less"},
      // a number against a text: the number is smaller, the empty text included
      {Variant::Integer(0), Variant(u""), "less"},
      {Variant::Double(1e300), Variant(u""), "less"},
      {Variant(u""), Variant::Integer(5), "greater"},
      {Variant::Integer(5), Variant(u"5"), "less"},
      // Empty is the empty text against a text, and 0 against a number
      {Variant(), Variant(u""), "equivalent"},
      {Variant(u""), Variant(), "equivalent"},
      {Variant(), Variant(u"a"), "less"},
      {Variant(), Variant::Integer(0), "equivalent"},
      {Variant(), Variant::Integer(-1), "greater"},
      {Variant(), Variant(), "equivalent"},
      // Null is unordered against anything, itself and the empty text included
      {Variant::Null(), Variant(u""), "unordered"},
      {Variant::Null(), Variant::Null(), "unordered"},
      {Variant::Integer(1), Variant::Null(), "unordered"},
      // texts code unit by code unit
      {Variant(u"abc"), Variant(u"abd"), "less"},
      {Variant(u"B"), Variant(u"a"), "less"},        // upper case first
      {Variant(u"ab"), Variant(u"abc"), "less"},
      {Variant(u"é"), Variant(u"f"), "greater"},      // 233 after 102
      {Variant(u"10"), Variant(u"9"), "less"},        // no numeric reading of texts
      {Variant(u"x"), Variant(u"x"), "equivalent"},
      // a pair of surrogates is two code units: U+1F600 (D83D DE00) before U+FFFD
      {Variant(u"\U0001F600"), Variant(u"\uFFFD"), "less"},
      {Variant(u"a\U0001F600"), Variant(u"a\U0001F600"), "equivalent"},
      // a NaN has no order, like Null; infinities are numbers by value
      {Variant::Double(std::nan("")), Variant::Double(std::nan("")), "unordered"},
      {Variant::Double(std::nan("")), Variant::Integer(0), "unordered"},
      {Variant::Double(HUGE_VAL), Variant::Double(std::numeric_limits<double>::max()), "greater"},
      {Variant::Single(-HUGE_VALF), Variant::Long(-2147483647 - 1), "less"},
  };
  for (const auto& r : rows) {
    EXPECT_STREQ(Name(Compare(r.a, r.b)), r.expected) << Describe(r.a) << " vs " << Describe(r.b);
  }
}

TEST(VariantCompareTest, ObjectsCannotBeCompared) {
  const Variant font = Variant::Object(MakeDefaultFont());
  EXPECT_EQ(CodeOf([&] { (void)Compare(font, Variant::Integer(1)); }), ErrorCode::TypeMismatch);
}

TEST(VariantTest, EmptyTextCoversEmptyNullAndTheZeroLengthString) {
  EXPECT_TRUE(Variant().IsEmptyText());
  EXPECT_TRUE(Variant::Null().IsEmptyText());
  EXPECT_TRUE(Variant(u"").IsEmptyText());
  EXPECT_FALSE(Variant(u" ").IsEmptyText());
  EXPECT_FALSE(Variant::Integer(0).IsEmptyText());  // a number never is the empty text
}

TEST(VariantTest, EqualityIsKindAndValue) {
  EXPECT_EQ(Variant::Integer(1), Variant::Integer(1));
  EXPECT_NE(Variant::Integer(1), Variant::Long(1));
  EXPECT_NE(Variant::Integer(-1), Variant::Boolean(true));
  EXPECT_NE(Variant::Date(2), Variant::Double(2));
  EXPECT_NE(Variant(), Variant(u""));
  EXPECT_EQ(Variant(u"a"), Variant::String(u"a"));
}

TEST(VariantTest, TypedAccessRequiresTheExactKind) {
  EXPECT_EQ(Variant::Boolean(true).NumericValue(), -1.0);
  EXPECT_EQ(Variant().NumericValue(), 0.0);
  EXPECT_EQ(CodeOf([] { (void)Variant::Integer(1).AsLong(); }), ErrorCode::TypeMismatch);
  EXPECT_EQ(CodeOf([] { (void)Variant(u"1").NumericValue(); }), ErrorCode::TypeMismatch);
  EXPECT_EQ(CodeOf([] { (void)Variant::Null().NumericValue(); }), ErrorCode::TypeMismatch);
}

}  // namespace
}  // namespace kiv
