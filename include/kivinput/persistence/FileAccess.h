#pragma once
// Whole-file reads and crash-safe replacement of a file. Failures are
// FormFileErrors (FileNotFound, PermissionDenied, PathFileAccess, or
// InvalidFileFormat for a file over the size limit) whose message names the
// file and the system's reason.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <kivinput/platform/oleaut/Export.h>

namespace kiv::persistence {

// The bytes of a file; a file longer than maxBytes is refused before it is
// read.
KIVINPUT_PERSISTENCE_EXPORT std::string ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

// Writes `bytes` to a new file in the target's folder, flushes it to the disk
// and renames it over the target, so that the target holds either its old
// bytes or all of the new ones, whatever happens during the save (a crash, a
// full disk). On failure the new file is removed and the target is untouched.
// The new file is hidden beside the target (".a.json.saving-XXXXXX"); a save
// killed before its rename leaves it behind, and a later save of the same
// target removes such files once they are a minute old, unless a save still
// holds them (saves running at once never remove each other's).
// A new target gets the mode 0666 less the umask; a replaced one keeps its
// mode. The process-wide umask is never changed, not even for a moment.
KIVINPUT_PERSISTENCE_EXPORT void ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kiv::persistence
