#pragma once
// What the records benchmarks share: a folder for their files, in memory
// (/dev/shm) where the system has one so that the disk's syncs do not hide
// the code's own cost, and a throwaway PostgreSQL cluster reached through a
// Unix socket (tests/records/postgres-cluster.sh), started on first use and
// stopped by StopCluster. Without the server's programs ClusterUri is empty
// and the PostgreSQL benchmarks skip with a message.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kiv::bench {

inline const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path parent =
        std::filesystem::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                                                   : std::filesystem::temp_directory_path();
    std::string pattern = (parent / "kivinput-bench-records-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    // The cluster's server runs as another user when the benchmark runs as root.
    std::filesystem::permissions(pattern, std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    return std::filesystem::path(pattern);
  }();
  return folder;
}

// A SQLite file's path in the folder, with no file, log or index left there.
inline std::string FreshFile(const char* name) {
  const std::filesystem::path file = Folder() / name;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  return file.string();
}

inline std::string ClusterScript() { return KIVINPUT_RECORDS_CLUSTER_SCRIPT; }

inline bool& ClusterStarted() {
  static bool started = false;
  return started;
}

// The cluster's URI, started on first use; empty without the server.
inline const std::string& ClusterUri() {
  static const std::string uri = [] {
    ClusterStarted() = true;
    const std::string dir = (Folder() / "cluster").string();
    if (std::system((ClusterScript() + " start " + dir).c_str()) != 0) return std::string();
    std::ifstream in(dir + "/uri");
    std::string line;
    std::getline(in, line);
    return line;
  }();
  return uri;
}

// One statement on the cluster, outside the measured loops.
inline void ServerExec(const std::string& sql) {
  PGconn* conn = PQconnectdb(ClusterUri().c_str());
  PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
  PQclear(PQexec(conn, sql.c_str()));
  PQfinish(conn);
}

// Stops the cluster when one was started and removes the folder.
inline void Cleanup() {
  if (ClusterStarted()) std::system((ClusterScript() + " stop " + (Folder() / "cluster").string()).c_str());
  std::filesystem::remove_all(Folder());
}

// The main of a records benchmark: its benchmarks, then Cleanup.
inline int RunRecordsBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Cleanup();
  return 0;
}

}  // namespace kiv::bench
