#include <gtest/gtest.h>

#include "maskedit/RecordingSink.h"
#include <kivinput/persistence/MemoryPropertyBag.h>

namespace kiv {
namespace {

using testing_maskedit::ErrorOf;

TEST(MemoryPropertyBagTest, AReadGivesTheStoredValueOrTheDefault) {
  MemoryPropertyBag bag;
  EXPECT_EQ(bag.ReadProperty(u"Dec", Variant::Integer(2)), Variant::Integer(2));
  bag.WriteProperty(u"Dec", Variant::Integer(4), Variant::Integer(2));
  EXPECT_EQ(bag.ReadProperty(u"Dec", Variant::Integer(2)), Variant::Integer(4));
  EXPECT_EQ(bag.ReadProperty(u"dec", Variant::Integer(2)), Variant::Integer(2));  // names match exactly
}

TEST(MemoryPropertyBagTest, AValueEqualToItsDefaultInKindAndValueIsLeftOut) {
  struct Row {
    const char* what;
    Variant value;
    Variant defaultValue;
    bool stored;
  } const rows[] = {
      {"the same Integer", Variant::Integer(0), Variant::Integer(0), false},
      {"the same text", Variant(u"##/##/####"), Variant(u"##/##/####"), false},
      {"a Long against an Integer of the same value", Variant::Long(0), Variant::Integer(0), true},
      {"the text \"0\" against the number 0", Variant(u"0"), Variant::Integer(0), true},
      {"another value", Variant::Boolean(false), Variant::Boolean(true), true},
      {"Empty against the empty text", Variant(), Variant(u""), true},
  };
  for (const Row& r : rows) {
    MemoryPropertyBag bag;
    bag.WriteProperty(u"P", r.value, r.defaultValue);
    EXPECT_EQ(bag.Contains(u"P"), r.stored) << r.what;
    EXPECT_EQ(bag.ReadProperty(u"P", r.defaultValue), r.value) << r.what;  // either way the value comes back
  }
}

TEST(MemoryPropertyBagTest, WritingTheDefaultDropsAnEarlierValue) {
  MemoryPropertyBag bag;
  bag.WriteProperty(u"A", Variant::Integer(1), Variant::Integer(0));
  bag.WriteProperty(u"B", Variant(u"x"), Variant(u""));
  bag.WriteProperty(u"A", Variant::Integer(5), Variant::Integer(0));  // keeps its place
  ASSERT_EQ(bag.Entries().size(), 2U);
  EXPECT_EQ(bag.Entries()[0].first, u"A");
  EXPECT_EQ(bag.Entries()[0].second, Variant::Integer(5));
  bag.WriteProperty(u"A", Variant::Integer(0), Variant::Integer(0));
  EXPECT_FALSE(bag.Contains(u"A"));
  EXPECT_EQ(bag.ReadProperty(u"A", Variant::Integer(0)), Variant::Integer(0));
}

TEST(MemoryPropertyBagTest, ObjectsAreKeptByReference) {
  MemoryPropertyBag bag;
  auto font = std::make_shared<Font>(u"Arial", 9.0);
  bag.WriteProperty(u"Font", Variant::Object(font), Variant());
  EXPECT_EQ(bag.ReadProperty(u"Font", Variant()).AsObject().get(), font.get());
}

TEST(MemoryPropertyBagTest, ReadsAndWritesCanBeMadeToFail) {
  MemoryPropertyBag bag;
  bag.Set(u"Text", Variant(u"abc"));
  bag.FailReads(true);
  EXPECT_EQ(ErrorOf([&] { bag.ReadProperty(u"Text", Variant(u"")); }), ErrorCode::AutomationError);
  bag.FailReads(false);
  bag.FailWrites(true, ErrorCode::PermissionDenied);
  EXPECT_EQ(ErrorOf([&] { bag.WriteProperty(u"Text", Variant(u"new"), Variant(u"")); }),
            ErrorCode::PermissionDenied);
  EXPECT_EQ(bag.ReadProperty(u"Text", Variant(u"")), Variant(u"abc"));  // the failed write stored nothing
}

}  // namespace
}  // namespace kiv
