// The PostgreSQL side of a Store: one connection to one server, connected
// again after it is lost.
#include <libpq-fe.h>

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
    const std::string& name = Prepare(sql);
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const Field& p : params) values.push_back(p ? p->c_str() : nullptr);
    Result result(PQexecPrepared(conn_, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                                 nullptr, 0));
    Check(result.get());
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

  Key InsertRow(const std::string& sql, const std::vector<Field>& params) override {
    const std::vector<Row> rows = Run(sql + " RETURNING " + QuoteName(kKeyColumn), params);
    if (rows.size() != 1 || rows.front().empty() || !rows.front().front()) {
      throw RecordsError(ErrorKind::Storage, Where() + " gave no key for the new record");
    }
    try {
      return std::stoll(*rows.front().front());
    } catch (const std::exception&) {
      throw RecordsError(ErrorKind::Storage, Where() + " gave a key that is not a number");
    }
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
};

}  // namespace

std::unique_ptr<Store::Backend> OpenPostgres(const std::string& uri, const StoreOptions& options) {
  return std::make_unique<PostgresBackend>(uri, options);
}

}  // namespace kiv::records
