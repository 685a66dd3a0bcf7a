// The SQLite side of a Store: one connection to one file.
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <thread>
#include <unordered_map>

#include "records/SqliteReading.h"
#include "records/StoreBackend.h"
#include "records/StoredValue.h"

namespace kiv::records {

namespace {

class SqliteBackend final : public Store::Backend {
 public:
  SqliteBackend(const std::string& path, const StoreOptions& options) : path_(path), options_(options) {
    const SqliteOpening opening = options.readOnly ? ReadOnlyOpening(path)
                                                   : SqliteOpening{path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE};
    const int rc = sqlite3_open_v2(opening.name.c_str(), &db_, opening.flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      sqlite3_close(db_);
      db_ = nullptr;
      throw RecordsError(ErrorKind::Storage, "cannot open the records file \"" + path + "\": " + why);
    }
    try {
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_handler(db_, &SqliteBackend::WaitWhileBusy, this);
      // A reader keeps the file as it is (SqliteReading.h).
      if (options.readOnly) return;
      // Several programs share the file: readers do not wait for a writer,
      // and a confirmed record survives a crash of the machine.
      const std::vector<Row> mode = Run("PRAGMA journal_mode = WAL", {});
      if (mode.empty() || !mode.front().at(0) || *mode.front().at(0) != "wal") {
        throw RecordsError(ErrorKind::Storage,
                           "the records file \"" + path + "\" cannot be kept with a write-ahead log (" +
                               (mode.empty() || !mode.front().at(0) ? std::string("no answer") : *mode.front().at(0)) +
                               ")");
      }
      Run("PRAGMA synchronous = FULL", {});
    } catch (...) {
      Close();
      throw;
    }
  }

  ~SqliteBackend() override { Close(); }

  StoreKind Kind() const override { return StoreKind::SQLite; }
  std::string Where() const override { return "the records file \"" + path_ + "\""; }

  std::vector<Row> Run(const std::string& sql, const std::vector<Field>& params) override {
    return Execute(Prepare(sql), params);
  }

  // Keys are given one after another (AUTOINCREMENT: a rolled back insert
  // gives its key back, a removed record's is never given again), so the
  // records up to a key are the key less the keys up to it that no record
  // holds: the table's row keeps those, which only a removal changes. An
  // insert writes nothing more than its own.
  void Recount(const std::string& table) override {
    const std::string counts = QuoteName(kCountsTable);
    Run("CREATE TABLE IF NOT EXISTS " + counts + " (table_name TEXT PRIMARY KEY, unused_keys INTEGER NOT NULL)", {});
    Run("DELETE FROM " + counts + " WHERE table_name = $1", {table});
    Run("INSERT INTO " + counts + " (table_name, unused_keys) SELECT $1, coalesce((SELECT max(seq) FROM "
        "sqlite_sequence WHERE name = $1), 0) - count(*) FROM " + QuoteName(table),
        {table});
  }

