#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include <kivinput/persistence/MemoryPropertyBag.h>
#include "maskedit/RecordingSink.h"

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

namespace kiv {
namespace {

// The bag answers a read of a name it does not hold without looking at its
// entries; names of the same length, first and last letters (and "AB" and
// "AZ;", which the bag files under the same mark) must still be told apart,
// also after one of them is removed or written again.
TEST(MemoryPropertyBagTest, NamesAreFoundAfterAnyOrderOfWritesAndRemovals) {
  MemoryPropertyBag bag;
  bag.Set(u"MinNum", Variant::Integer(1));
  bag.Set(u"MaxNum", Variant::Integer(2));
  bag.Set(u"AB", Variant::Integer(3));
  bag.Set(u"AZ;", Variant::Integer(4));
  bag.Set(u"", Variant::Integer(5));
  EXPECT_EQ(bag.ReadProperty(u"MinNum", Variant()), Variant::Integer(1));
  EXPECT_EQ(bag.ReadProperty(u"MaxNum", Variant()), Variant::Integer(2));
  EXPECT_EQ(bag.ReadProperty(u"MidNum", Variant()), Variant());  // same length, first and last letters
  EXPECT_TRUE(bag.Remove(u"AB"));
  EXPECT_FALSE(bag.Contains(u"AB"));
  EXPECT_EQ(bag.ReadProperty(u"AZ;", Variant()), Variant::Integer(4));
  EXPECT_TRUE(bag.Remove(u"MinNum"));
  EXPECT_FALSE(bag.Remove(u"MinNum"));
  EXPECT_EQ(bag.ReadProperty(u"MaxNum", Variant()), Variant::Integer(2));
  EXPECT_EQ(bag.ReadProperty(u"", Variant()), Variant::Integer(5));
  bag.Set(u"AB", Variant::Integer(6));
  bag.Set(u"AZ;", Variant::Integer(7));  // written again: one entry
  EXPECT_EQ(bag.ReadProperty(u"AB", Variant()), Variant::Integer(6));
  EXPECT_EQ(bag.ReadProperty(u"AZ;", Variant()), Variant::Integer(7));
  ASSERT_EQ(bag.Entries().size(), 4u);
  EXPECT_EQ(bag.Entries().back().first, u"AB");  // in the order of the first write
  // Read in the order of the writes, backwards, and each twice.
  const std::u16string names[] = {u"MaxNum", u"AZ;", u"", u"AB"};
  for (int round = 0; round < 2; ++round) {
    for (const auto& n : names) EXPECT_NE(bag.Find(n), nullptr) << ToUtf8(n);
    for (auto n = std::rbegin(names); n != std::rend(names); ++n) {
      EXPECT_NE(bag.Find(*n), nullptr) << ToUtf8(*n);
      EXPECT_NE(bag.Find(*n), nullptr) << ToUtf8(*n);
    }
  }
  // A copy keeps what it holds findable.
  const MemoryPropertyBag copy = bag;
  EXPECT_NE(copy.Find(u"MaxNum"), nullptr);
  EXPECT_EQ(copy.Find(u"MinNum"), nullptr);
  MemoryPropertyBag moved = std::move(bag);
  EXPECT_EQ(moved.ReadProperty(u"AZ;", Variant()), Variant::Integer(7));
  bag = copy;  // a moved-from bag can be assigned again
  EXPECT_EQ(bag.ReadProperty(u"MaxNum", Variant()), Variant::Integer(2));
  EXPECT_EQ(bag.Entries().size(), 4u);
}

}  // namespace
}  // namespace kiv
