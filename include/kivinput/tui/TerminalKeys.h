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
//   ESC [ 200 ~ text ESC [ 201 ~
//                             a bracketed paste: one Paste command with the
//                             text's characters (CR and LF as they came), the
//                             key codes in it left out; the keys it holds are
//                             no keys. The text is kept up to its first line
//                             break, as the engine's Paste takes it, and to
//                             kMaxPaste code units.
//
// A paste may come in several reads: InputDecoder keeps a paste whose end
// has not come yet, and the part of a marker that ends a read, until the
// next read; DecodeInput is one read alone.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <kivinput/platform/focus/KeyStroke.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv::tui {

// One unit get_wch read: a key code (its result KEY_CODE_YES) or a character.
struct KIVINPUT_TUI_EXPORT TerminalInput {
  bool keyCode = false;
  std::uint32_t value = 0;
  static TerminalInput Char(char32_t c) { return {false, static_cast<std::uint32_t>(c)}; }
  static TerminalInput Key(int code) { return {true, static_cast<std::uint32_t>(code)}; }
};

enum class Command : std::uint8_t { Key, Help, Save, Quit, Resize, Mouse, Paste, Submit, DeleteRecord };

struct KIVINPUT_TUI_EXPORT TerminalEvent {
  Command command = Command::Key;
  KeyStroke key;   // for Command::Key
  Text pasted{};   // for Command::Paste
  bool cut = false;  // for Command::Paste: the paste was longer than kMaxPaste before its first line break
  friend bool operator==(const TerminalEvent&, const TerminalEvent&) = default;
};

// The most of a paste's first line that is kept, in UTF-16 code units.
inline constexpr std::size_t kMaxPaste = std::size_t{1} << 20;

class KIVINPUT_TUI_EXPORT InputDecoder {
 public:
  std::vector<TerminalEvent> Decode(std::span<const TerminalInput> input);
  // Something is held for the next read: a paste that has not ended, or the
  // start of a paste's marker.
  bool Waiting() const { return inPaste_ || !held_.empty(); }
  // The next read has not come: a paste held ends here, and what else was
  // held is decoded as it stands.
  std::vector<TerminalEvent> Flush();

 private:
  void Append(const TerminalInput& unit);
  void EndPaste(std::vector<TerminalEvent>& out);

  std::vector<TerminalInput> held_;
  bool inPaste_ = false;
  bool lineEnded_ = false;
  bool flushing_ = false;
  TerminalEvent paste_{Command::Paste, {}, {}, false};
};

KIVINPUT_TUI_EXPORT std::vector<TerminalEvent> DecodeInput(std::span<const TerminalInput> input);

}  // namespace kiv::tui
