// Fuzz target: any text run as a script of the scripted host. The files the
// script saves and loads stay inside a fresh temporary folder: `save` and
// `load` of a plain name use that name in the folder, those of a name that
// would leave it (a path with a folder, "." or "..") are skipped, and nothing
// else is refused. The folder is emptied before every input, so that each
// runs alone. The working folder stays the caller's, so relative paths of
// inputs, corpora, artifacts and job logs mean what they say.
// Checked besides crashes: the transcript and the error lines are valid UTF-8
// and hold no control character but the line feeds that end their lines.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <kivinput/platform/oleaut/Text.h>
#include "apps/host/Script.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace kiv;
namespace fs = std::filesystem;

fs::path& Folder() {
  static fs::path folder;
  return folder;
}

// A file name of the folder itself.
bool StaysInFolder(const kiv::host::CommandLine& line) {
  if (line.tokens.size() != 1) return true;  // a usage error, which the command reports
  const std::string& name = line.tokens[0].text;
  return name.find('/') == std::string::npos && name != "." && name != "..";
}

void KeepFilesInFolder(kiv::host::ScriptHost& host) {
  for (const char* keyword : {"save", "load"}) {
    kiv::host::ScriptHost::Command inner = host.Handler(keyword);
    host.Register(keyword, [inner](kiv::host::ScriptHost& h, const kiv::host::CommandLine& line) {
      if (!StaysInFolder(line)) return;
      if (line.tokens.size() != 1) return inner(h, line);
      kiv::host::CommandLine inside = line;
      inside.tokens[0].text = (Folder() / line.tokens[0].text).string();
      inner(h, inside);
    });
  }
}

void CheckShown(const std::string& out, const std::string& what) {
  fuzz::Check(IsValidUtf8(out), what + " is not UTF-8");
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    fuzz::Check(c >= 0x20 ? c != 0x7F : c == '\n', "a raw control character in " + what + " at byte " +
                                                       std::to_string(i));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/kivinput-fuzz-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) std::abort();
  Folder() = pattern;
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
  std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out, err;
  {
    kiv::host::ScriptHost host(out);
    KeepFilesInFolder(host);
    (void)host.Run(script, "fuzz", err);
  }
  CheckShown(out.str(), "the transcript");
  CheckShown(err.str(), "the error lines");
  return 0;
}
