// The crash-safe replacement of a file: the modes it leaves, and that it never
// touches the process-wide umask (a change would race with other threads).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include <kivinput/persistence/FileAccess.h>
#include <kivinput/persistence/FormFileError.h>

namespace {

// Every umask call of this program passes through here and is counted; the
// mask itself is set by the system call as usual.
std::atomic<int> g_umaskCalls{0};

}  // namespace

extern "C" mode_t umask(mode_t mask) noexcept {
  ++g_umaskCalls;
  return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

namespace kiv {
namespace {

// Sets the umask of the test process and puts the old one back.
class UmaskScope {
 public:
  explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
  ~UmaskScope() { ::umask(old_); }
  UmaskScope(const UmaskScope&) = delete;
  UmaskScope& operator=(const UmaskScope&) = delete;

 private:
  mode_t old_;
};

mode_t ModeOf(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

std::string Contents(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReplaceFileTest : public ::testing::Test {
 protected:
  ReplaceFileTest() { std::filesystem::create_directories(dir); }
  ~ReplaceFileTest() override { std::filesystem::remove_all(dir); }

  // The names in the folder, so that a left-over temporary file shows.
  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
  }

  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("kivinput-replace-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

struct ModeCase {
  const char* why;
  mode_t umask;
  std::optional<mode_t> existing;  // the target's mode before the save, none for a new file
  mode_t expected;
};

TEST_F(ReplaceFileTest, ANewFileGetsTheUmaskAndAReplacedOneKeepsItsMode) {
  const ModeCase table[] = {
      {"new, the usual umask", 022, std::nullopt, 0644},
      {"new, a umask that hides it from others", 027, std::nullopt, 0640},
      {"new, no umask: the whole 0666", 0, std::nullopt, 0666},
      {"new, a umask that takes the owner's write too", 0277, std::nullopt, 0400},
      {"existing 0640 under 022 (a new file would be 0644)", 022, 0640, 0640},
      {"existing 0664 under 077: wider than the umask allows", 077, 0664, 0664},
      {"existing 0600 under no umask", 0, 0600, 0600},
  };
  for (const ModeCase& c : table) {
    const std::filesystem::path target = dir / "form.json";
    std::filesystem::remove(target);
    if (c.existing) {
      std::ofstream(target) << "old";
      ASSERT_EQ(::chmod(target.c_str(), *c.existing), 0) << c.why;
    }
    {
      const UmaskScope scope(c.umask);
      persistence::ReplaceFile(target, "{\"version\": 2}\n");
    }
    EXPECT_EQ(ModeOf(target), c.expected) << c.why << ": mode 0" << std::oct << ModeOf(target);
    EXPECT_EQ(Contents(target), "{\"version\": 2}\n") << c.why;
    EXPECT_EQ(Entries(), 1U) << c.why << ": a temporary file was left behind";
    ::chmod(target.c_str(), 0644);  // readable and writable for the next row
  }
}

TEST_F(ReplaceFileTest, NeverTouchesTheProcessUmask) {
  const std::filesystem::path target = dir / "form.json";
  const UmaskScope scope(027);
  const int before = g_umaskCalls.load();
  persistence::ReplaceFile(target, "new");
  persistence::ReplaceFile(target, "again");
  EXPECT_EQ(g_umaskCalls.load(), before);
  EXPECT_EQ(Contents(target), "again");
}

TEST_F(ReplaceFileTest, AMissingFolderIsReportedAsSuch) {
  // Only "the name is taken" makes the creation try another name.
  try {
    persistence::ReplaceFile(dir / "missing" / "form.json", "new");
    FAIL() << "written";
  } catch (const persistence::FormFileError& e) {
    EXPECT_EQ(e.code(), ErrorCode::FileNotFound) << e.what();
  }
  EXPECT_EQ(Entries(), 0U);
}

// Makes a file look `seconds` old.
void Age(const std::filesystem::path& p, int seconds) {
  struct timespec times[2];
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << p;
}

// A save killed between writing and renaming leaves its new file; a later
// save of the same target removes those that are stale, and only those.
TEST_F(ReplaceFileTest, ALaterSaveRemovesTheStaleNewFilesOfEarlierSavesOfTheSameTarget) {
  struct Entry {
    const char* name;
    int age;  // seconds
    bool removed;
  } entries[] = {
      {".a.json.saving-AbC123", 120, true},   // left by a save that was killed
      {".a.json.saving-Old999", 61, true},    // just past the minute
      {".a.json.saving-Xyz789", 30, false},   // a save may still be writing it
      {".b.json.saving-AbC123", 120, false},  // another target's
      {".a.json.saving-AbC12", 120, false},   // not the pattern: five letters
      {".a.json.saving-AbC12!", 120, false},  // nor this
      {".a.json.backup", 120, false},         // the user's
      {"a.json.saving-AbC123", 120, false},   // not hidden
  };
  for (const Entry& e : entries) {
    std::ofstream(dir / e.name) << "partial";
    Age(dir / e.name, e.age);
  }
  std::filesystem::create_directory(dir / ".a.json.saving-Dir123");  // no regular file
  Age(dir / ".a.json.saving-Dir123", 120);
  std::filesystem::create_symlink(dir / ".a.json.backup", dir / ".a.json.saving-Lnk123");
  Age(dir / ".a.json.saving-Lnk123", 120);

  persistence::ReplaceFile(dir / "a.json", "new");

  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) left.insert(entry.path().filename().string());
  for (const Entry& e : entries) EXPECT_EQ(left.count(e.name), e.removed ? 0U : 1U) << e.name;
  EXPECT_EQ(left.count(".a.json.saving-Dir123"), 1U);
  EXPECT_EQ(left.count(".a.json.saving-Lnk123"), 1U);
  EXPECT_EQ(left.count("a.json"), 1U);
  EXPECT_EQ(Contents(dir / "a.json"), "new");
  EXPECT_EQ(Contents(dir / ".a.json.backup"), "partial") << "the link's target is untouched";
}

// Two processes saving one target at once: the new file of a save still
// running in another process is never removed, however old it looks; once
// that process is gone, the file is stale.
TEST_F(ReplaceFileTest, TheNewFileOfASaveRunningInAnotherProcessIsKept) {
  const std::filesystem::path temp = dir / ".a.json.saving-Run123";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A save under way: its new file created and held, as ReplaceFile holds it.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(ready[1], "x", 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  Age(temp, 600);
  persistence::ReplaceFile(dir / "a.json", "first");
  EXPECT_TRUE(std::filesystem::exists(temp)) << "removed while its save was running";

  ::kill(child, SIGKILL);  // the save is killed before its rename
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  persistence::ReplaceFile(dir / "a.json", "second");
  EXPECT_FALSE(std::filesystem::exists(temp)) << "a killed save's file stays behind";
  EXPECT_EQ(Contents(dir / "a.json"), "second");
  EXPECT_EQ(Entries(), 1U);
}

// A save that fails after writing its new file removes that file.
TEST_F(ReplaceFileTest, AFailedSaveRemovesItsOwnNewFile) {
  std::filesystem::create_directories(dir / "a.json" / "inside");  // the rename cannot replace a folder
  try {
    persistence::ReplaceFile(dir / "a.json", "new");
    FAIL() << "written";
  } catch (const persistence::FormFileError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot put the new file in place"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Entries(), 1U) << "the new file was left behind";
}

}  // namespace
}  // namespace kiv
