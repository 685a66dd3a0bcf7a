// The PostgreSQL side of a Store: one connection to one server, connected
// again after it is lost.
#include <libpq-fe.h>

#include <charconv>
#include <cstdint>
#include <unordered_map>

#include "records/StoreBackend.h"

namespace kiv::records {

namespace {

// The URI with its password left out, for messages.
std::string WithoutPassword(const std::string& uri) {
  std::string out = uri;
  const std::size_t scheme = out.find("://");
  if (scheme != std::string::npos) {
    const std::size_t start = scheme + 3;
    const std::size_t end = out.find_first_of("/?", start);
    const std::size_t at = out.rfind('@', end == std::string::npos ? std::string::npos : end);
    if (at != std::string::npos && at >= start) {
      const std::size_t colon = out.find(':', start);
      if (colon != std::string::npos && colon < at) out.erase(colon, at - colon);
    }
  }
  const std::size_t query = out.find('?');
  if (query != std::string::npos) {
    for (std::size_t p = out.find("password=", query); p != std::string::npos; p = out.find("password=", p + 1)) {
      if (out[p - 1] != '?' && out[p - 1] != '&') continue;
      const std::size_t valueEnd = out.find('&', p);
      out.replace(p + 9, (valueEnd == std::string::npos ? out.size() : valueEnd) - (p + 9), "...");
    }
  }
  return out;
}

// The first line of a libpq message, without its "ERROR:  " or "FATAL:  ".
std::string FirstLine(const char* message) {
  std::string s = message ? message : "";
  const std::size_t nl = s.find('\n');
  if (nl != std::string::npos) s.erase(nl);
  for (const char* prefix : {"ERROR:  ", "FATAL:  "}) {
    if (s.rfind(prefix, 0) == 0) s.erase(0, std::string(prefix).size());
  }
  return s.empty() ? "no reason given" : s;
}

void IgnoreNotice(void*, const char*) {}

class PostgresBackend final : public Store::Backend {
 public:
  PostgresBackend(const std::string& uri, const StoreOptions& options)
      : uri_(uri), shown_(WithoutPassword(uri)), options_(options) {
    Connect();
  }
  ~PostgresBackend() override {
    if (conn_) PQfinish(conn_);
  }

  StoreKind Kind() const override { return StoreKind::PostgreSQL; }
  std::string Where() const override { return "the server " + shown_; }

