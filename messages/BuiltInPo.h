#pragma once
// The .po files of messages/po/, as text built into the library
// (messages/BuiltInPo.cmake writes their table at configure time).

#include <span>
#include <string_view>

#include <kivinput/platform/oleaut/Export.h>

namespace kiv::messages {

struct KIVINPUT_MESSAGES_EXPORT PoSource {
  std::string_view language;  // the file's name without ".po": "en"
  std::string_view file;      // its path in the source tree, for errors
  std::string_view content;
};

KIVINPUT_MESSAGES_EXPORT std::span<const PoSource> BuiltInPoSources();

}  // namespace kiv::messages
