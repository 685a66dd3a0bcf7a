// 10,000 records of the intake form stored through the runners' record path
// (RecordSession::Submit on the form's six fields: each field checked, the
// typed values collected, the insert with the confirmation's position, the
// form cleared) beside a bare loop of one prepared insert with the same
// client library, on SQLite and on PostgreSQL, each record its own
// transaction in every loop (target: the record path within 1.2 times the
// bare loop into the same table).
//
// Bare loops: "records_table" runs the library's statement, prepared and
// bound by hand, into the table the session made for the form (the entry
// id's unique index, the time of entry, keys never given twice); the
// "plain_table" loop, into a table with the form's columns alone, shows
// what that table costs; the PostgreSQL "counted_statement" loop runs the
// library's own insert with the count's row (one statement, as the record
// path sends), to show what the count costs the server. The fields' texts are put before each submit,
// outside the measured time: the bare loops bind texts made beforehand.
// Each record's entry id is made in the measured time on both sides (the
// session makes one per record, and so must any program storing into the
// library's table).
// Times are wall-clock, measured around each submit and around each bare
// loop (a pause of the benchmark's timers per record would cost more than
// a tenth of a record).
//
// The SQLite files are in memory (/dev/shm) where the system has one, with
// the store's settings (write-ahead log, full sync) in every loop; the
// PostgreSQL cluster is a throwaway one (bench/RecordsBench.h), and its
// benchmarks are skipped without the server's programs.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <kivinput/headless/FormStorage.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/recordform/RecordSession.h>
#include "bench/RecordsBench.h"

namespace {

using kiv::bench::ClusterUri;
using kiv::bench::FreshFile;
using kiv::bench::ServerExec;

constexpr int kRecords = 10000;
using Clock = std::chrono::steady_clock;

std::string Printed(const char* format, int a, int b = 0) {
  char text[32];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}
// One patient's entries as the clerk types them, and as the bare loops bind
// the same values.
struct Patient {
  kiv::Text nombre, nacimiento, visita, importe, llegada, visitas;
};
Patient PatientNumber(int i) {
  const auto two = [](int n) { return kiv::FromUtf8(Printed("%02d", n)); };
  return {kiv::FromUtf8("PACIENTE " + std::to_string(i)),
          two(1 + i % 28) + u"/03/1985",
          two(1 + i % 28) + u"/02/1998",
          kiv::FromUtf8(std::to_string(40 + i % 60) + ",25"),
          two(8 + i % 10) + u":" + two(i % 60),
          kiv::FromUtf8(std::to_string(1 + i % 999))};
}
struct Bound {
  std::string nombre, nacimiento, visita, importe, llegada, visitas;
};
std::vector<Bound> BoundRecords() {
  std::vector<Bound> rows;
  for (int i = 0; i < kRecords; ++i) {
    rows.push_back({Printed("PACIENTE %d", i), Printed("1985-03-%02d", 1 + i % 28),
                    Printed("1998-02-%02d", 1 + i % 28), Printed("%d.25", 40 + i % 60),
                    Printed("%02d:%02d:00", 8 + i % 10, i % 60), Printed("%d", 1 + i % 999)});
  }
  return rows;
}

// The intake form loaded as the runners load it, with its record session.
struct IntakeForm {
  kiv::FixedLocaleProvider locale{kiv::RegionalSettings::ForLocale("es_ES")};
  kiv::FixedClock clock{kiv::oleaut::DateSerial(1998, 2, 20)};
  kiv::Platform platform{&locale, &clock};
  std::unique_ptr<kiv::persistence::PlacedForm> form;
  std::vector<kiv::KivInput*> inputs;
  std::unique_ptr<kiv::recordform::RecordSession> session;