  std::vector<Row> Run(const std::string& sql, const std::vector<Field>& params) override {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) Lost("");
    const Result result = Execute(Prepare(sql), params);
    std::vector<Row> rows;
    const int n = PQntuples(result.get());
    const int m = PQnfields(result.get());
    rows.reserve(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
      Row row;
      row.reserve(static_cast<std::size_t>(m));
      for (int c = 0; c < m; ++c) {
        if (PQgetisnull(result.get(), r, c)) {
          row.emplace_back();
        } else {
          row.emplace_back(std::string(PQgetvalue(result.get(), r, c), static_cast<std::size_t>(PQgetlength(result.get(), r, c))));
        }
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  // The number of records itself. The removal of the row waits for the
  // inserts that hold it, and the inserts that come after wait for the new
  // row; a record stored meanwhile by a program that keeps no count is
  // counted here.
  void Recount(const std::string& table) override {
    const std::string counts = QuoteName(kCountsTable);
    // Pages mostly empty: the row's old versions are pruned as soon as they
    // are dead, so an update never walks a long chain of them.
    Run("CREATE TABLE IF NOT EXISTS " + counts +
            " (table_name text PRIMARY KEY, records bigint NOT NULL) WITH (fillfactor = 10)",
        {});
    Run("DELETE FROM " + counts + " WHERE table_name = $1", {table});
    Run("INSERT INTO " + counts + " (table_name, records) SELECT $1, count(*) FROM " + QuoteName(table), {table});
  }

  // One statement: the count's row is updated (and locked until the
  // commit) before the new row takes its key, so keys are given in the order
  // of the counts and every record stored before has a smaller key. Without
  // a count's row that inserts nothing, and the record goes in uncounted.
  Added InsertCounted(const std::string& table, const std::string& names, const std::vector<Field>& params) override {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) Lost("");
    Counted& c = counted_[table];
    if (c.names != names || c.counted.empty() || c.size != params.size()) {
      // The table's name is an identifier the Store checked: as a literal
      // it needs no parameter (and no copy of the record's).
      const std::string values = Placeholders(params.size());
      const std::string key = QuoteName(kKeyColumn);
      std::string withCount = Prepare("WITH counted AS (UPDATE " + QuoteName(kCountsTable) +
                                      " SET records = records + 1 WHERE table_name = " + QuoteText(table) +
                                      " RETURNING records) INSERT INTO " + QuoteName(table) + " (" + names +
                                      ") SELECT " + values + " FROM counted RETURNING " + key +
                                      ", (SELECT records FROM counted)");
      std::string withoutCount =
          Prepare("INSERT INTO " + QuoteName(table) + " (" + names + ") VALUES (" + values + ") RETURNING " + key);
      c.counted = std::move(withCount);
      c.uncounted = std::move(withoutCount);
      c.names = names;
      c.size = params.size();
    }
    Result result = Execute(c.counted, params);
    const bool counted = PQntuples(result.get()) != 0;
    if (!counted) result = Execute(c.uncounted, params);
    const PGresult* r = result.get();
    if (PQntuples(r) != 1 || PQnfields(r) < (counted ? 2 : 1) || PQgetisnull(r, 0, 0) ||
        (counted && PQgetisnull(r, 0, 1))) {
      throw RecordsError(ErrorKind::Storage, Where() + " gave no key for the new record");
    }
    Added added;
    const auto number = [&](int column, std::int64_t& out) {
      const char* text = PQgetvalue(r, 0, column);
      const char* end = text + PQgetlength(r, 0, column);
      const std::from_chars_result read = std::from_chars(text, end, out);
      if (read.ec != std::errc() || read.ptr != end) {
        throw RecordsError(ErrorKind::Storage, Where() + " gave a key or a count that is not a number");
      }
    };
    number(0, added.key);
    added.count = -1;
    if (counted) number(1, added.count);
    added.position = counted ? added.count - 1 : -1;
    return added;
  }

  // The count's row is taken only after the record's (as every insert
  // takes it before its row): no two of them wait for each other.
  bool RemoveCounted(const std::string& table, Key key) override {
    return !Run("WITH removed AS (DELETE FROM " + QuoteName(table) + " WHERE " + QuoteName(kKeyColumn) +
                    " = CAST($1 AS BIGINT) RETURNING " + QuoteName(kKeyColumn) + "), counted AS (UPDATE " +
                    QuoteName(kCountsTable) +
                    " SET records = records - 1 WHERE table_name = $2 AND EXISTS (SELECT 1 FROM removed)) "
                    "SELECT " + QuoteName(kKeyColumn) + " FROM removed",
                {std::to_string(key), table})
                .empty();
  }

  void BeginSchemaChange() override {
    Exec("BEGIN");
    // One lock of the library's own for every change of tables: two stores
    // creating one table at once would otherwise collide in the catalogue.
    Exec("SELECT pg_advisory_xact_lock(736175)");
  }
  void Commit() override { Exec("COMMIT"); }
  void Rollback() noexcept override {
    if (conn_ && PQstatus(conn_) == CONNECTION_OK) PQclear(PQexec(conn_, "ROLLBACK"));
  }

  bool Reconnect() override {
    Connect();
    return true;
  }

  std::vector<StoredColumn> TableColumns(const std::string& table) override {
    std::vector<StoredColumn> columns;
    for (const Row& row :
         Run("SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
             "JOIN pg_class c ON c.oid = a.attrelid "
             "WHERE c.relname = $1 AND c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema()) "
             "AND c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
             {table})) {
      columns.push_back({row.at(0).value_or(""), row.at(1).value_or("")});
    }
    return columns;
  }

  std::vector<std::string> TableNames() override {
    std::vector<std::string> names;
    for (const Row& row : Run("SELECT relname FROM pg_class WHERE relkind IN ('r', 'p') AND relnamespace = "
                              "(SELECT oid FROM pg_namespace WHERE nspname = current_schema()) ORDER BY relname",
                              {})) {
      if (row.at(0)) names.push_back(*row.at(0));
    }
    return names;
  }

  std::string TypeName(ColumnType type) const override {
    switch (type) {
      case ColumnType::Text: return "text";
      case ColumnType::Integer: return "integer";
      case ColumnType::Real: return "numeric";
      case ColumnType::Date: return "date";
      case ColumnType::Time: return "time";
    }
    return "text";
  }
  std::optional<ColumnType> TypeOf(std::string_view stored) const override {
    if (stored == "text") return ColumnType::Text;
    if (stored == "integer") return ColumnType::Integer;
    if (stored == "numeric") return ColumnType::Real;
    if (stored == "date") return ColumnType::Date;
    if (stored == "time without time zone") return ColumnType::Time;
    return std::nullopt;
  }
  std::string KeyDefinition() const override { return "bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"; }
  std::string EntryDefinition() const override { return "text NOT NULL UNIQUE"; }
  std::string EnteredDefinition() const override { return "timestamptz NOT NULL DEFAULT now()"; }
  std::string EnteredExpression() const override {
    return "to_char(" + QuoteName(kEnteredColumn) + " AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')";
  }

 private:
  struct Clear {
    void operator()(PGresult* r) const { PQclear(r); }
  };
  using Result = std::unique_ptr<PGresult, Clear>;

  void Connect() {
    if (conn_) PQfinish(conn_);
    statements_.clear();
    counted_.clear();  // their statements were the connection's
    const std::string timeout = std::to_string(options_.connectTimeout.count());
    const char* keys[] = {"dbname", "connect_timeout", "client_encoding", nullptr};
    const char* values[] = {uri_.c_str(), timeout.c_str(), "UTF8", nullptr};
    conn_ = PQconnectdbParams(keys, values, 1);
    if (!conn_) throw RecordsError(ErrorKind::Connection, "cannot connect to " + Where() + ": out of memory");
    if (PQstatus(conn_) != CONNECTION_OK) {
      const std::string why = FirstLine(PQerrorMessage(conn_));
      PQfinish(conn_);
      conn_ = nullptr;
      throw RecordsError(ErrorKind::Connection, "cannot connect to " + Where() + ": " + why);
    }
    PQsetNoticeProcessor(conn_, IgnoreNotice, nullptr);
    // Dates, times and times of entry in ISO form whatever the server's settings.
    Exec("SET DateStyle TO ISO, YMD");
    Exec("SET TimeZone TO 'UTC'");
  }

  void Exec(const char* sql) {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) Lost("");
    Result result(PQexec(conn_, sql));
    Check(result.get());
  }

