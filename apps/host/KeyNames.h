#pragma once
// Keys as the scripted host names them: `key [Ctrl+][Alt+][Shift+]KEY`.
//
// KEY (without regard to letter case) is Enter, Tab, Backspace, Delete,
// Insert, Escape, Space, Left, Right, Up, Down, Home, End, PageUp, PageDown,
// F1 to F12, a letter A-Z or a digit 0-9. The modifiers may come in any
// order, each at most once. The character the chord types is what a
// keyboard gives: a letter in lower case, or upper case with Shift; a digit;
// Ctrl with a letter its control code (Ctrl+C types 3); Enter, Tab,
// Backspace, Escape and Space their own codes; nothing with Alt, and nothing
// for the other keys.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kiv::host {

struct KeyChord {
  std::int16_t keyCode = 0;
  std::int16_t shift = 0;  // keymod bits
  char16_t ch = 0;         // 0: the chord types nothing
};

// nullopt for an unknown key, an unknown or repeated modifier, or a
// modifier with no key after it.
std::optional<KeyChord> ParseKeyChord(std::string_view text);

}  // namespace kiv::host
