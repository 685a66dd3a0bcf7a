// What only a server shows: a lost connection, the server stopped and
// started under an open store, and a password kept out of messages.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

// A go-between for one client and the shared cluster: it listens on
// 127.0.0.1 and passes bytes both ways to the server's Unix socket. Armed,
// it passes the client's next message on, waits for the server's answer and
// then ends both connections without passing the answer back: the request
// reached the server, its reply never reached the client.
class LossyProxy {
 public:
  explicit LossyProxy(std::string socketPath) : socketPath_(std::move(socketPath)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener_, 4) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "the proxy cannot listen";
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LossyProxy() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }
  int Port() const { return port_; }
  void Arm() { armed_ = true; }
  int Dropped() const { return dropped_; }

 private:
  int ConnectToServer() const {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath_.c_str());
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd);
      return -1;
    }
    return fd;
  }

  // One connection at a time, which is all a store keeps.
  void Serve() {
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (poll(&waiting, 1, 50) <= 0) continue;
      const int client = accept(listener_, nullptr, nullptr);
      const int server = ConnectToServer();
      if (client >= 0 && server >= 0) Pass(client, server);
      if (client >= 0) close(client);
      if (server >= 0) close(server);
    }
  }

  void Pass(int client, int server) {
    bool dropAfterAnswer = false;
    char buffer[65536];
    while (!stop_) {
      pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
      if (poll(ends, 2, 50) <= 0) continue;
      if (ends[0].revents) {
        const ssize_t n = read(client, buffer, sizeof buffer);
        if (n <= 0) return;
        if (armed_.exchange(false)) dropAfterAnswer = true;
        if (write(server, buffer, static_cast<std::size_t>(n)) != n) return;
      }
      if (ends[1].revents) {
        const ssize_t n = read(server, buffer, sizeof buffer);
        if (n <= 0) return;
        if (dropAfterAnswer) {
          // Time for the server to finish the transaction it answered for.
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          ++dropped_;
          return;
        }
        if (write(client, buffer, static_cast<std::size_t>(n)) != n) return;
      }
    }
  }

  std::string socketPath_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> armed_{false};
  std::atomic<int> dropped_{0};
  std::thread thread_;
};

TEST(PostgreSQLServerTest, AnInsertWhoseReplyIsLostIsStoredOnceWhenTheStoreTriesAgain) {
  const testing::ClusterUri cluster = testing::SharedCluster();
  if (cluster.uri.empty()) GTEST_SKIP() << "no PostgreSQL server for the tests: " << cluster.skipped;
  const std::string dir = std::getenv("KIVINPUT_TEST_POSTGRES");
  StorePlace place(StoreKind::PostgreSQL);
  const std::string schema = place.Where().substr(place.Where().rfind("%3D") + 3);
  LossyProxy proxy(std::filesystem::path(dir) / ".s.PGSQL.5432");
  std::unique_ptr<Store> store = OpenStore(testing::WithSchema(
      "postgresql://postgres@127.0.0.1:" + std::to_string(proxy.Port()) + "/postgres", schema));
  store->EnsureTable(kLines);
  store->Insert("lineas", {{"numero", Variant::Integer(1)}});  // its statements are prepared now

  proxy.Arm();
  const Key key = store->Insert("lineas", {{"numero", Variant::Integer(2)}});
  EXPECT_EQ(proxy.Dropped(), 1) << "the reply was not lost: the test tested nothing";
  EXPECT_EQ(store->Count("lineas"), 2);
  const std::vector<Record> all = store->FetchAll("lineas");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all.back().key, key);
  EXPECT_EQ(Number(all.back()), 2);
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

// The count behind each confirmation's position is not kept through a crash
// of the server; the records are, and the positions after it are counted
// from them, as exact as before.
TEST(PostgreSQLServerTest, PositionsStayExactAfterTheServerCrashes) {
  OwnCluster cluster;
  if (cluster.Skipped()) GTEST_SKIP() << "no PostgreSQL server programs";
  ASSERT_TRUE(cluster.Ok());
  std::unique_ptr<Store> store = OpenStore(cluster.Uri(), {.connectTimeout = std::chrono::seconds(2)});
  store->EnsureTable(kLines);
  for (int n = 0; n < 3; ++n) {
    const Added added = store->Add("lineas", {{"numero", Variant::Integer(static_cast<std::int16_t>(n))}}, NewEntryId());
    EXPECT_EQ(added.position, n);
    EXPECT_EQ(added.count, n + 1);
  }
  ASSERT_TRUE(cluster.Run("halt"));
  ASSERT_TRUE(cluster.Run("resume"));
  // The first record after the crash, from the open store and from one
  // opened after it, taking turns.
  std::unique_ptr<Store> other = OpenStore(cluster.Uri(), {.connectTimeout = std::chrono::seconds(2)});
  for (int n = 3; n < 7; ++n) {
    Store& s = n % 2 == 1 ? *store : *other;
    const Added added = s.Add("lineas", {{"numero", Variant::Integer(static_cast<std::int16_t>(n))}}, NewEntryId());
    EXPECT_EQ(added.position, n) << "record " << n;
    EXPECT_EQ(added.count, n + 1) << "record " << n;
  }
  EXPECT_EQ(store->Count("lineas"), 7);
}

}  // namespace
}  // namespace kiv::records
