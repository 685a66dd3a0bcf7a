// Records in order of entry: insert, browse, update, remove.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <set>
#include <string>

#include "StoreFixture.h"

namespace kiv::records {
namespace {

using testing::ErrorOf;
using testing::StoreTest;

const TableSchema kLines{"lineas", {{"articulo", ColumnType::Text}, {"cantidad", ColumnType::Integer}}};

Values Line(const char16_t* article, std::int16_t quantity) {
  return {{"articulo", Variant(article)}, {"cantidad", Variant::Integer(quantity)}};
}

TEST_P(StoreTest, KeysFollowTheOrderOfEntryAndPositionsMatchThem) {
  store_->EnsureTable(kLines);
  std::vector<Key> keys;
  for (std::int16_t i = 1; i <= 5; ++i) keys.push_back(store_->Insert("lineas", Line(u"x", i)));
  EXPECT_EQ(store_->Keys("lineas"), keys);
  EXPECT_EQ(store_->Count("lineas"), 5);
  for (std::int64_t i = 0; i < 5; ++i) {
    EXPECT_EQ(store_->At("lineas", i), keys[static_cast<std::size_t>(i)]);
    EXPECT_EQ(store_->Position("lineas", keys[static_cast<std::size_t>(i)]), i);
  }
  // Out of range on both sides.
  for (std::int64_t index : {std::int64_t{-1}, std::int64_t{5}}) {
    std::string message;
    EXPECT_EQ(ErrorOf([&] { store_->At("lineas", index); }, &message), ErrorKind::NoSuchRecord) << index;
    EXPECT_NE(message.find("no record at position " + std::to_string(index + 1)), std::string::npos) << message;
  }
  const std::vector<Record> all = store_->FetchAll("lineas");
  ASSERT_EQ(all.size(), 5u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].key, keys[i]);
    EXPECT_EQ(all[i].values[1].value, Variant::Integer(static_cast<std::int16_t>(i + 1)));
    EXPECT_EQ(all[i].entry.size(), 32u);
    // UTC time of entry in ISO form with milliseconds.
    ASSERT_EQ(all[i].entered.size(), 24u) << all[i].entered;
    EXPECT_EQ(all[i].entered[10], 'T');
    EXPECT_EQ(all[i].entered.back(), 'Z');
  }
}

// The time of entry is the clock's at the insert: UTC, to the millisecond
// (a local time, or a field of it off by one, falls outside the moments
// read around the insert).
TEST_P(StoreTest, TheTimeOfEntryIsTheMomentOfTheInsert) {
  store_->EnsureTable(kLines);
  const auto utcNow = [] {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return std::string(text);
  };
  for (int i = 0; i < 3; ++i) {  // the first insert of a store, and the ones after it
    const std::string before = utcNow();
    const Key key = store_->Insert("lineas", Line(u"x", static_cast<std::int16_t>(i)));
    const std::string after = utcNow();
    const std::string entered = store_->Fetch("lineas", key).entered;
    EXPECT_LE(before, entered) << "insert " << i;
    EXPECT_LE(entered, after) << "insert " << i;
  }
}

TEST_P(StoreTest, UpdateChangesOnlyTheNamedColumnsOfOneRecord) {
  store_->EnsureTable(kLines);
  const Key a = store_->Insert("lineas", Line(u"tornillo", 10));
  const Key b = store_->Insert("lineas", Line(u"tuerca", 20));
  store_->Update("lineas", a, {{"cantidad", Variant::Integer(11)}});
  store_->Update("lineas", b, {{"articulo", Variant()}});
  const Record ra = store_->Fetch("lineas", a);
  const Record rb = store_->Fetch("lineas", b);
  EXPECT_EQ(ra.values[0].value, Variant(u"tornillo"));
  EXPECT_EQ(ra.values[1].value, Variant::Integer(11));
  EXPECT_TRUE(rb.values[0].value.IsEmpty());
  EXPECT_EQ(rb.values[1].value, Variant::Integer(20));
  EXPECT_EQ(store_->Keys("lineas"), (std::vector<Key>{a, b}));  // an update does not move a record
}

TEST_P(StoreTest, RemoveTakesOneRecordAndItsKeyIsNotGivenAgain) {
  store_->EnsureTable(kLines);
  const Key a = store_->Insert("lineas", Line(u"a", 1));
  const Key b = store_->Insert("lineas", Line(u"b", 2));
  store_->Remove("lineas", b);
  EXPECT_EQ(store_->Keys("lineas"), std::vector<Key>{a});
  const Key c = store_->Insert("lineas", Line(u"c", 3));
  EXPECT_GT(c, b);  // the last record's key is not reused
  EXPECT_EQ(store_->Position("lineas", c), 1);
}

TEST_P(StoreTest, RecordsThatDoNotExistAreReportedAsMissing) {
  store_->EnsureTable(kLines);
  const Key a = store_->Insert("lineas", Line(u"a", 1));
  store_->Remove("lineas", a);
  const std::function<void()> calls[] = {
      [&] { store_->Fetch("lineas", a); },
      [&] { store_->Update("lineas", a, {{"cantidad", Variant::Integer(2)}}); },
      [&] { store_->Update("lineas", a, {}); },
      [&] { store_->Remove("lineas", a); },
      [&] { store_->Position("lineas", a); },
  };
  for (const auto& call : calls) {
    std::string message;
    EXPECT_EQ(ErrorOf(call, &message), ErrorKind::NoSuchRecord);
    EXPECT_NE(message.find("table \"lineas\" has no record " + std::to_string(a)), std::string::npos) << message;
  }
  EXPECT_EQ(store_->Count("lineas"), 0);
}

TEST_P(StoreTest, AnEntrySentAgainIsStoredOnceWithItsLatestValues) {
  store_->EnsureTable(kLines);
  const EntryId entry = NewEntryId();
  const Key first = store_->Insert("lineas", Line(u"tornillo", 10), entry);
  const Key again = store_->Insert("lineas", Line(u"tornillo", 12), entry);
  EXPECT_EQ(again, first);
  EXPECT_EQ(store_->Count("lineas"), 1);
  const Record r = store_->Fetch("lineas", first);
  EXPECT_EQ(r.entry, entry);
  EXPECT_EQ(r.values[1].value, Variant::Integer(12));
  // Another entry is another record.
  EXPECT_NE(store_->Insert("lineas", Line(u"tornillo", 12)), first);
  EXPECT_EQ(store_->Count("lineas"), 2);
}

TEST_P(StoreTest, EntryIdsAreUniqueAndMalformedOnesRefused) {
  std::set<EntryId> ids;
  for (int i = 0; i < 1000; ++i) ids.insert(NewEntryId());
  EXPECT_EQ(ids.size(), 1000u);
  store_->EnsureTable(kLines);
  for (const char* bad : {"", "abc", "0123456789ABCDEF0123456789abcdef", "0123456789abcdef0123456789abcdeg",
                          "0123456789abcdef0123456789abcdef0"}) {
    EXPECT_EQ(ErrorOf([&] { store_->Insert("lineas", Line(u"a", 1), bad); }), ErrorKind::BadValue) << bad;
  }
  EXPECT_EQ(store_->Count("lineas"), 0);
}

}  // namespace
}  // namespace kiv::records
