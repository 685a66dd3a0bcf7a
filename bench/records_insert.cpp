// 10,000 records of an intake form (a text, an integer, a real number, a
// date and a time) stored one by one, each in its own transaction, through
// the records library's Insert and through a bare loop of one prepared
// insert with the same client library into a plain table with the same
// columns (target: the library within 1.2 times the bare loop), on SQLite
// and on PostgreSQL.
//
// The SQLite file is in memory (/dev/shm) where the system has one, so that
// the disk's syncs do not hide the library's own cost; both loops use the
// store's settings (write-ahead log, full sync). PostgreSQL runs on a
// throwaway cluster that the program starts through a Unix socket
// (tests/records/postgres-cluster.sh) and stops at the end; without the
// server's programs its benchmarks are skipped.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench/RecordsBench.h"

#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/records/Store.h>

namespace {

namespace rec = kiv::records;
using kiv::bench::ClusterUri;
using kiv::bench::FreshFile;
using kiv::bench::ServerExec;

constexpr int kRecords = 10000;

const rec::TableSchema kIntake{"pacientes",
                               {{"txtNombre", rec::ColumnType::Text},
                                {"txtEdad", rec::ColumnType::Integer},
                                {"txtPeso", rec::ColumnType::Real},
                                {"txtFecha", rec::ColumnType::Date},
                                {"txtHora", rec::ColumnType::Time}}};

rec::Values Intake(int i) {
  return {{"txtNombre", kiv::Variant(u"Paciente número " + kiv::FromUtf8(std::to_string(i)))},
          {"txtEdad", kiv::Variant::Integer(static_cast<std::int16_t>(i % 100))},
          {"txtPeso", kiv::Variant(kiv::FromUtf8(std::to_string(40 + i % 60) + ".25"))},
          {"txtFecha", kiv::Variant::Date(kiv::oleaut::DateSerial(1998, 2, 1 + i % 28))},
          {"txtHora", kiv::Variant::Date((8 * 3600 + i % 36000) / 86400.0)}};
}

// The statement the library runs for such a record (PostgreSQL adds RETURNING
// the key; SQLite asks for the last row's key).
constexpr const char* kRecordsInsert =
    "INSERT INTO \"pacientes\" (\"record_entry\", \"txtNombre\", \"txtEdad\", \"txtPeso\", \"txtFecha\", \"txtHora\") "
    "VALUES ($1, $2, $3, $4, $5, $6)";

// The same values as the bare loops bind them.
struct Texts {
  std::string nombre, edad, peso, fecha, hora;
};
Texts IntakeTexts(int i) {
  const int seconds = 8 * 3600 + i % 36000;
  char hora[16];
  std::snprintf(hora, sizeof hora, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  char fecha[16];
  std::snprintf(fecha, sizeof fecha, "1998-02-%02d", 1 + i % 28);
  return {"Paciente número " + std::to_string(i), std::to_string(i % 100), std::to_string(40 + i % 60) + ".25",
          fecha, hora};
}

// What the bare loops bind: the record's texts, and its entry id where the
// table is the library's.
struct BareRecord {
  Texts texts;
  rec::EntryId entry;
};
std::vector<BareRecord> BareRecords() {
  std::vector<BareRecord> records;
  for (int i = 0; i < kRecords; ++i) records.push_back({IntakeTexts(i), rec::NewEntryId()});
  return records;
}

constexpr const char* kPlainTable =
    "CREATE TABLE pacientes (id INTEGER PRIMARY KEY, txtNombre TEXT, txtEdad INTEGER, txtPeso TEXT, txtFecha TEXT, "
    "txtHora TEXT)";
constexpr const char* kPlainInsert =
    "INSERT INTO pacientes (txtNombre, txtEdad, txtPeso, txtFecha, txtHora) VALUES ($1, $2, $3, $4, $5)";

// The bare loop: into a plain table, or (`recordsTable`) the library's
// statement prepared and bound by hand into a table the library made. The
// second shows the library's own cost beside its table's (the entry id's
// unique index, the time of entry, keys never given twice), which the plain
// table does not have.
void SQLiteBareInsert(benchmark::State& state, bool recordsTable) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::string file = FreshFile("bare.db");
    if (recordsTable) rec::OpenStore(file)->EnsureTable(kIntake);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr);
    if (!recordsTable) sqlite3_exec(db, kPlainTable, nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, recordsTable ? kRecordsInsert : kPlainInsert, -1, &insert, nullptr);
    const std::vector<BareRecord> records = BareRecords();
    state.ResumeTiming();
    for (const BareRecord& r : records) {
      int n = 0;
      if (recordsTable) sqlite3_bind_text(insert, ++n, r.entry.data(), static_cast<int>(r.entry.size()), SQLITE_STATIC);
      for (const std::string* t : {&r.texts.nombre, &r.texts.edad, &r.texts.peso, &r.texts.fecha, &r.texts.hora}) {
        sqlite3_bind_text(insert, ++n, t->data(), static_cast<int>(t->size()), SQLITE_STATIC);
      }
      if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
      benchmark::DoNotOptimize(sqlite3_last_insert_rowid(db));
      sqlite3_reset(insert);
    }
    state.PauseTiming();
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// --- PostgreSQL ------------------------------------------------------------

// 10,000 records through the library's Insert, each a transaction of its own.
void LibraryInsert(benchmark::State& state, rec::StoreKind kind) {
  const bool server = kind == rec::StoreKind::PostgreSQL;
  if (server && ClusterUri().empty()) {
    state.SkipWithError("no PostgreSQL server programs");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (server) ServerExec("DROP TABLE IF EXISTS pacientes");
    std::unique_ptr<rec::Store> store = rec::OpenStore(server ? ClusterUri() : FreshFile("library.db"));
    store->EnsureTable(kIntake);
    std::vector<rec::Values> records;
    for (int i = 0; i < kRecords; ++i) records.push_back(Intake(i));
    state.ResumeTiming();
    for (const rec::Values& r : records) benchmark::DoNotOptimize(store->Insert("pacientes", r));
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void PostgreSQLBareInsert(benchmark::State& state, bool recordsTable) {
  if (ClusterUri().empty()) {
    state.SkipWithError("no PostgreSQL server programs");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    ServerExec("DROP TABLE IF EXISTS pacientes");
    if (recordsTable) {
      rec::OpenStore(ClusterUri())->EnsureTable(kIntake);
    } else {
      ServerExec("CREATE TABLE pacientes (id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, txtNombre text, "
                 "txtEdad integer, txtPeso numeric, txtFecha date, txtHora time)");
    }
    PGconn* conn = PQconnectdb(ClusterUri().c_str());
    const std::string sql = recordsTable ? std::string(kRecordsInsert) + " RETURNING \"record_key\"" : kPlainInsert;
    PQclear(PQprepare(conn, "insert", sql.c_str(), 0, nullptr));
    const std::vector<BareRecord> records = BareRecords();
    state.ResumeTiming();
    for (const BareRecord& r : records) {
      const Texts& t = r.texts;
      const char* plain[] = {t.nombre.c_str(), t.edad.c_str(), t.peso.c_str(), t.fecha.c_str(), t.hora.c_str()};
      const char* same[] = {r.entry.c_str(), t.nombre.c_str(), t.edad.c_str(), t.peso.c_str(), t.fecha.c_str(),
                            t.hora.c_str()};
      PGresult* result = PQexecPrepared(conn, "insert", recordsTable ? 6 : 5, recordsTable ? same : plain, nullptr,
                                        nullptr, 0);
      const ExecStatusType status = PQresultStatus(result);
      if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) state.SkipWithError(PQresultErrorMessage(result));
      PQclear(result);
    }
    state.PauseTiming();
    PQfinish(conn);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// One run of 10,000 records each, the library and the bare loops side by side.
BENCHMARK_CAPTURE(SQLiteBareInsert, plain_table, false)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK_CAPTURE(SQLiteBareInsert, records_table, true)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK_CAPTURE(LibraryInsert, sqlite, rec::StoreKind::SQLite)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK_CAPTURE(PostgreSQLBareInsert, plain_table, false)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK_CAPTURE(PostgreSQLBareInsert, records_table, true)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK_CAPTURE(LibraryInsert, postgresql, rec::StoreKind::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) { return kiv::bench::RunRecordsBenchmarks(argc, argv); }
