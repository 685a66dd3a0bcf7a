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
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/oleaut/Conversions.h"
#include "records/Store.h"

namespace {

namespace rec = kiv::records;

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

std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path parent =
        std::filesystem::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                                                   : std::filesystem::temp_directory_path();
    std::string pattern = (parent / "kivinput-bench-records-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::filesystem::permissions(pattern, std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    return std::filesystem::path(pattern);
  }();
  return folder;
}

// --- SQLite ----------------------------------------------------------------

std::string FreshFile(const char* name) {
  const std::filesystem::path file = Folder() / name;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  return file.string();
}

void SQLiteLibraryInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<rec::Store> store = rec::OpenStore(FreshFile("library.db"));
    store->EnsureTable(kIntake);
    std::vector<rec::Values> records;
    for (int i = 0; i < kRecords; ++i) records.push_back(Intake(i));
    state.ResumeTiming();
    for (const rec::Values& r : records) benchmark::DoNotOptimize(store->Insert("pacientes", r));
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void SQLiteBareInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* db = nullptr;
    sqlite3_open(FreshFile("bare.db").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE pacientes (id INTEGER PRIMARY KEY, txtNombre TEXT, txtEdad INTEGER, "
                 "txtPeso TEXT, txtFecha TEXT, txtHora TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO pacientes (txtNombre, txtEdad, txtPeso, txtFecha, txtHora) VALUES (?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    std::vector<Texts> records;
    for (int i = 0; i < kRecords; ++i) records.push_back(IntakeTexts(i));
    state.ResumeTiming();
    for (const Texts& t : records) {
      sqlite3_bind_text(insert, 1, t.nombre.data(), static_cast<int>(t.nombre.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert, 2, t.edad.data(), static_cast<int>(t.edad.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert, 3, t.peso.data(), static_cast<int>(t.peso.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert, 4, t.fecha.data(), static_cast<int>(t.fecha.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert, 5, t.hora.data(), static_cast<int>(t.hora.size()), SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
      sqlite3_reset(insert);
    }
    state.PauseTiming();
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// The library's statement, prepared and bound by hand, into a table the
// library made: the library's own cost beside its table's (the entry id's
// unique index, the time of entry, keys never given twice), which the plain
// table of the first loop does not have.
void SQLiteBareInsertIntoRecordsTable(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::string file = FreshFile("same.db");
    rec::OpenStore(file)->EnsureTable(kIntake);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, kRecordsInsert, -1, &insert, nullptr);
    std::vector<Texts> records;
    std::vector<rec::EntryId> entries;
    for (int i = 0; i < kRecords; ++i) {
      records.push_back(IntakeTexts(i));
      entries.push_back(rec::NewEntryId());
    }
    state.ResumeTiming();
    for (int i = 0; i < kRecords; ++i) {
      const Texts& t = records[static_cast<std::size_t>(i)];
      const rec::EntryId& e = entries[static_cast<std::size_t>(i)];
      sqlite3_bind_text(insert, 1, e.data(), static_cast<int>(e.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert, 2, t.nombre.data(), static_cast<int>(t.nombre.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert, 3, t.edad.data(), static_cast<int>(t.edad.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert, 4, t.peso.data(), static_cast<int>(t.peso.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert, 5, t.fecha.data(), static_cast<int>(t.fecha.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert, 6, t.hora.data(), static_cast<int>(t.hora.size()), SQLITE_STATIC);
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

std::string Script() { return KIVINPUT_RECORDS_CLUSTER_SCRIPT; }

// The cluster's URI, started on first use; empty without the server.
const std::string& ClusterUri() {
  static const std::string uri = [] {
    const std::string dir = (Folder() / "cluster").string();
    if (std::system((Script() + " start " + dir).c_str()) != 0) return std::string();
    std::ifstream in(dir + "/uri");
    std::string line;
    std::getline(in, line);
    return line;
  }();
  return uri;
}

void ServerExec(const std::string& sql) {
  PGconn* conn = PQconnectdb(ClusterUri().c_str());
  PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
  PQclear(PQexec(conn, sql.c_str()));
  PQfinish(conn);
}

void PostgreSQLLibraryInsert(benchmark::State& state) {
  if (ClusterUri().empty()) {
    state.SkipWithError("no PostgreSQL server programs");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    ServerExec("DROP TABLE IF EXISTS pacientes");
    std::unique_ptr<rec::Store> store = rec::OpenStore(ClusterUri());
    store->EnsureTable(kIntake);
    std::vector<rec::Values> records;
    for (int i = 0; i < kRecords; ++i) records.push_back(Intake(i));
    state.ResumeTiming();
    for (const rec::Values& r : records) benchmark::DoNotOptimize(store->Insert("pacientes", r));
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void PostgreSQLBareInsert(benchmark::State& state) {
  if (ClusterUri().empty()) {
    state.SkipWithError("no PostgreSQL server programs");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    ServerExec("DROP TABLE IF EXISTS bare");
    ServerExec("CREATE TABLE bare (id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, txtNombre text, "
               "txtEdad integer, txtPeso numeric, txtFecha date, txtHora time)");
    PGconn* conn = PQconnectdb(ClusterUri().c_str());
    PQclear(PQprepare(conn, "insert",
                      "INSERT INTO bare (txtNombre, txtEdad, txtPeso, txtFecha, txtHora) VALUES ($1, $2, $3, $4, $5)", 0,
                      nullptr));
    std::vector<Texts> records;
    for (int i = 0; i < kRecords; ++i) records.push_back(IntakeTexts(i));
    state.ResumeTiming();
    for (const Texts& t : records) {
      const char* values[] = {t.nombre.c_str(), t.edad.c_str(), t.peso.c_str(), t.fecha.c_str(), t.hora.c_str()};
      PGresult* r = PQexecPrepared(conn, "insert", 5, values, nullptr, nullptr, 0);
      if (PQresultStatus(r) != PGRES_COMMAND_OK) state.SkipWithError(PQresultErrorMessage(r));
      PQclear(r);
    }
    state.PauseTiming();
    PQfinish(conn);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void PostgreSQLBareInsertIntoRecordsTable(benchmark::State& state) {
  if (ClusterUri().empty()) {
    state.SkipWithError("no PostgreSQL server programs");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    ServerExec("DROP TABLE IF EXISTS pacientes");
    rec::OpenStore(ClusterUri())->EnsureTable(kIntake);
    PGconn* conn = PQconnectdb(ClusterUri().c_str());
    PQclear(PQprepare(conn, "insert", (std::string(kRecordsInsert) + " RETURNING \"record_key\"").c_str(), 0, nullptr));
    std::vector<Texts> records;
    std::vector<rec::EntryId> entries;
    for (int i = 0; i < kRecords; ++i) {
      records.push_back(IntakeTexts(i));
      entries.push_back(rec::NewEntryId());
    }
    state.ResumeTiming();
    for (int i = 0; i < kRecords; ++i) {
      const Texts& t = records[static_cast<std::size_t>(i)];
      const char* values[] = {entries[static_cast<std::size_t>(i)].c_str(), t.nombre.c_str(), t.edad.c_str(),
                              t.peso.c_str(), t.fecha.c_str(), t.hora.c_str()};
      PGresult* r = PQexecPrepared(conn, "insert", 6, values, nullptr, nullptr, 0);
      if (PQresultStatus(r) != PGRES_TUPLES_OK) state.SkipWithError(PQresultErrorMessage(r));
      PQclear(r);
    }
    state.PauseTiming();
    PQfinish(conn);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// One run of 10,000 records each, the library and the bare loop side by side.
BENCHMARK(SQLiteBareInsert)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(SQLiteBareInsertIntoRecordsTable)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(SQLiteLibraryInsert)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(PostgreSQLBareInsert)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(PostgreSQLBareInsertIntoRecordsTable)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(PostgreSQLLibraryInsert)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!ClusterUri().empty() || std::filesystem::exists(Folder() / "cluster")) {
    std::system((Script() + " stop " + (Folder() / "cluster").string()).c_str());
  }
  std::filesystem::remove_all(Folder());
  return 0;
}
