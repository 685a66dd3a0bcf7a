#pragma once
// The .po files of messages/po/, as text built into the library
// (messages/BuiltInPo.cmake writes their table at configure time).

#include <span>
#include <string_view>

namespace kiv::messages {

struct PoSource {
  std::string_view language;  // the file's name without ".po": "en"
  std::string_view file;      // its path in the source tree, for errors
  std::string_view content;
};

std::span<const PoSource> BuiltInPoSources();

}  // namespace kiv::messages
