// What only a SQLite file shows: its log mode, its texts for decimals, a
// writer kept waiting by another, files that cannot be opened.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "StoreFixture.h"

namespace kiv::records {
namespace {

using testing::ErrorOf;
using testing::StorePlace;

class SQLiteFileTest : public ::testing::Test {
 protected:
  StorePlace place_{StoreKind::SQLite};
  std::unique_ptr<Store> store_ = place_.Open();
};

TEST_F(SQLiteFileTest, KeepsAWriteAheadLogAndDecimalsAsText) {
  EXPECT_EQ(place_.Query("PRAGMA journal_mode"), "wal");
  store_->EnsureTable({"t", {{"importe", ColumnType::Real}, {"fecha", ColumnType::Date}}});
  store_->Insert("t", {{"importe", Variant(u"12345678901234.5678")}, {"fecha", Variant::Date(35846.0)}});
  // Text in the file: no binary number on the way in, and a date a person can read.
  EXPECT_EQ(place_.Query("SELECT typeof(importe) || ' ' || importe || ' ' || fecha FROM t"),
            "text 12345678901234.5678 1998-02-20");
  EXPECT_EQ(place_.Query("SELECT count(*) FROM t WHERE entered_at LIKE '____-__-__T__:__:__.___Z'"), "1");
}

TEST_F(SQLiteFileTest, AWriterKeptWaitingLongerThanTheBusyTimeoutGivesUpAndStoresNothing) {
  store_->EnsureTable({"t", {{"a", ColumnType::Text}}});
  std::unique_ptr<Store> impatient = place_.Open({.busyTimeout = std::chrono::milliseconds(100)});
  impatient->Count("t");

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(place_.Where().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::string message;
  EXPECT_EQ(ErrorOf([&] { impatient->Insert("t", {{"a", Variant(u"x")}}); }, &message), ErrorKind::Busy);
  EXPECT_NE(message.find("stayed busy with another writer for longer than 100 ms"), std::string::npos) << message;
  EXPECT_NE(message.find(place_.Where()), std::string::npos) << message;
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  EXPECT_EQ(impatient->Count("t"), 0);
  impatient->Insert("t", {{"a", Variant(u"x")}});  // the same store goes on once the file is free
  EXPECT_EQ(store_->Count("t"), 1);
}

TEST_F(SQLiteFileTest, FilesThatCannotBeOpenedAreNamedInTheError) {
  for (const std::string& path : {place_.Folder() + "/no/such/folder/records.db", place_.Folder()}) {
    std::string message;
    EXPECT_EQ(ErrorOf([&] { OpenStore(path); }, &message), ErrorKind::Storage) << path;
    EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
  }
  std::string message;
  EXPECT_EQ(ErrorOf([&] { OpenStore(""); }, &message), ErrorKind::Storage);
}

TEST_F(SQLiteFileTest, AFileThatIsNotADatabaseIsRefused) {
  const std::string path = place_.Folder() + "/notes.txt";
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("this is not a database, just some text that is long enough to fill a header page of one\n", f);
  std::fclose(f);
  std::string message;
  EXPECT_EQ(ErrorOf([&] { OpenStore(path); }, &message), ErrorKind::Storage);
  EXPECT_NE(message.find(path), std::string::npos) << message;
}

}  // namespace

// Tables the library did not make, on both stores.
namespace {

using testing::StoreTest;

TEST_P(StoreTest, TablesAndColumnsMadeByOthersAreNotTakenForTheForms) {
  const bool sqlite = GetParam() == StoreKind::SQLite;
  place_->Query("CREATE TABLE otra (a TEXT)");
  std::string message;
  EXPECT_EQ(ErrorOf([&] { store_->EnsureTable({"otra", {{"a", ColumnType::Text}}}); }, &message),
            ErrorKind::TypeMismatch);
  EXPECT_NE(message.find("table \"otra\""), std::string::npos) << message;
  EXPECT_NE(message.find("is not a table of records"), std::string::npos) << message;
  EXPECT_EQ(ErrorOf([&] { store_->Count("otra"); }), ErrorKind::TypeMismatch);

  store_->EnsureTable({"t", {{"a", ColumnType::Text}}});
  place_->Query(sqlite ? "ALTER TABLE t ADD COLUMN medida REAL" : "ALTER TABLE t ADD COLUMN medida double precision");
  EXPECT_EQ(ErrorOf([&] { store_->EnsureTable({"t", {{"medida", ColumnType::Real}}}); }, &message),
            ErrorKind::TypeMismatch);
  EXPECT_NE(message.find(sqlite ? "the store holds \"REAL\" values" : "the store holds \"double precision\" values"),
            std::string::npos)
      << message;
  EXPECT_EQ(store_->Tables(), std::vector<std::string>{"t"});
}

}  // namespace
}  // namespace kiv::records
