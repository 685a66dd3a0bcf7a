// A new record's position and the table's count, given with its insert by
// Store::Add from the count the store keeps: they must be what counting the
// records gives, with other stores inserting and removing at the same time,
// and when the kept count is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "StoreFixture.h"

namespace kiv::records {
namespace {

using testing::StoreTest;

const TableSchema kLines{"lineas", {{"articulo", ColumnType::Text}, {"cantidad", ColumnType::Integer}}};

Values Line(std::int16_t quantity) { return {{"articulo", Variant(u"x")}, {"cantidad", Variant::Integer(quantity)}}; }

// What counting the records says of a key: its position and the count.
void ExpectCounted(Store& store, const Added& added, const std::string& step) {
  EXPECT_EQ(added.position, store.Position("lineas", added.key)) << step;
  EXPECT_EQ(added.count, store.Count("lineas")) << step;
}

// Two counters on one table, in turns: each insert's place is exact
// although the other store inserted and removed since its last one.
TEST_P(StoreTest, AddGivesThePlaceOfTheRecordWithAnotherStoreAtWork) {
  store_->EnsureTable(kLines);
  std::unique_ptr<Store> other = place_->Open();
  other->EnsureTable(kLines);
  struct Step {
    const char* what;
    bool byOther;
    bool remove;  // the first record still there, else an insert
  };
  const Step steps[] = {
      {"the first record of an empty table", false, false},
      {"the other store's first", true, false},
      {"after the other store's insert", false, false},
      {"the other store removes the first record", true, true},
      {"after a removal by the other store", false, false},
      {"the other store inserts after the removal", true, false},
      {"this store removes the first record", false, true},
      {"the other store after a removal by this one", true, false},
      {"this store again", false, false},
  };
  std::int16_t n = 0;
  for (const Step& s : steps) {
    Store& by = s.byOther ? *other : *store_;
    if (s.remove) {
      by.Remove("lineas", by.At("lineas", 0));
      continue;
    }
    const Added added = by.Add("lineas", Line(++n), NewEntryId());
    EXPECT_EQ(added.position, added.count - 1) << s.what << ": a new record is the last";
    ExpectCounted(*store_, added, s.what);
  }
  EXPECT_EQ(store_->Count("lineas"), 5);
}

// Four stores inserting at once: every record's place as of its insert is
// the place it has among all of them (none is removed), and it was the last.
TEST_P(StoreTest, AddsAtOnceEachGetTheirOwnPlace) {
  store_->EnsureTable(kLines);
  constexpr int kStores = 4;
  constexpr int kEach = 25;
  std::vector<std::vector<Added>> added(kStores);
  std::vector<std::string> failures(kStores);
  {
    std::vector<std::jthread> counters;
    for (int t = 0; t < kStores; ++t) {
      counters.emplace_back([&, t] {
        try {
          std::unique_ptr<Store> store = place_->Open();
          for (int i = 0; i < kEach; ++i) {
            added[t].push_back(store->Add("lineas", Line(static_cast<std::int16_t>(i)), NewEntryId()));
          }
        } catch (const RecordsError& e) {
          failures[t] = e.what();
        }
      });
    }
  }
  for (const std::string& f : failures) ASSERT_EQ(f, "");
  const std::vector<Key> keys = store_->Keys("lineas");
  ASSERT_EQ(keys.size(), std::size_t{kStores * kEach});
  for (int t = 0; t < kStores; ++t) {
    for (const Added& a : added[t]) {
      const auto at = std::find(keys.begin(), keys.end(), a.key);
      ASSERT_NE(at, keys.end());
      EXPECT_EQ(a.position, at - keys.begin()) << "key " << a.key;
      EXPECT_EQ(a.count, a.position + 1) << "key " << a.key;
    }
  }
}

// The kept count missing or wrong: the place given is still the counted one.
TEST_P(StoreTest, AddCountsATableWhoseCountIsMissing) {
  struct Case {
    const char* what;
    const char* sql;       // run beside the library after three records
    bool freshStore;       // the next insert by a store that has not fitted the table
    bool fitted;           // ... which then fits it (EnsureTable counts afresh)
  };
  const Case cases[] = {
      {"the counts' table dropped, a store that did not fit the table", "DROP TABLE record_counts", true, false},
      {"the counts' table dropped under the open store", "DROP TABLE record_counts", false, false},
      {"the table's count removed under the open store", "DELETE FROM record_counts", false, false},
      {"a record stored by a program that keeps no count, then a store fits the table",
       "INSERT INTO lineas (record_entry, articulo) VALUES ('00000000000000000000000000000001', 'y')", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    place_->Query("DROP TABLE IF EXISTS lineas");
    store_ = place_->Open();
    store_->EnsureTable(kLines);
    for (std::int16_t i = 1; i <= 3; ++i) store_->Add("lineas", Line(i), NewEntryId());
    place_->Query(c.sql);
    std::unique_ptr<Store> next = c.freshStore ? place_->Open() : nullptr;
    Store& by = next ? *next : *store_;
    if (c.fitted) by.EnsureTable(kLines);
    const Added added = by.Add("lineas", Line(9), NewEntryId());
    ExpectCounted(*store_, added, c.what);
    // And the count is kept again for the insert after it.
    ExpectCounted(*store_, by.Add("lineas", Line(10), NewEntryId()), c.what);
  }
}

// An entry sent again: the record it stored keeps its place.
TEST_P(StoreTest, AddOfAnEntryStoredAlreadyGivesThatRecordsPlace) {
  store_->EnsureTable(kLines);
  const EntryId entry = NewEntryId();
  const Added first = store_->Add("lineas", Line(1), entry);
  store_->Add("lineas", Line(2), NewEntryId());
  const Added again = store_->Add("lineas", Line(3), entry);
  EXPECT_EQ(again.key, first.key);
  EXPECT_EQ(again.position, 0);
  EXPECT_EQ(again.count, 2);
  // The keys given stay in step with the count after the refused insert.
  const Added next = store_->Add("lineas", Line(4), NewEntryId());
  EXPECT_EQ(next.position, 2);
  ExpectCounted(*store_, next, "after an entry sent again");
}

// The store's own table of counts is no table of records, in any case.
TEST_P(StoreTest, TheCountsTableIsNotATableOfRecords) {
  store_->EnsureTable(kLines);
  for (const char* name : {"record_counts", "RECORD_Counts"}) {
    std::string message;
    EXPECT_EQ(testing::ErrorOf([&] { store_->EnsureTable({name, {{"n", ColumnType::Integer}}}); }, &message),
              ErrorKind::BadName)
        << name;
    EXPECT_NE(message.find("keeps for itself"), std::string::npos) << message;
  }
  EXPECT_EQ(store_->Tables(), std::vector<std::string>{"lineas"});
}

}  // namespace
}  // namespace kiv::records