  // The insert is whole with its reading of the table's row: one
  // transaction that reads the row only when the file may have changed since
  // this connection last read it (SQLite's data version of the file, which
  // moves with every commit by any connection, this one too), and otherwise
  // takes the unused keys it read then (a removal anywhere is a commit, and
  // SQLite has one writer at a time, so none comes between). The time of
  // entry is read from the clock once the write lock is held, as the
  // column's default would read it (the same clock, to the millisecond), and
  // given with the record rather than formatted by SQLite for each one.
  Added InsertCounted(const std::string& table, const std::string& names, const std::vector<Field>& params) override {
    Counted& c = counted_[table];
    if (c.names != names || c.size != params.size() || c.insert == nullptr) {
      c.insert = nullptr;
      c.unused.reset();
      c.names = names;
      c.size = params.size();
      // The table's name is an identifier the Store checked: as a literal it
      // needs no parameter.
      c.insert = &Prepare("INSERT INTO " + QuoteName(table) + " (" + names + ", " + QuoteName(kEnteredColumn) +
                          ") VALUES (" + Placeholders(params.size() + 1) + ")");
    }
    if (begin_ == nullptr) begin_ = &Prepare(kBegin);
    if (commit_ == nullptr) commit_ = &Prepare(kCommit);
    Execute(*begin_, {});
    Added added;
    try {
      const std::optional<unsigned> version = DataVersion();
      if (!c.unused || !version || version != c.version) {
        c.unused.reset();
        if (unusedKeys_ == nullptr) {
          unusedKeys_ = &Prepare("SELECT unused_keys FROM " + QuoteName(kCountsTable) + " WHERE table_name = $1");
        }
        const std::vector<Row> unused = Execute(*unusedKeys_, {table});
        if (unused.size() == 1 && unused.front().at(0)) c.unused = std::stoll(*unused.front().at(0));
      }
      PutEnteredNow();
      Execute(*c.insert, params, &entered_);
      added.key = sqlite3_last_insert_rowid(db_);
      added.count = c.unused ? added.key - *c.unused : -1;
      added.position = c.unused ? added.count - 1 : -1;
      Execute(*commit_, {});
      c.version = DataVersion();
      return added;
    } catch (...) {
      c.unused.reset();
      Rollback();
      throw;
    }
  }

  bool RemoveCounted(const std::string& table, Key key) override {
    Run(kBegin, {});
    try {
      const bool removed = !Run("DELETE FROM " + QuoteName(table) + " WHERE " + QuoteName(kKeyColumn) +
                                    " = CAST($1 AS BIGINT) RETURNING " + QuoteName(kKeyColumn),
                                {std::to_string(key)})
                                .empty();
      if (removed) {
        Run("UPDATE " + QuoteName(kCountsTable) + " SET unused_keys = unused_keys + 1 WHERE table_name = $1", {table});
      }
      Run(kCommit, {});
      return removed;
    } catch (...) {
      Rollback();
      throw;
    }
  }

  void BeginSchemaChange() override { Run(kBegin, {}); }
  void Commit() override { Run(kCommit, {}); }
  void Rollback() noexcept override {
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  bool Reconnect() override { return false; }

  std::vector<StoredColumn> TableColumns(const std::string& table) override {
    std::vector<StoredColumn> columns;
    for (const Row& row : Run("SELECT name, type FROM pragma_table_info($1)", {table})) {
      columns.push_back({row.at(0).value_or(""), row.at(1).value_or("")});
    }
    return columns;
  }

  std::vector<std::string> TableNames() override {
    std::vector<std::string> names;
    for (const Row& row : Run("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", {})) {
      if (row.at(0)) names.push_back(*row.at(0));
    }
    return names;
  }

  // Reals, dates and times are texts (a type name holding "TEXT" gives the
  // column text affinity): a decimal must never become a binary number.
  std::string TypeName(ColumnType type) const override {
    switch (type) {
      case ColumnType::Text: return "TEXT";
      case ColumnType::Integer: return "INTEGER";
      case ColumnType::Real: return "DECIMAL TEXT";
      case ColumnType::Date: return "DATE TEXT";
      case ColumnType::Time: return "TIME TEXT";
    }
    return "TEXT";
  }
  std::optional<ColumnType> TypeOf(std::string_view stored) const override {
    std::string upper(stored);
    for (char& c : upper) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    for (ColumnType t : {ColumnType::Text, ColumnType::Integer, ColumnType::Real, ColumnType::Date, ColumnType::Time}) {
      if (upper == TypeName(t)) return t;
    }
    return std::nullopt;
  }
  // AUTOINCREMENT: a removed record's key is never given again.
  std::string KeyDefinition() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }
  std::string EntryDefinition() const override { return "TEXT NOT NULL UNIQUE"; }
  std::string EnteredDefinition() const override {
    return "TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))";
  }
  std::string EnteredExpression() const override { return QuoteName(kEnteredColumn); }

