#include "records/SqliteReading.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include <kivinput/records/RecordsError.h>

namespace kiv::records {

namespace {

namespace fs = std::filesystem;

// The size of a file beside the records file; nullopt when there is none.
std::optional<std::uintmax_t> SizeOf(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return std::nullopt;
  const std::uintmax_t size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

// A path as a "file:" URI: absolute (a leading "//" would be taken for a
// host), every byte outside the unreserved ones and '/' percent-encoded.
std::string FileUri(const std::string& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  const std::string full = ec ? path : absolute.string();
  std::string uri = "file:";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const unsigned char c : full) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0x0F];
    }
  }
  return uri;
}

}  // namespace

SqliteOpening ReadOnlyOpening(const std::string& path) {
  const std::string named = "the records file \"" + path + "\"";
  {
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
      const int error = errno;
      throw RecordsError(ErrorKind::Storage,
                         "cannot read " + named + ": " + (error != 0 ? std::strerror(error) : "it cannot be opened"));
    }
  }
  const std::optional<std::uintmax_t> wal = SizeOf(path + "-wal");
  const std::optional<std::uintmax_t> shm = SizeOf(path + "-shm");
  const std::optional<std::uintmax_t> journal = SizeOf(path + "-journal");
  if (wal && shm) return {FileUri(path) + "?readonly_shm=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI};
  if (wal.value_or(0) == 0) {
    if (journal.value_or(0) != 0) return {path, SQLITE_OPEN_READONLY};
    return {FileUri(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI};
  }
  throw RecordsError(ErrorKind::Storage,
                     "cannot read " + named + " without changing it: its write-ahead log \"" + path +
                         "-wal\" holds records not yet written into the file, and reading them needs the log's index \"" +
                         path + "-shm\", which is missing (copy the file together with its -wal and -shm files, or "
                                "open it once with a runner where it can be written)");
}

}  // namespace kiv::records
