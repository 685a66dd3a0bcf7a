#include "apps/host/tui/TerminalChords.h"

#include <curses.h>

#include <kivinput/platform/interfaces/Keys.h>

namespace kiv::host {

namespace {

tui::TerminalInput Char(std::uint32_t c) { return tui::TerminalInput::Char(static_cast<char32_t>(c)); }
tui::TerminalInput Code(int code) { return tui::TerminalInput::Key(code); }

}  // namespace

std::vector<tui::TerminalInput> TerminalSends(const KeyChord& key) {
  const bool shift = (key.shift & keymod::Shift) != 0;
  const bool ctrl = (key.shift & keymod::Ctrl) != 0;
  const bool alt = (key.shift & keymod::Alt) != 0;
  std::vector<tui::TerminalInput> out;
  if (alt) out.push_back(Char(27));
  struct Named {
    std::int16_t keyCode;
    int plain;
    int shifted;  // 0: the terminal sends the plain code
  };
  static constexpr Named kCodes[] = {
      {vk::Left, KEY_LEFT, KEY_SLEFT},  {vk::Right, KEY_RIGHT, KEY_SRIGHT}, {vk::Up, KEY_UP, KEY_SR},
      {vk::Down, KEY_DOWN, KEY_SF},     {vk::Home, KEY_HOME, KEY_SHOME},    {vk::End, KEY_END, KEY_SEND},
      {vk::PageUp, KEY_PPAGE, 0},       {vk::PageDown, KEY_NPAGE, 0},       {vk::Delete, KEY_DC, KEY_SDC},
      {vk::Insert, KEY_IC, KEY_SIC},
  };
  for (const Named& n : kCodes) {
    if (n.keyCode != key.keyCode) continue;
    if (ctrl) return {};  // Ctrl with these keys has no code in the terminal's description
    out.push_back(Code(shift && n.shifted != 0 ? n.shifted : n.plain));
    return out;
  }
  if (key.keyCode >= vk::F1 && key.keyCode <= vk::F12) {
    out.push_back(Code(KEY_F(key.keyCode - vk::F1 + 1)));
    return out;
  }
  switch (key.keyCode) {
    case vk::Tab:
      out.push_back(shift ? Code(KEY_BTAB) : Char(9));
      return out;
    case vk::Return:
      out.push_back(Char(13));
      return out;
    case vk::Back:
      out.push_back(Char(127));
      return out;
    case vk::Escape:
      out.push_back(Char(27));
      return out;
    default:
      break;
  }
  if (ctrl) {
    // Ctrl with a letter is its control code, whatever Shift says.
    if (key.keyCode >= 'A' && key.keyCode <= 'Z') {
      out.push_back(Char(static_cast<std::uint32_t>(key.keyCode - 'A' + 1)));
      return out;
    }
    return {};
  }
  if (key.ch != 0) {
    out.push_back(Char(key.ch));
    return out;
  }
  if (alt && key.keyCode >= 'A' && key.keyCode <= 'Z') {
    out.push_back(Char(static_cast<std::uint32_t>(shift ? key.keyCode : key.keyCode - 'A' + 'a')));
    return out;
  }
  if (alt && key.keyCode >= '0' && key.keyCode <= '9') {
    out.push_back(Char(static_cast<std::uint32_t>(key.keyCode)));
    return out;
  }
  if (key.keyCode == vk::Space) {
    out.push_back(Char(' '));
    return out;
  }
  return {};
}

}  // namespace kiv::host