 private:
  static constexpr const char* kBegin = "BEGIN IMMEDIATE";
  static constexpr const char* kCommit = "COMMIT";

  // A prepared statement and, for each parameter $1, $2, ..., its index
  // (0 where the statement does not use it).
  struct Statement {
    sqlite3_stmt* stmt = nullptr;
    std::vector<int> indexes;
  };

  // The counted insert of one table and column list.
  // The statements are kept in statements_ until Close.
  struct Counted {
    std::string names;
    std::size_t size = 0;
    const Statement* insert = nullptr;   // with the time of entry as its last parameter
    std::optional<std::int64_t> unused;  // as last read in a transaction that inserted
    std::optional<unsigned> version;     // the file's data version after that insert's commit
  };

  // SQLite's count of the changes to the file, by this connection or any
  // other; nullopt when it cannot tell.
  std::optional<unsigned> DataVersion() {
    unsigned version = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK) return std::nullopt;
    return version;
  }

  // The time now as the time of entry's default writes it: UTC,
  // "YYYY-MM-DDTHH:MM:SS.sssZ", the milliseconds cut (not rounded), into entered_.
  void PutEnteredNow() {
    using namespace std::chrono;
    const auto now = time_point_cast<milliseconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> time{now - day};
    if (!entered_) entered_.emplace("0000-00-00T00:00:00.000Z");  // the digits are written over
    std::string& text = *entered_;
    PutDigits(text.data(), static_cast<int>(date.year()), 4);
    PutDigits(text.data() + 5, static_cast<int>(static_cast<unsigned>(date.month())), 2);
    PutDigits(text.data() + 8, static_cast<int>(static_cast<unsigned>(date.day())), 2);
    PutDigits(text.data() + 11, static_cast<int>(time.hours().count()), 2);
    PutDigits(text.data() + 14, static_cast<int>(time.minutes().count()), 2);
    PutDigits(text.data() + 17, static_cast<int>(time.seconds().count()), 2);
    PutDigits(text.data() + 20, static_cast<int>(time.subseconds().count()), 3);
  }

  const Statement& Prepare(const std::string& sql) {
    const auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    Statement prepared;
    const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &prepared.stmt, nullptr);
    if (rc != SQLITE_OK) Fail(rc);
    const int count = sqlite3_bind_parameter_count(prepared.stmt);
    for (int index = 1; index <= count; ++index) {
      const char* name = sqlite3_bind_parameter_name(prepared.stmt, index);
      const long number = name && name[0] == '$' ? std::strtol(name + 1, nullptr, 10) : 0;
      if (number <= 0) continue;
      if (prepared.indexes.size() < static_cast<std::size_t>(number)) prepared.indexes.resize(static_cast<std::size_t>(number), 0);
      prepared.indexes[static_cast<std::size_t>(number - 1)] = index;
    }
    return statements_.emplace(sql, std::move(prepared)).first->second;
  }

