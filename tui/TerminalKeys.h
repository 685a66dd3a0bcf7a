#pragma once
// What a terminal's keyboard gives, turned into the keys of the engine and
// the front end's own commands. A pure function, so that a table of cases
// shows it.
//
// Input is what ncurses' get_wch reads with the keypad on: a character (a
// Unicode code point, from UTF-8) or a key code (KEY_LEFT, KEY_F(2), ...).
// The front end reads everything the terminal has sent at once and decodes
// it as one batch, so that Escape followed at once by a character is Alt with
// that character (the terminal's way of sending Alt), while an Escape with
// nothing after it is the Escape key.
//
//   printable characters      the key a keyboard gives for them (A-Z with
//                             Shift); outside the Basic Multilingual Plane
//                             two keys, high and low surrogate, with no key
//                             code, which the edit box joins into one
//   Backspace (KEY_BACKSPACE, DEL 127, Ctrl+H), Tab, Shift+Tab (KEY_BTAB),
//   Enter (CR, LF, KEY_ENTER), Escape, Space, Delete, Insert, arrows, Home,
//   End, Page Up/Down, their Shift forms where the terminal has them
//   (KEY_SLEFT, KEY_SRIGHT, KEY_SHOME, KEY_SEND, KEY_SDC, KEY_SIC, KEY_SR,
//   KEY_SF, KEY_SPREVIOUS, KEY_SNEXT), Ctrl+letter (codes 1 to 26) and Alt+character
//                             keys with their key code, modifiers and the
//                             character they type
//   F1 help, F2 save, F10 and Ctrl+Q quit, F9 submit the record, F8 delete
//   the shown record, KEY_RESIZE, KEY_MOUSE
//                             commands of the front end
//   other key codes and control characters, and control sequences
//   (ESC [ or ESC O, parameters, a final byte) that the terminal description
//   does not name
//                             nothing

#include <cstdint>
#include <span>
#include <vector>

#include "platform/oleaut/Export.h"
#include "platform/focus/KeyStroke.h"

namespace kiv::tui {

// One unit get_wch read: a key code (its result KEY_CODE_YES) or a character.
struct KIVINPUT_TUI_EXPORT TerminalInput {
  bool keyCode = false;
  std::uint32_t value = 0;
  static TerminalInput Char(char32_t c) { return {false, static_cast<std::uint32_t>(c)}; }
  static TerminalInput Key(int code) { return {true, static_cast<std::uint32_t>(code)}; }
};

enum class Command : std::uint8_t { Key, Help, Save, Quit, Resize, Mouse, Submit, DeleteRecord };

struct KIVINPUT_TUI_EXPORT TerminalEvent {
  Command command = Command::Key;
  KeyStroke key;  // for Command::Key
  friend bool operator==(const TerminalEvent&, const TerminalEvent&) = default;
};

KIVINPUT_TUI_EXPORT std::vector<TerminalEvent> DecodeInput(std::span<const TerminalInput> input);

}  // namespace kiv::tui