  explicit IntakeForm(const std::string& where) {
    form = kiv::persistence::LoadForm(std::filesystem::path(KIVINPUT_BENCH_FORMS) / "admision.json", platform);
    std::vector<kiv::recordform::RecordField> fields;
    for (auto& c : form->Controls()) {
      if (c.field == nullptr) continue;
      fields.push_back({c.control->StoredName(), c.field.get()});
      inputs.push_back(c.field.get());
    }
    session = kiv::recordform::RecordSession::Open(where, *form->Record(), fields);
  }
  void FocusSubmit() { form->Form().Focus(*form->Find(u"cmdAceptar")->control); }
};

// The statement the library runs for the form's record.
constexpr const char* kRecordsInsert =
    "INSERT INTO \"admision\" (\"record_entry\", \"nombre\", \"nacimiento\", \"visita\", \"importe\", \"llegada\", "
    "\"visitas\") VALUES ($1, $2, $3, $4, $5, $6, $7)";
constexpr const char* kPlainInsert =
    "INSERT INTO admision (nombre, nacimiento, visita, importe, llegada, visitas) VALUES ($1, $2, $3, $4, $5, $6)";

bool Server(kiv::records::StoreKind kind) { return kind == kiv::records::StoreKind::PostgreSQL; }

void RecordSessionSubmit(benchmark::State& state, kiv::records::StoreKind kind) {
  if (Server(kind) && ClusterUri().empty()) {
    state.SkipWithError("no PostgreSQL server programs (initdb, pg_ctl)");
    return;
  }
  std::vector<Patient> patients;
  for (int i = 0; i < kRecords; ++i) patients.push_back(PatientNumber(i));
  for (auto _ : state) {
    if (Server(kind)) ServerExec("DROP TABLE IF EXISTS admision");
    IntakeForm intake(Server(kind) ? ClusterUri() : FreshFile("session.db"));
    Clock::duration spent{};
    for (const Patient& p : patients) {
      kiv::KivInput* const* in = intake.inputs.data();
      in[0]->PutText(p.nombre);
      in[1]->PutText(p.nacimiento);
      in[2]->PutText(p.visita);
      in[3]->PutText(p.importe);
      in[4]->PutText(p.llegada);
      in[5]->PutText(p.visitas);
      intake.FocusSubmit();
      const Clock::time_point start = Clock::now();
      const kiv::recordform::RecordOutcome r = intake.session->Submit();
      spent += Clock::now() - start;
      if (r.kind != kiv::recordform::RecordOutcome::Stored) {
        state.SkipWithError(kiv::ToUtf8(r.message).c_str());
        break;
      }
    }
    state.SetIterationTime(std::chrono::duration<double>(spent).count());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// Before the bare loops: the library's table as the session makes it, or
// the plain one.
void MakeTable(const std::string& where, bool recordsTable, bool server) {
  if (recordsTable) {
    IntakeForm intake(where);
  } else if (server) {
    ServerExec("CREATE TABLE admision (id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, nombre text, "
               "nacimiento date, visita date, importe numeric, llegada time, visitas integer)");
  } else {
    sqlite3* db = nullptr;
    sqlite3_open(where.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE admision (id INTEGER PRIMARY KEY, nombre TEXT, nacimiento TEXT, visita TEXT, "
                 "importe TEXT, llegada TEXT, visitas INTEGER)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
}

void SQLiteBareInsert(benchmark::State& state, bool recordsTable) {
  for (auto _ : state) {
    const std::string file = FreshFile("bare.db");
    MakeTable(file, recordsTable, false);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, recordsTable ? kRecordsInsert : kPlainInsert, -1, &insert, nullptr);
    const std::vector<Bound> rows = BoundRecords();
    const Clock::time_point start = Clock::now();
    for (const Bound& b : rows) {
      int n = 0;
      const std::string entry = recordsTable ? kiv::records::NewEntryId() : std::string();
      if (recordsTable) sqlite3_bind_text(insert, ++n, entry.data(), static_cast<int>(entry.size()), SQLITE_STATIC);
      for (const std::string* t : {&b.nombre, &b.nacimiento, &b.visita, &b.importe, &b.llegada, &b.visitas}) {
        sqlite3_bind_text(insert, ++n, t->data(), static_cast<int>(t->size()), SQLITE_STATIC);
      }
      if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
      benchmark::DoNotOptimize(sqlite3_last_insert_rowid(db));
      sqlite3_reset(insert);
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// The library's own statement for a counted insert (records/PostgresStore.cpp):
// what the record path's insert costs the server with the count's row.
constexpr const char* kCountedInsert =
    "WITH counted AS (UPDATE \"record_counts\" SET records = records + 1 WHERE table_name = 'admision' RETURNING "
    "records) INSERT INTO \"admision\" (\"record_entry\", \"nombre\", \"nacimiento\", \"visita\", \"importe\", "
    "\"llegada\", \"visitas\") SELECT $1, $2, $3, $4, $5, $6, $7 FROM counted RETURNING \"record_key\", (SELECT "
    "records FROM counted)";

enum class PgLoop { PlainTable, RecordsTable, CountedStatement };

void PostgreSQLBareInsert(benchmark::State& state, PgLoop loop) {
  const bool recordsTable = loop != PgLoop::PlainTable;
  if (ClusterUri().empty()) {
    state.SkipWithError("no PostgreSQL server programs (initdb, pg_ctl)");
    return;
  }
  for (auto _ : state) {
    ServerExec("DROP TABLE IF EXISTS admision");
    MakeTable(ClusterUri(), recordsTable, true);
    PGconn* conn = PQconnectdb(ClusterUri().c_str());
    const std::string sql = loop == PgLoop::CountedStatement ? std::string(kCountedInsert)
                            : recordsTable                   ? std::string(kRecordsInsert) + " RETURNING \"record_key\""
                                                             : std::string(kPlainInsert);
    PQclear(PQprepare(conn, "insert", sql.c_str(), 0, nullptr));
    const std::vector<Bound> rows = BoundRecords();
    const Clock::time_point start = Clock::now();
    for (const Bound& b : rows) {
      const std::string entry = recordsTable ? kiv::records::NewEntryId() : std::string();
      const char* values[] = {entry.c_str(),  b.nombre.c_str(),  b.nacimiento.c_str(), b.visita.c_str(),
                              b.importe.c_str(), b.llegada.c_str(), b.visitas.c_str()};
      PGresult* result =
          PQexecPrepared(conn, "insert", recordsTable ? 7 : 6, recordsTable ? values : values + 1, nullptr, nullptr, 0);
      const ExecStatusType status = PQresultStatus(result);
      if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) state.SkipWithError(PQresultErrorMessage(result));
      PQclear(result);
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    PQfinish(conn);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// One run: each store's bare loops and record path side by side, five
// repetitions each, taken in a random order of all (unless the command line
// says otherwise) so that a change of the machine's load weighs on every
// side alike rather than on whichever ran in that second.
void OneRun(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
}
BENCHMARK_CAPTURE(SQLiteBareInsert, plain_table, false)->Apply(OneRun);
BENCHMARK_CAPTURE(SQLiteBareInsert, records_table, true)->Apply(OneRun);
BENCHMARK_CAPTURE(RecordSessionSubmit, sqlite, kiv::records::StoreKind::SQLite)->Apply(OneRun);
BENCHMARK_CAPTURE(PostgreSQLBareInsert, plain_table, PgLoop::PlainTable)->Apply(OneRun);
BENCHMARK_CAPTURE(PostgreSQLBareInsert, records_table, PgLoop::RecordsTable)->Apply(OneRun);
BENCHMARK_CAPTURE(PostgreSQLBareInsert, counted_statement, PgLoop::CountedStatement)->Apply(OneRun);
BENCHMARK_CAPTURE(RecordSessionSubmit, postgresql, kiv::records::StoreKind::PostgreSQL)->Apply(OneRun);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  bool ordered = false;
  for (const char* a : args) ordered = ordered || std::string(a).rfind("--benchmark_enable_random_interleaving", 0) == 0;
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  if (!ordered) args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  return kiv::bench::RunRecordsBenchmarks(count, args.data());
}