  // Called by SQLite while another connection holds the lock it needs:
  // waits a little and tries again until the busy timeout has passed. Short
  // waits of a random length, so that a writer that waited long is not
  // overtaken again and again by others (SQLite's own timeout backs off to
  // 100 ms sleeps, and under load one writer could starve).
  static int WaitWhileBusy(void* self, int attempts) {
    auto* backend = static_cast<SqliteBackend*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (attempts == 0) backend->busySince_ = now;
    if (now - backend->busySince_ >= backend->options_.busyTimeout) return 0;
    std::uniform_int_distribution<int> pause(100, 2000);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(backend->random_)));
    return 1;
  }

  // Runs a prepared statement with its parameters (and `last` after them)
  // and gives its rows.
  std::vector<Row> Execute(const Statement& prepared, const std::vector<Field>& params, const Field* last = nullptr) {
    sqlite3_stmt* stmt = prepared.stmt;
    // Ends the statement whatever happens, so that it holds no lock.
    struct Reset {
      sqlite3_stmt* s;
      ~Reset() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
      }
    } reset{stmt};
    const std::size_t count = params.size() + (last ? 1 : 0);
    for (std::size_t i = 0; i < count && i < prepared.indexes.size(); ++i) {
      const int index = prepared.indexes[i];
      if (index == 0) continue;
      const Field& p = i < params.size() ? params[i] : *last;
      // The parameters outlive the statement's run (Reset clears them).
      const int rc = p ? sqlite3_bind_text64(stmt, index, p->data(), p->size(), SQLITE_STATIC, SQLITE_UTF8)
                       : sqlite3_bind_null(stmt, index);
      if (rc != SQLITE_OK) Fail(rc);
    }
    std::vector<Row> rows;
    std::chrono::steady_clock::time_point firstBusy{};
    for (;;) {
      const int rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) break;
      // Some waits SQLite does not hand to the busy handler (a journal mode
      // switch while others open the file, a read while another recovers
      // the log): a statement that is its own transaction and has given no
      // row yet is run again after a short wait, up to the busy timeout.
      if ((rc & 0xFF) == SQLITE_BUSY && rows.empty() && sqlite3_get_autocommit(db_) != 0) {
        const auto now = std::chrono::steady_clock::now();
        if (firstBusy == std::chrono::steady_clock::time_point{}) firstBusy = now;
        if (now - firstBusy < options_.busyTimeout) {
          sqlite3_reset(stmt);
          std::uniform_int_distribution<int> pause(100, 2000);
          std::this_thread::sleep_for(std::chrono::microseconds(pause(random_)));
          continue;
        }
      }
      if (rc != SQLITE_ROW) Fail(rc);
      const int n = sqlite3_column_count(stmt);
      Row row;
      row.reserve(static_cast<std::size_t>(n));
      for (int c = 0; c < n; ++c) {
        if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
          row.emplace_back();
        } else {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
          row.emplace_back(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
        }
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  [[noreturn]] void Fail(int rc) {
    const std::string why = sqlite3_errmsg(db_);
    const int primary = rc & 0xFF;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
      throw RecordsError(ErrorKind::Busy, Where() + " stayed busy with another writer for longer than " +
                                              std::to_string(options_.busyTimeout.count()) + " ms (" + why + ")");
    }
    if (rc == SQLITE_CONSTRAINT_UNIQUE && why.find(std::string(1, '.').append(kEntryColumn)) != std::string::npos) {
      throw EntryTaken{};
    }
    if (why.rfind("no such table", 0) == 0) throw RecordsError(ErrorKind::NoSuchTable, Where() + ": " + why);
    if (why.rfind("no such column", 0) == 0 || why.find("has no column named") != std::string::npos) {
      throw RecordsError(ErrorKind::NoSuchColumn, Where() + ": " + why);
    }
    throw RecordsError(ErrorKind::Storage, Where() + ": " + why);
  }

  void Close() {
    counted_.clear();
    begin_ = commit_ = unusedKeys_ = nullptr;
    for (auto& [sql, prepared] : statements_) sqlite3_finalize(prepared.stmt);
    statements_.clear();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }

  std::string path_;
  StoreOptions options_;
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, Statement> statements_;
  std::unordered_map<std::string, Counted> counted_;
  Field entered_;  // the time of entry of the insert under way
  const Statement* begin_ = nullptr;
  const Statement* commit_ = nullptr;
  const Statement* unusedKeys_ = nullptr;
  std::chrono::steady_clock::time_point busySince_;
  std::minstd_rand random_{std::random_device{}()};
};

}  // namespace

std::unique_ptr<Store::Backend> OpenSqlite(const std::string& path, const StoreOptions& options) {
  return std::make_unique<SqliteBackend>(path, options);
}

}  // namespace kiv::records
