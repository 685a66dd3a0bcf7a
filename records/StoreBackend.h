#pragma once
// What a client library does for a Store: statements with text parameters
// and text results, transactions, and what the store knows of its tables.
// The Store builds every statement and converts every value; a backend only
// talks to its client library and turns its failures into RecordsErrors.
// Statements name their parameters $1, $2, ... in order.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/Store.h"

namespace kiv::records {

using Field = std::optional<std::string>;  // nullopt is NULL
using Row = std::vector<Field>;

struct StoredColumn {
  std::string name;
  std::string type;  // the store's own name of its type
};

class Store::Backend {
 public:
  virtual ~Backend() = default;

  virtual StoreKind Kind() const = 0;
  virtual std::string Where() const = 0;

  // Runs one statement (prepared once per connection and kept) and gives its
  // rows. A statement outside a transaction is a transaction of its own.
  virtual std::vector<Row> Run(const std::string& sql, const std::vector<Field>& params) = 0;

  // Runs an INSERT of one row (no RETURNING clause) and gives the new row's
  // key. Throws EntryTaken when the row's entry id is already in the table.
  virtual Key InsertRow(const std::string& sql, const std::vector<Field>& params) = 0;

  // A transaction that holds the store's schema lock until it ends: one
  // writer at a time changes tables.
  virtual void BeginSchemaChange() = 0;
  virtual void Commit() = 0;
  // Never throws: a failure to roll back leaves the connection to be reset.
  virtual void Rollback() noexcept = 0;

  // Connects again after a Connection failure; throws Connection when it
  // cannot. False for a store without connections (nothing to do).
  virtual bool Reconnect() = 0;

  // The columns of a table in their order; empty when it does not exist.
  virtual std::vector<StoredColumn> TableColumns(const std::string& table) = 0;
  virtual std::vector<std::string> TableNames() = 0;

  // The store's type of a new column of each type, and the other way.
  virtual std::string TypeName(ColumnType type) const = 0;
  virtual std::optional<ColumnType> TypeOf(std::string_view storedType) const = 0;
  // The definitions of the library's own three columns in CREATE TABLE.
  virtual std::string KeyDefinition() const = 0;
  virtual std::string EntryDefinition() const = 0;
  virtual std::string EnteredDefinition() const = 0;
  // An expression of the time of entry as "YYYY-MM-DDTHH:MM:SS.sssZ".
  virtual std::string EnteredExpression() const = 0;
};

// An insert refused because its entry id is stored already (then the Store
// updates that record instead). Never leaves the library.
struct EntryTaken {};

// The two backends (SqliteStore.cpp, PostgresStore.cpp).
std::unique_ptr<Store::Backend> OpenSqlite(const std::string& path, const StoreOptions& options);
std::unique_ptr<Store::Backend> OpenPostgres(const std::string& uri, const StoreOptions& options);

// SQL's quoted form of a name: "name", a double quote doubled.
std::string QuoteName(std::string_view name);

}  // namespace kiv::records
