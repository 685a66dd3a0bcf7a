#include "StoreFixture.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kiv::records {
void PrintTo(StoreKind kind, std::ostream* os) { *os << (kind == StoreKind::SQLite ? "SQLite" : "PostgreSQL"); }
}  // namespace kiv::records

namespace kiv::records::testing {

namespace {

std::string ReadFirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

std::string MakeTempFolder(const std::string& under) {
  const std::filesystem::path parent = under.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(under);
  std::string pattern = (parent / "kivinput-records-XXXXXX").string();
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
  return pattern;
}

void RemoveFolder(const std::string& folder) {
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

int RunProgram(const std::string& arguments, std::string& out) {
  const std::string command = std::string(KIVINPUT_RECORDS_PROGRAM) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  out.clear();
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ClusterScript() { return KIVINPUT_RECORDS_CLUSTER_SCRIPT; }

ClusterUri SharedCluster() {
  const char* dir = std::getenv("KIVINPUT_TEST_POSTGRES");
  if (!dir || !*dir) {
    return {"", "KIVINPUT_TEST_POSTGRES names no cluster folder (CTest starts one with postgres-cluster.sh)"};
  }
  const std::filesystem::path folder(dir);
  if (std::filesystem::exists(folder / "skipped")) return {"", ReadFirstLine(folder / "skipped")};
  const std::string uri = ReadFirstLine(folder / "uri");
  if (uri.empty()) ADD_FAILURE() << "the test cluster in " << dir << " has no uri file: did its start fail?";
  return {uri, ""};
}

std::string WithSchema(const std::string& uri, const std::string& schema) {
  return uri + (uri.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
}

namespace {

std::string RunOnServer(const std::string& uri, const std::string& sql) {
  PGconn* conn = PQconnectdb(uri.c_str());
  PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
  std::string first;
  if (PQstatus(conn) != CONNECTION_OK) {
    ADD_FAILURE() << "cannot connect to the test cluster: " << PQerrorMessage(conn);
  } else {
    PGresult* r = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
    } else if (status == PGRES_TUPLES_OK && PQntuples(r) > 0 && PQnfields(r) > 0) {
      first = PQgetvalue(r, 0, 0);
    }
    PQclear(r);
  }
  PQfinish(conn);
  return first;
}

}  // namespace

void ServerExec(const std::string& uri, const std::string& sql) { RunOnServer(uri, sql); }
std::string ServerQuery(const std::string& uri, const std::string& sql) { return RunOnServer(uri, sql); }

std::string FileQuery(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string first;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db);
  } else {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    } else {
      const int rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW && sqlite3_column_text(stmt, 0)) {
        first = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return first;
}

StorePlace::StorePlace(StoreKind kind) : kind_(kind) {
  if (kind == StoreKind::SQLite) {
    // In memory where the system has a memory file system: every commit of a
    // store syncs the file to disk, which costs nothing there, so that the
    // tests of many writers measure their locking and not a busy disk.
    folder_ = std::filesystem::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0 ? MakeTempFolder("/dev/shm")
                                                                                          : MakeTempFolder();
    where_ = folder_ + "/records.db";
    return;
  }
  const ClusterUri cluster = SharedCluster();
  if (cluster.uri.empty()) {
    skipped_ = cluster.skipped;
    return;
  }
  static std::atomic<int> counter{0};
  serverUri_ = cluster.uri;
  char schema[48];
  std::snprintf(schema, sizeof schema, "t%ld_%d", static_cast<long>(getpid()), counter++);
  schema_ = schema;
  ServerExec(serverUri_, "CREATE SCHEMA " + schema_);
  where_ = WithSchema(serverUri_, schema_);
}

StorePlace::~StorePlace() {
  if (kind_ == StoreKind::SQLite) RemoveFolder(folder_);
  if (!schema_.empty()) ServerExec(serverUri_, "DROP SCHEMA " + schema_ + " CASCADE");
}

std::string StorePlace::Query(const std::string& sql) const {
  return kind_ == StoreKind::SQLite ? FileQuery(where_, sql) : ServerQuery(where_, sql);
}

void StoreTest::SetUp() {
  place_ = std::make_unique<StorePlace>(GetParam());
  if (place_->Where().empty()) GTEST_SKIP() << "no PostgreSQL server for the tests: " << place_->Skipped();
  store_ = place_->Open();
}

std::string KindName(const ::testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::SQLite ? "SQLite" : "PostgreSQL";
}

}  // namespace kiv::records::testing
