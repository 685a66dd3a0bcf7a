// 10,000 records of the intake form stored through the runners' record path
// (RecordSession::Submit on the form's six fields: each field checked, the
// typed values collected, the insert, the form cleared, the confirmation's
// position counted) beside a bare loop of one prepared insert with SQLite's
// own library into a plain table with the same columns, each record its own
// transaction in both (target: the record path within 1.2 times the bare
// loop). The fields' texts are put before each submit, outside neither loop's
// reach: the bare loop binds texts made beforehand.
//
// The SQLite files are in memory (/dev/shm) where the system has one, so
// that the disk's syncs do not hide the path's own cost; both use the
// store's settings (write-ahead log, full sync).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "headless/FormStorage.h"
#include "platform/oleaut/Conversions.h"
#include "recordform/RecordSession.h"

namespace {

constexpr int kRecords = 10000;

std::filesystem::path FreshFile(const char* name) {
  const std::filesystem::path folder =
      std::filesystem::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                                                 : std::filesystem::temp_directory_path();
  const std::filesystem::path file = folder / ("kivinput-bench-" + std::to_string(getpid()) + "-" + name);
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  return file;
}

// One patient's entries as the clerk types them, and as the bare loop binds
// the same values.
struct Patient {
  kiv::Text nombre, nacimiento, visita, importe, llegada, visitas;
};
Patient PatientNumber(int i) {
  const auto two = [](int n) { return kiv::FromUtf8((n < 10 ? "0" : "") + std::to_string(n)); };
  return {kiv::FromUtf8("PACIENTE " + std::to_string(i)),
          two(1 + i % 28) + u"/03/1985",
          two(1 + i % 28) + u"/02/1998",
          kiv::FromUtf8(std::to_string(40 + i % 60) + ",25"),
          two(8 + i % 10) + u":" + two(i % 60),
          kiv::FromUtf8(std::to_string(1 + i % 999))};
}

void RecordSessionSubmit(benchmark::State& state) {
  kiv::FixedLocaleProvider locale(kiv::RegionalSettings::ForLocale("es_ES"));
  kiv::FixedClock clock(kiv::oleaut::DateSerial(1998, 2, 20));
  const kiv::Platform platform{&locale, &clock};
  std::vector<Patient> patients;
  for (int i = 0; i < kRecords; ++i) patients.push_back(PatientNumber(i));
  for (auto _ : state) {
    state.PauseTiming();
    auto form = kiv::persistence::LoadForm(std::filesystem::path(KIVINPUT_BENCH_FORMS) / "admision.json", platform);
    std::vector<kiv::recordform::RecordField> fields;
    std::vector<kiv::KivInput*> inputs;
    for (auto& c : form->Controls()) {
      if (c.field == nullptr) continue;
      fields.push_back({c.control->StoredName(), c.field.get()});
      inputs.push_back(c.field.get());
    }
    auto session = kiv::recordform::RecordSession::Open(FreshFile("session.db").string(), *form->Record(), fields);
    form->Form().Focus(*form->Find(u"cmdAceptar")->control);
    state.ResumeTiming();
    for (const Patient& p : patients) {
      state.PauseTiming();
      inputs[0]->PutText(p.nombre);
      inputs[1]->PutText(p.nacimiento);
      inputs[2]->PutText(p.visita);
      inputs[3]->PutText(p.importe);
      inputs[4]->PutText(p.llegada);
      inputs[5]->PutText(p.visitas);
      form->Form().Focus(*form->Find(u"cmdAceptar")->control);
      state.ResumeTiming();
      const kiv::recordform::RecordOutcome r = session->Submit();
      if (r.kind != kiv::recordform::RecordOutcome::Stored) {
        state.SkipWithError(kiv::ToUtf8(r.message).c_str());
        break;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void SQLiteBareInsert(benchmark::State& state) {
  struct Bound {
    std::string nombre, nacimiento, visita, importe, llegada;
    int visitas;
  };
  std::vector<Bound> rows;
  for (int i = 0; i < kRecords; ++i) {
    const Patient p = PatientNumber(i);
    rows.push_back({kiv::ToUtf8(p.nombre), "1985-03-" + kiv::ToUtf8(p.nacimiento.substr(0, 2)),
                    "1998-02-" + kiv::ToUtf8(p.visita.substr(0, 2)), std::to_string(40 + i % 60) + ".25",
                    kiv::ToUtf8(p.llegada) + ":00", 1 + i % 999});
  }
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* db = nullptr;
    sqlite3_open(FreshFile("bare.db").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE admision (id INTEGER PRIMARY KEY, nombre TEXT, nacimiento TEXT, visita TEXT, "
                 "importe TEXT, llegada TEXT, visitas INTEGER)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO admision (nombre, nacimiento, visita, importe, llegada, visitas) "
                       "VALUES (?, ?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    state.ResumeTiming();
    for (const Bound& b : rows) {
      sqlite3_bind_text(insert, 1, b.nombre.data(), static_cast<int>(b.nombre.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert, 2, b.nacimiento.data(), static_cast<int>(b.nacimiento.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert, 3, b.visita.data(), static_cast<int>(b.visita.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert, 4, b.importe.data(), static_cast<int>(b.importe.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert, 5, b.llegada.data(), static_cast<int>(b.llegada.size()), SQLITE_STATIC);
      sqlite3_bind_int(insert, 6, b.visitas);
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

BENCHMARK(RecordSessionSubmit)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(SQLiteBareInsert)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
