#pragma once
// One key as a keyboard gives it: its key code, the modifiers held and the
// character it types.

#include <cstdint>

#include <kivinput/platform/oleaut/Export.h>

namespace kiv {

struct KIVINPUT_FOCUS_EXPORT KeyStroke {
  std::int16_t keyCode = 0;
  std::int16_t shift = 0;  // 1 Shift, 2 Ctrl, 4 Alt
  char16_t ch = 0;         // the character the key types; 0 for none
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

}  // namespace kiv
