#pragma once
// Whole-file reads and crash-safe replacement of a file. Failures are
// FormFileErrors (FileNotFound, PermissionDenied, PathFileAccess, or
// InvalidFileFormat for a file over the size limit) whose message names the
// file and the system's reason.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/oleaut/Export.h"

namespace kiv::persistence {

// The bytes of a file; a file longer than maxBytes is refused before it is
// read.
KIVINPUT_PERSISTENCE_EXPORT std::string ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

// Writes `bytes` to a new file in the target's folder, flushes it to the disk
// and renames it over the target, so that the target holds either its old
// bytes or all of the new ones, whatever happens during the save (a crash, a
// full disk). On failure the new file is removed and the target is untouched.
// A new target gets the mode 0666 less the umask; a replaced one keeps its
// mode. The process-wide umask is never changed, not even for a moment.
KIVINPUT_PERSISTENCE_EXPORT void ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kiv::persistence
