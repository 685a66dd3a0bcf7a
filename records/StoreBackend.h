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

#include <kivinput/records/Store.h>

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

  // What a backend keeps so that a new record's position and the table's
  // count cost no count of its records (in kCountsTable, one row a table):
  //  - Recount: inside a schema change, makes the table's row anew from its
  //    records, waiting for the inserts and removals going on.
  //  - InsertCounted: inserts one row into `table` (`names`: its quoted
  //    columns, one parameter each, in order) in one transaction with the
  //    table's row, which orders the inserts so that every record stored
  //    before has a smaller key; gives the key with the position and count
  //    as of that transaction, both -1 when the table has no row there (the
  //    record is stored all the same). Throws EntryTaken when the row's
  //    entry id is already in the table; the counts table must exist.
  //  - RemoveCounted: deletes the record of `key` and keeps the table's row
  //    (when it has one) in one transaction: whether there was the record.
  virtual void Recount(const std::string& table) = 0;
  virtual Added InsertCounted(const std::string& table, const std::string& names,
                              const std::vector<Field>& params) = 0;
  virtual bool RemoveCounted(const std::string& table, Key key) = 0;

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

// The library's table of what each backend keeps to count a table's records
// without reading them (one row a table, named in table_name).
inline constexpr std::string_view kCountsTable = "record_counts";

// An insert refused because its entry id is stored already (then the Store
// updates that record instead). Never leaves the library.
struct EntryTaken {};

// The two backends (SqliteStore.cpp, PostgresStore.cpp).
std::unique_ptr<Store::Backend> OpenSqlite(const std::string& path, const StoreOptions& options);
std::unique_ptr<Store::Backend> OpenPostgres(const std::string& uri, const StoreOptions& options);

// The values of a statement's parameters $1 to $n, the text of the statement.
std::string Placeholders(std::size_t n);

// SQL's quoted form of a name: "name", a double quote doubled.
std::string QuoteName(std::string_view name);
// SQL's literal of a text: 'text', a single quote doubled.
std::string QuoteText(std::string_view text);

}  // namespace kiv::records
