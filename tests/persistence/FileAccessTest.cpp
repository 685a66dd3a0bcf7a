// The crash-safe replacement of a file: the modes it leaves, and that it never
// touches the process-wide umask (a change would race with other threads).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "persistence/FileAccess.h"
#include "persistence/FormFileError.h"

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

}  // namespace
}  // namespace kiv
