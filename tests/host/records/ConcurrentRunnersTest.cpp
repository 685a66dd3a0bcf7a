// Eight scripted hosts submit the intake form 500 times each, all at once,
// into one store: the table holds every record once. On a SQLite file
// always, and on the records tests' throwaway PostgreSQL cluster when CTest
// has started it (KIVINPUT_TEST_POSTGRES names its folder).

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <kivinput/records/Store.h>

extern char** environ;

namespace kiv {
namespace {

namespace fs = std::filesystem;

constexpr int kRunners = 8;
constexpr int kRecordsEach = 500;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class ConcurrentRunnersTest : public ::testing::Test {
 protected:
  ConcurrentRunnersTest() {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~ConcurrentRunnersTest() override { fs::remove_all(dir_); }

  // The intake form with its records in `table`.
  fs::path FormWithTable(const std::string& table) {
    std::string form = Read(fs::path(KIVINPUT_EXAMPLES_DIR) / "forms" / "admision.json");
    const std::string from = "\"table\":\"admision\"";
    const std::size_t at = form.find(from);
    EXPECT_NE(at, std::string::npos);
    form.replace(at, from.size(), "\"table\":\"" + table + "\"");
    const fs::path file = dir_ / "form.json";
    Write(file, form);
    return file;
  }

  // Runs the hosts at once and checks what the table holds afterwards.
  void RunAndCheck(const std::string& where, const std::string& table) {
    const fs::path form = FormWithTable(table);
    std::vector<pid_t> pids;
    for (int r = 0; r < kRunners; ++r) {
      std::ostringstream script;
      script << "locale es-ES\ntoday 2026-12-22\nload \"" << form.string() << "\"\ndb \"" << where << "\"\n";
      for (int n = 0; n < kRecordsEach; ++n) {
        script << "focus txtNombre\ntype \"r" << r << " n" << n << "\"\nfocus txtVisitas\ntype \"" << 1 + n % 999
               << "\"\npress cmdAceptar\n";
      }
      Write(dir_ / ("runner" + std::to_string(r) + ".kvs"), script.str());
      const std::string scriptPath = (dir_ / ("runner" + std::to_string(r) + ".kvs")).string();
      const std::string outPath = (dir_ / ("runner" + std::to_string(r) + ".out")).string();
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      posix_spawn_file_actions_addopen(&actions, 2, (outPath + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const char* argv[] = {KIVINPUT_HOST_PROGRAM, scriptPath.c_str(), nullptr};
      pid_t pid = 0;
      ASSERT_EQ(posix_spawn(&pid, KIVINPUT_HOST_PROGRAM, &actions, nullptr, const_cast<char**>(argv), environ), 0);
      posix_spawn_file_actions_destroy(&actions);
      pids.push_back(pid);
    }
    for (int r = 0; r < kRunners; ++r) {
      int status = 0;
      ASSERT_EQ(waitpid(pids[static_cast<std::size_t>(r)], &status, 0), pids[static_cast<std::size_t>(r)]);
      const std::string out = Read(dir_ / ("runner" + std::to_string(r) + ".out"));
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "runner " << r << ": " << Read(dir_ / ("runner" + std::to_string(r) + ".out.err"));
      EXPECT_EQ(Count(out, "\nstored Registro "), static_cast<std::size_t>(kRecordsEach)) << "runner " << r;
      EXPECT_EQ(Count(out, "\nfailed "), 0u) << "runner " << r << ":\n" << out.substr(0, 2000);
    }

    auto store = records::OpenStore(where);
    const std::vector<records::Record> all = store->FetchAll(table);
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kRunners * kRecordsEach));
    std::set<std::string> names, entries;
    std::set<records::Key> keys;
    for (const records::Record& rec : all) {
      entries.insert(rec.entry);
      keys.insert(rec.key);
      for (const records::Value& v : rec.values) {
        if (v.column == "nombre" && v.value.IsString()) names.insert(ToUtf8(v.value.AsString()));
      }
    }
    std::set<std::string> expected;
    for (int r = 0; r < kRunners; ++r) {
      for (int n = 0; n < kRecordsEach; ++n) {
        std::string name = "R";
        name += std::to_string(r);
        name += " N";
        name += std::to_string(n);
        expected.insert(std::move(name));
      }
    }
    EXPECT_EQ(names, expected) << "every record once, none lost";
    EXPECT_EQ(entries.size(), all.size());
    EXPECT_EQ(keys.size(), all.size());
  }

  fs::path dir_ = fs::temp_directory_path() / ("kivinput-concurrent-runners-" + std::to_string(getpid()));
};

TEST_F(ConcurrentRunnersTest, EightHostsIntoOneSQLiteFile) { RunAndCheck((dir_ / "admision.db").string(), "admision"); }

TEST_F(ConcurrentRunnersTest, EightHostsIntoOnePostgreSQLServer) {
  const char* cluster = std::getenv("KIVINPUT_TEST_POSTGRES");
  if (cluster == nullptr || *cluster == '\0') GTEST_SKIP() << "KIVINPUT_TEST_POSTGRES names no cluster folder";
  if (fs::exists(fs::path(cluster) / "skipped")) GTEST_SKIP() << Read(fs::path(cluster) / "skipped");
  std::string uri = Read(fs::path(cluster) / "uri");
  while (!uri.empty() && (uri.back() == '\n' || uri.back() == '\r')) uri.pop_back();
  ASSERT_FALSE(uri.empty()) << "the cluster in " << cluster << " has no uri";
  RunAndCheck(uri, "admision_runners_" + std::to_string(getpid()));
}

}  // namespace
}  // namespace kiv
