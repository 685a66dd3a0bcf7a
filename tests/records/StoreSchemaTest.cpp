// A form's table in a store: created, grown, and refused where it does not fit.
#include <gtest/gtest.h>

#include <functional>

#include "StoreFixture.h"

namespace kiv::records {
namespace {

using testing::ErrorOf;
using testing::StoreTest;
using testing::kIntake;

TEST_P(StoreTest, CreatesAMissingTableWithTheFormsColumns) {
  EXPECT_EQ(ErrorOf([&] { store_->Describe("pacientes"); }), ErrorKind::NoSuchTable);
  store_->EnsureTable(kIntake);
  EXPECT_EQ(store_->Describe("pacientes"), kIntake);
  EXPECT_EQ(store_->Tables(), std::vector<std::string>{"pacientes"});
  EXPECT_EQ(store_->Count("pacientes"), 0);
  // A second store on the same place finds it as it is, and ensuring again changes nothing.
  std::unique_ptr<Store> other = place_->Open();
  other->EnsureTable(kIntake);
  EXPECT_EQ(other->Describe("pacientes"), kIntake);
}

TEST_P(StoreTest, AddsTheColumnOfAFieldTheFormGainedAndKeepsTheOthers) {
  store_->EnsureTable(kIntake);
  const Key first = store_->Insert("pacientes", {{"txtNombre", Variant(u"Ana")}});

  TableSchema grown{"pacientes", {{"txtNombre", ColumnType::Text}, {"txtTelefono", ColumnType::Text}}};
  store_->EnsureTable(grown);
  TableSchema expected = kIntake;
  expected.columns.push_back({"txtTelefono", ColumnType::Text});
  EXPECT_EQ(store_->Describe("pacientes"), expected);  // the columns the form dropped stay

  const Record old = store_->Fetch("pacientes", first);
  EXPECT_EQ(old.values.front().value, Variant(u"Ana"));
  EXPECT_EQ(old.values.back().column, "txtTelefono");
  EXPECT_TRUE(old.values.back().value.IsEmpty());
  // Another store that opened before the column was added can store into it.
  std::unique_ptr<Store> early = place_->Open();
  early->Count("pacientes");
  store_->EnsureTable({"pacientes", {{"txtEmail", ColumnType::Text}}});
  const Key second = early->Insert("pacientes", {{"txtEmail", Variant(u"ana@example.org")}});
  EXPECT_EQ(store_->Fetch("pacientes", second).values.back().value, Variant(u"ana@example.org"));
}

TEST_P(StoreTest, RefusesAColumnWhoseTypeDoesNotMatchTheField) {
  store_->EnsureTable(kIntake);
  const ColumnType types[] = {ColumnType::Text, ColumnType::Integer, ColumnType::Real, ColumnType::Date,
                              ColumnType::Time};
  for (const Column& existing : kIntake.columns) {
    for (ColumnType other : types) {
      if (other == existing.type) continue;
      // The mismatch comes after a new column: neither is changed.
      const TableSchema changed{"pacientes", {{"txtNuevo", ColumnType::Text}, {existing.name, other}}};
      std::string message;
      EXPECT_EQ(ErrorOf([&] { store_->EnsureTable(changed); }, &message), ErrorKind::TypeMismatch);
      EXPECT_NE(message.find("table \"pacientes\", column \"" + existing.name + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(std::string(ColumnTypeName(existing.type)) + " values and the form's field is " +
                             std::string(ColumnTypeName(other))),
                std::string::npos)
          << message;
    }
  }
  EXPECT_EQ(store_->Describe("pacientes"), kIntake);
}

TEST_P(StoreTest, RefusesBadNamesBeforeTouchingTheStore) {
  struct Case {
    TableSchema schema;
    const char* says;
  };
  const Case cases[] = {
      {{"", {{"a", ColumnType::Text}}}, "table name is refused: it is empty"},
      {{"mi tabla", {{"a", ColumnType::Text}}}, "table name is refused: character 3"},
      {{"t", {{"a", ColumnType::Text}, {"b;DROP", ColumnType::Text}}}, "column 2's name is refused"},
      {{"t", {{"Record_Key", ColumnType::Integer}}}, "keeps for itself"},  // the library's own, in any case
      {{"t", {{"entered_at", ColumnType::Date}}}, "keeps for itself"},
      {{"t", {{"Nombre", ColumnType::Text}, {"nombre", ColumnType::Text}}}, "two columns have this name"},
  };
  for (const Case& c : cases) {
    std::string message;
    EXPECT_EQ(ErrorOf([&] { store_->EnsureTable(c.schema); }, &message), ErrorKind::BadName) << c.says;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
  EXPECT_EQ(store_->Tables(), std::vector<std::string>{});
}

TEST_P(StoreTest, ManyStoresEnsuringOneTableAtOnceMakeItOnce) {
  std::vector<std::unique_ptr<Store>> stores;
  for (int i = 0; i < 4; ++i) stores.push_back(place_->Open());
  for (auto& s : stores) s->EnsureTable(kIntake);
  EXPECT_EQ(store_->Describe("pacientes"), kIntake);
}

TEST_P(StoreTest, OperationsOnAMissingTableSayItIsMissing) {
  const std::function<void()> calls[] = {
      [&] { store_->Count("nada"); },
      [&] { store_->Keys("nada"); },
      [&] { store_->At("nada", 0); },
      [&] { store_->Fetch("nada", 1); },
      [&] { store_->FetchAll("nada"); },
      [&] { store_->Insert("nada", {}); },
      [&] { store_->Update("nada", 1, {}); },
      [&] { store_->Remove("nada", 1); },
  };
  for (const auto& call : calls) {
    std::string message;
    EXPECT_EQ(ErrorOf(call, &message), ErrorKind::NoSuchTable);
    EXPECT_NE(message.find("no table \"nada\""), std::string::npos) << message;
  }
}

KIV_INSTANTIATE_FOR_STORES(StoreTest);

}  // namespace
}  // namespace kiv::records