  const std::string& Prepare(const std::string& sql) {
    const auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    const std::string name = "kiv" + std::to_string(statements_.size() + 1);
    Result result(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr));
    Check(result.get());
    return statements_.emplace(sql, name).first->second;
  }

  // Runs a prepared statement with text parameters (nullptr for NULL).
  Result Execute(const std::string& name, const std::vector<Field>& params) {
    values_.clear();
    for (const Field& p : params) values_.push_back(p ? p->c_str() : nullptr);
    Result result(PQexecPrepared(conn_, name.c_str(), static_cast<int>(values_.size()), values_.data(), nullptr,
                                 nullptr, 0));
    Check(result.get());
    return result;
  }

  [[noreturn]] void Lost(const std::string& why) {
    throw RecordsError(ErrorKind::Connection,
                       "the connection to " + Where() + " is lost" + (why.empty() ? "" : " (" + why + ")"));
  }

  void Check(const PGresult* result) {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    const std::string why = FirstLine(result ? PQresultErrorMessage(result) : PQerrorMessage(conn_));
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const std::string code = state ? state : "";
    // A failure without a server's code is libpq's own: the connection failed
    // (a write to a closed socket leaves the status good until the next read).
    if (PQstatus(conn_) != CONNECTION_OK || code.empty() || code.rfind("08", 0) == 0 || code.rfind("57P", 0) == 0) {
      Lost(why);
    }
    if (code == "23505") {
      const char* constraint = PQresultErrorField(result, PG_DIAG_CONSTRAINT_NAME);
      std::string suffix(1, '_');  // PostgreSQL's name of the column's unique constraint ends so
      suffix.append(kEntryColumn).append("_key");
      const std::string name = constraint ? constraint : "";
      if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        throw EntryTaken{};
      }
    }
    if (code == "42P01") throw RecordsError(ErrorKind::NoSuchTable, Where() + ": " + why);
    if (code == "42703") throw RecordsError(ErrorKind::NoSuchColumn, Where() + ": " + why);
    if (code == "40001" || code == "40P01" || code == "55P03") throw RecordsError(ErrorKind::Busy, Where() + ": " + why);
    if (code.rfind("22", 0) == 0) throw RecordsError(ErrorKind::BadValue, Where() + ": " + why);
    throw RecordsError(ErrorKind::Storage, Where() + ": " + why);
  }

  std::string uri_;
  std::string shown_;
  StoreOptions options_;
  PGconn* conn_ = nullptr;
  std::unordered_map<std::string, std::string> statements_;
  // The counted insert of one table and column list, and the insert
  // without its count: the names of their prepared statements.
  struct Counted {
    std::string names;
    std::size_t size = 0;
    std::string counted;
    std::string uncounted;
  };
  std::unordered_map<std::string, Counted> counted_;
  std::vector<const char*> values_;  // a statement's parameters, room kept
};

}  // namespace

std::unique_ptr<Store::Backend> OpenPostgres(const std::string& uri, const StoreOptions& options) {
  return std::make_unique<PostgresBackend>(uri, options);
}

}  // namespace kiv::records
