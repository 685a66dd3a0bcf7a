// What only a server shows: a lost connection, the server stopped and
// started under an open store, and a password kept out of messages.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "StoreFixture.h"

namespace kiv::records {
namespace {

using testing::ErrorOf;
using testing::StorePlace;

const TableSchema kLines{"lineas", {{"numero", ColumnType::Integer}}};

int Number(const Record& r) {
  const Variant& v = r.values.at(0).value;
  return v.type() == VarType::Long ? v.AsLong() : v.AsInteger();
}

TEST(PostgreSQLServerTest, AConnectionEndedByTheServerIsMadeAgainOnTheNextCall) {
  StorePlace place(StoreKind::PostgreSQL);
  if (place.Where().empty()) GTEST_SKIP() << "no PostgreSQL server for the tests: " << place.Skipped();
  const std::string name = "victim" + std::to_string(::getpid());
  std::unique_ptr<Store> store = OpenStore(place.Where() + "&application_name=" + name);
  store->EnsureTable(kLines);
  store->Insert("lineas", {{"numero", Variant::Integer(1)}});
  EXPECT_EQ(place.Query("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE application_name = '" +
                        name + "'"),
            "1");
  const EntryId entry = NewEntryId();
  store->Insert("lineas", {{"numero", Variant::Integer(2)}}, entry);
  store->Insert("lineas", {{"numero", Variant::Integer(2)}}, entry);
  EXPECT_EQ(store->Count("lineas"), 2);
}

TEST(PostgreSQLServerTest, AServerThatCannotBeReachedIsAConnectionErrorWithoutThePassword) {
  const std::string folder = testing::MakeTempFolder();
  std::string message;
  EXPECT_EQ(ErrorOf([&] { OpenStore("postgresql://clerk:s3cr3t@/postgres?host=" + folder + "&password=other"); },
                    &message),
            ErrorKind::Connection);
  EXPECT_NE(message.find("cannot connect to the server postgresql://clerk@/postgres?host=" + folder), std::string::npos)
      << message;
  EXPECT_EQ(message.find("s3cr3t"), std::string::npos) << message;
  EXPECT_EQ(message.find("other"), std::string::npos) << message;
  testing::RemoveFolder(folder);
}

// A cluster of the test's own, since it is stopped and started under the store.
class OwnCluster {
 public:
  OwnCluster() : folder_(testing::MakeTempFolder()) {
    // The server's user (not root) must reach its folder inside this one.
    std::filesystem::permissions(folder_, std::filesystem::perms::others_exec | std::filesystem::perms::group_exec,
                                 std::filesystem::perm_options::add);
    ok_ = Run("start") && !Skipped();
  }
  ~OwnCluster() {
    Run("stop");
    testing::RemoveFolder(folder_);
  }
  bool Run(const std::string& action) {
    const std::string command = testing::ClusterScript() + " " + action + " " + folder_ + "/cluster";
    return std::system(command.c_str()) == 0;
  }
  bool Ok() const { return ok_; }
  bool Skipped() const { return std::ifstream(folder_ + "/cluster/skipped").good(); }
  std::string Uri() const {
    std::ifstream in(folder_ + "/cluster/uri");
    std::string uri;
    std::getline(in, uri);
    return uri;
  }

 private:
  std::string folder_;
  bool ok_ = false;
};

TEST(PostgreSQLServerTest, TheServerStoppedAndStartedUnderAnOpenStoreLosesNothingConfirmed) {
  OwnCluster cluster;
  if (cluster.Skipped()) GTEST_SKIP() << "no PostgreSQL server programs";
  ASSERT_TRUE(cluster.Ok());
  std::unique_ptr<Store> store = OpenStore(cluster.Uri(), {.connectTimeout = std::chrono::seconds(2)});
  store->EnsureTable(kLines);

  // Stopped at once, as in a crash: the call fails with a clear message, the
  // record is kept by the caller, and sent again after the restart it is stored once.
  store->Insert("lineas", {{"numero", Variant::Integer(0)}});
  ASSERT_TRUE(cluster.Run("halt"));
  const EntryId pending = NewEntryId();
  std::string message;
  EXPECT_EQ(ErrorOf([&] { store->Insert("lineas", {{"numero", Variant::Integer(1)}}, pending); }, &message),
            ErrorKind::Connection);
  EXPECT_NE(message.find("cannot connect to the server postgresql:///postgres"), std::string::npos) << message;
  EXPECT_EQ(ErrorOf([&] { store->Count("lineas"); }), ErrorKind::Connection);
  ASSERT_TRUE(cluster.Run("resume"));
  store->Insert("lineas", {{"numero", Variant::Integer(1)}}, pending);
  EXPECT_EQ(store->Count("lineas"), 2);

  // Records stored one after another while the server goes down and comes
  // back: each is sent until it is confirmed, with its own entry id.
  std::atomic<bool> restarted{false};
  std::atomic<bool> restartFailed{false};
  std::thread restarter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    restartFailed = !cluster.Run("halt");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    restartFailed = restartFailed || !cluster.Run("resume");
    restarted = true;
  });
  int confirmed = 2;
  int failures = 0;
  int afterRestart = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((!restarted || afterRestart < 50) && std::chrono::steady_clock::now() < deadline) {
    const EntryId entry = NewEntryId();
    for (;;) {
      try {
        store->Insert("lineas", {{"numero", Variant::Long(confirmed)}}, entry);
        break;
      } catch (const RecordsError& e) {
        ASSERT_EQ(e.kind(), ErrorKind::Connection) << e.what();
        ++failures;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (std::chrono::steady_clock::now() > deadline) break;
      }
    }
    ++confirmed;
    if (restarted) ++afterRestart;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  restarter.join();
  ASSERT_FALSE(restartFailed);
  EXPECT_GT(failures, 0) << "the server never went away while records were stored";

  std::map<int, int> seen;
  for (const Record& r : store->FetchAll("lineas")) ++seen[Number(r)];
  EXPECT_EQ(store->Count("lineas"), confirmed);
  for (int n = 0; n < confirmed; ++n) EXPECT_EQ(seen[n], 1) << "record " << n;
}

}  // namespace
}  // namespace kiv::records
