#include <kivinput/persistence/FileAccess.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>

#include <kivinput/persistence/FormFileError.h>

namespace kiv::persistence {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, ErrorCode code, const std::string& problem) {
  throw FormFileError(code, {path.string(), "", "", ""}, problem);
}

[[noreturn]] void FailErrno(const std::filesystem::path& path, const std::string& doing, int error) {
  const ErrorCode code = error == ENOENT ? ErrorCode::FileNotFound
                         : (error == EACCES || error == EPERM) ? ErrorCode::PermissionDenied
                                                               : ErrorCode::PathFileAccess;
  Fail(path, code, doing + ": " + std::strerror(error));
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and reports the result (a delayed write error shows here).
  int Close() {
    const int r = ::close(fd_);
    fd_ = -1;
    return r;
  }

 private:
  int fd_;
};

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& shown) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      FailErrno(shown, "cannot write the new contents", errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The new file of a save is "." + the target's name + kTempMarker + six
// random letters or digits, hidden beside the target.
constexpr std::string_view kTempMarker = ".saving-";
constexpr std::size_t kRandomLetters = 6;
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// A save's new file this old, which no save holds, was left by a save that
// was killed before its rename.
constexpr std::time_t kStaleSeconds = 60;

// Creates a new file in `folder` under a hidden name beside the target's,
// ".form.json.saving-XXXXXX", locks it (flock) for as long as the save
// holds it, and sets `temp` to its path. The mode 0666 goes through the umask
// in the kernel, so the process-wide umask is never read or changed here (a
// change would race with other threads creating files).
int CreateBeside(const std::filesystem::path& folder, const std::string& name, std::string& temp) {
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string hidden = "." + name + std::string(kTempMarker) + std::string(kRandomLetters, 'X');
    for (std::size_t i = hidden.size() - kRandomLetters; i < hidden.size(); ++i) hidden[i] = kLetters[pick(random)];
    temp = (folder / hidden).string();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) (void)::flock(fd, LOCK_EX | LOCK_NB);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool IsTempOf(const std::string& entry, const std::string& name) {
  const std::string prefix = "." + name + std::string(kTempMarker);
  return entry.size() == prefix.size() + kRandomLetters && entry.compare(0, prefix.size(), prefix) == 0 &&
         std::all_of(entry.end() - kRandomLetters, entry.end(),
                     [](char c) { return kLetters.find(c) != std::string_view::npos; });
}

// Removes the new files that earlier saves of the target left in the folder
// when they were killed before their rename: regular files of the target's
// pattern, older than kStaleSeconds, that no save holds locked (a save that
// runs at the same time, in this process or another, holds its own). Only
// what can be removed is; nothing here fails the save.
void RemoveStaleTemps(const std::filesystem::path& folder, const std::string& name, const std::string& own) {
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error), end;
  const std::time_t now = std::time(nullptr);
  for (; !error && it != end; it.increment(error)) {
    const std::string entry = it->path().filename().string();
    if (!IsTempOf(entry, name) || it->path().string() == own) continue;
    FileDescriptor fd(::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_mtime > now - kStaleSeconds) {
      continue;
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;  // a save holds it
    // Still the file examined: nothing has put another in its place.
    struct stat again {};
    if (::lstat(it->path().c_str(), &again) == 0 && again.st_ino == st.st_ino && again.st_dev == st.st_dev) {
      (void)::unlink(it->path().c_str());
    }
  }
}

}  // namespace

std::string ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) FailErrno(path, "cannot open the file", errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) FailErrno(path, "cannot examine the file", errno);
  if (!S_ISREG(st.st_mode)) Fail(path, ErrorCode::PathFileAccess, "this is not a regular file");
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    Fail(path, ErrorCode::InvalidFileFormat,
         "the file is " + std::to_string(st.st_size) + " bytes long, more than the limit of " + std::to_string(maxBytes));
  }
  std::string bytes;
  // One byte more than the size: the read that finds the end needs no larger
  // buffer (growing it would copy the whole file once more).
  bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t have = 0;
  // Reads until the end, one byte beyond the limit at most: the file may grow
  // while it is read.
  for (;;) {
    if (have == bytes.size()) {
      if (bytes.size() > maxBytes) break;
      bytes.resize(std::min(maxBytes + 1, bytes.size() + 65536));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + have, bytes.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailErrno(path, "cannot read the file", errno);
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  if (have > maxBytes) {
    Fail(path, ErrorCode::InvalidFileFormat, "the file is longer than the limit of " + std::to_string(maxBytes) + " bytes");
  }
  bytes.resize(have);
  return bytes;
}

void ReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string temp;
  FileDescriptor fd(CreateBeside(folder, path.filename().string(), temp));
  if (fd.get() < 0) FailErrno(path, "cannot create a new file in the folder " + folder.string(), errno);
  const std::filesystem::path tempPath(temp);
  RemoveStaleTemps(folder, path.filename().string(), temp);
  try {
    // The new file was created 0666 less the umask, as any new file is; one
    // that replaces a file keeps that file's permissions.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) (void)::fchmod(fd.get(), old.st_mode & 07777);
    WriteAll(fd.get(), bytes, path);
    if (::fsync(fd.get()) != 0) FailErrno(path, "cannot flush the new contents to the disk", errno);
    // The lock stays with a second descriptor until the file is in place.
    FileDescriptor held(::dup(fd.get()));
    if (fd.Close() != 0) FailErrno(path, "cannot close the new file", errno);
    if (::rename(tempPath.c_str(), path.c_str()) != 0) FailErrno(path, "cannot put the new file in place", errno);
  } catch (...) {
    ::unlink(tempPath.c_str());
    throw;
  }
  // Make the rename itself durable; the file is in place whatever this gives.
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) (void)::fsync(dir.get());
}

}  // namespace kiv::persistence
