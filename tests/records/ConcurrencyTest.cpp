// Several processes on one store at once, and a process killed while it
// stores a record.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <thread>

#include "StoreFixture.h"

namespace kiv::records {
namespace {

using testing::StoreTest;

// Waits for a child at most `limit`; kills it when it takes longer. Its exit
// status, or -1 when it did not exit by itself.
int WaitFor(pid_t pid, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

const TableSchema kLoad{"carga", {{"proceso", ColumnType::Integer}, {"numero", ColumnType::Integer}}};

TEST_P(StoreTest, EightProcessesStoringAtOnceLoseAndDoubleNothing) {
  constexpr int kProcesses = 8;
  constexpr int kRecords = 500;
  store_->EnsureTable(kLoad);
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int status = 0;
      try {
        std::unique_ptr<Store> own = place_->Open();
        own->EnsureTable(kLoad);  // every runner ensures its form's table
        for (int i = 0; i < kRecords; ++i) {
          own->Insert("carga", {{"proceso", Variant::Integer(static_cast<std::int16_t>(p))},
                                {"numero", Variant::Integer(static_cast<std::int16_t>(i))}});
        }
      } catch (const std::exception& e) {
        std::fprintf(stderr, "process %d: %s\n", p, e.what());
        status = 1;
      }
      _exit(status);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) EXPECT_EQ(WaitFor(pid, std::chrono::seconds(120)), 0);

  EXPECT_EQ(store_->Count("carga"), kProcesses * kRecords);
  std::map<std::pair<int, int>, int> seen;
  for (const Record& r : store_->FetchAll("carga")) {
    ++seen[{r.values[0].value.AsInteger(), r.values[1].value.AsInteger()}];
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kProcesses * kRecords));
  for (const auto& [record, times] : seen) {
    EXPECT_EQ(times, 1) << "process " << record.first << ", record " << record.second;
    EXPECT_TRUE(record.first >= 0 && record.first < kProcesses && record.second >= 0 && record.second < kRecords);
  }
}

// A text of about 40 KB that says which record it belongs to: a record spans
// many pages of the store, so that a kill lands inside its writing.
Text Payload(int n) {
  Text one = u"registro " + FromUtf8(std::to_string(n)) + u";";
  Text out;
  while (out.size() < 40000) out += one;
  return out;
}

TEST_P(StoreTest, AProcessKilledDuringAnInsertLeavesTheWholeRecordOrNone) {
  const TableSchema table{"golpe",
                          {{"numero", ColumnType::Integer},
                           {"texto", ColumnType::Text},
                           {"copia", ColumnType::Text},
                           {"importe", ColumnType::Real}}};
  store_->EnsureTable(table);
  std::set<int> confirmed;
  for (int round = 0; round < 3; ++round) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const int base = round * 10000;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(pipeEnds[0]);
      try {
        std::unique_ptr<Store> own = place_->Open();
        for (int i = base; i < base + 5000; ++i) {
          const Text payload = Payload(i);
          own->Insert("golpe", {{"numero", Variant::Long(i)},
                                {"texto", Variant(payload)},
                                {"copia", Variant(payload)},
                                {"importe", Variant(FromUtf8(std::to_string(i) + ".25"))}});
          const char done = 1;
          if (write(pipeEnds[1], &done, 1) != 1) break;
        }
      } catch (const std::exception& e) {
        std::fprintf(stderr, "writer: %s\n", e.what());
      }
      _exit(0);
    }
    close(pipeEnds[1]);
    // Killed after a few confirmed records, at a different moment each round.
    const int wanted = 5 + round * 7;
    int got = 0;
    char byte = 0;
    while (got < wanted && read(pipeEnds[0], &byte, 1) == 1) confirmed.insert(base + got++);
    std::this_thread::sleep_for(std::chrono::microseconds(300 * round));
    kill(pid, SIGKILL);
    while (read(pipeEnds[0], &byte, 1) == 1) confirmed.insert(base + got++);
    close(pipeEnds[0]);
    EXPECT_EQ(WaitFor(pid, std::chrono::seconds(30)), -1) << "the writer ended before it was killed";
    EXPECT_GE(got, wanted) << "round " << round;
  }

  std::unique_ptr<Store> after = place_->Open();
  std::set<int> stored;
  for (const Record& r : after->FetchAll("golpe")) {
    const int n = r.values[0].value.type() == VarType::Long ? r.values[0].value.AsLong() : r.values[0].value.AsInteger();
    stored.insert(n);
    const Text payload = Payload(n);
    EXPECT_EQ(r.values[1].value, Variant(payload)) << "record " << n << " is torn";
    EXPECT_EQ(r.values[2].value, Variant(payload)) << "record " << n << " is torn";
    EXPECT_EQ(r.values[3].value, Variant(FromUtf8(std::to_string(n) + ".25"))) << "record " << n;
  }
  for (int n : confirmed) EXPECT_TRUE(stored.count(n)) << "confirmed record " << n << " is lost";
  // At most the one record being stored when the writer died is there unconfirmed.
  EXPECT_LE(stored.size(), confirmed.size() + 3);
  if (GetParam() == StoreKind::SQLite) {
    EXPECT_EQ(place_->Query("PRAGMA integrity_check"), "ok");
  }
}

}  // namespace
}  // namespace kiv::records
