// What the terminal sends, as the engine and the front end receive it.

#include <gtest/gtest.h>

#include <vector>

#include "platform/Keys.h"
#include "tui/TerminalKeys.h"

#include <curses.h>

namespace kiv::tui {

void PrintTo(const TerminalEvent& e, std::ostream* os) {
  *os << "{command " << static_cast<int>(e.command) << ", key " << e.key.keyCode << " shift " << e.key.shift
      << " ch " << static_cast<int>(e.key.ch) << "}";
}

namespace {

using In = std::vector<TerminalInput>;
using Out = std::vector<TerminalEvent>;

TerminalInput C(char32_t c) { return TerminalInput::Char(c); }
TerminalInput K(int code) { return TerminalInput::Key(code); }
TerminalEvent Key(std::int16_t code, std::int16_t shift, char16_t ch) { return {Command::Key, {code, shift, ch}}; }
TerminalEvent Do(Command c) { return {c, {}}; }

struct Case {
  const char* what;
  In in;
  Out out;
};

TEST(TerminalKeys, DecodesCharactersKeysAndCommands) {
  constexpr std::int16_t S = keymod::Shift, Ctl = keymod::Ctrl, Alt = keymod::Alt;
  const Case cases[] = {
      {"a letter types itself on its key", {C(U'a')}, {Key(vk::Letter('A'), 0, u'a')}},
      {"an upper-case letter holds Shift", {C(U'A')}, {Key(vk::Letter('A'), S, u'A')}},
      {"a digit", {C(U'7')}, {Key(vk::Digit(7), 0, u'7')}},
      {"a letter from UTF-8 has no key code", {C(U'ñ')}, {Key(0, 0, u'ñ')}},
      {"outside the basic plane: two units, high first",
       {C(U'\U0001F600')},
       {Key(0, 0, u'\xD83D'), Key(0, 0, u'\xDE00')}},
      {"Space", {C(U' ')}, {Key(vk::Space, 0, u' ')}},
      {"Backspace as DEL, as ^H and as the keypad's key",
       {C(127), C(8), K(KEY_BACKSPACE)},
       {Key(vk::Back, 0, 8), Key(vk::Back, 0, 8), Key(vk::Back, 0, 8)}},
      {"Enter as CR, LF and KEY_ENTER",
       {C(13), C(10), K(KEY_ENTER)},
       {Key(vk::Return, 0, 13), Key(vk::Return, 0, 13), Key(vk::Return, 0, 13)}},
      {"Tab and Shift+Tab", {C(9), K(KEY_BTAB)}, {Key(vk::Tab, 0, 9), Key(vk::Tab, S, 9)}},
      {"arrows, Home, End, Delete, Insert",
       {K(KEY_LEFT), K(KEY_RIGHT), K(KEY_HOME), K(KEY_END), K(KEY_DC), K(KEY_IC)},
       {Key(vk::Left, 0, 0), Key(vk::Right, 0, 0), Key(vk::Home, 0, 0), Key(vk::End, 0, 0), Key(vk::Delete, 0, 0),
        Key(vk::Insert, 0, 0)}},
      {"Shift forms the terminal reports",
       {K(KEY_SLEFT), K(KEY_SRIGHT), K(KEY_SHOME), K(KEY_SEND), K(KEY_SDC), K(KEY_SIC)},
       {Key(vk::Left, S, 0), Key(vk::Right, S, 0), Key(vk::Home, S, 0), Key(vk::End, S, 0), Key(vk::Delete, S, 0),
        Key(vk::Insert, S, 0)}},
      {"Ctrl+letters are the editing shortcuts, with their control character",
       {C(3), C(22), C(24), C(26), C(1)},
       {Key(vk::Letter('C'), Ctl, 3), Key(vk::Letter('V'), Ctl, 22), Key(vk::Letter('X'), Ctl, 24),
        Key(vk::Letter('Z'), Ctl, 26), Key(vk::Letter('A'), Ctl, 1)}},
      {"the front end's commands",
       {K(KEY_F(1)), K(KEY_F(2)), K(KEY_F(10)), C(17), K(KEY_RESIZE), K(KEY_MOUSE)},
       {Do(Command::Help), Do(Command::Save), Do(Command::Quit), Do(Command::Quit), Do(Command::Resize),
        Do(Command::Mouse)}},
      {"Escape alone is the Escape key", {C(27)}, {Key(vk::Escape, 0, 27)}},
      {"Escape at once followed by a character is Alt with it, typing nothing",
       {C(27), C(U'x'), C(U'y')},
       {Key(vk::Letter('X'), Alt, 0), Key(vk::Letter('Y'), 0, u'y')}},
      {"Alt with a key code", {C(27), K(KEY_LEFT)}, {Key(vk::Left, Alt, 0)}},
      {"Alt+Ctrl+Q is no quit", {C(27), C(17)}, {Key(vk::Letter('Q'), Ctl | Alt, 0)}},
      {"Escape twice is Alt+Escape", {C(27), C(27)}, {Key(vk::Escape, Alt, 0)}},
      {"unknown key codes, other control characters and surrogates give nothing",
       {K(KEY_F(5) + 40), C(0), C(28), C(0x85), C(0xD800), C(0x110000)},
       {}},
      {"a control sequence the terminal does not name (Ctrl+Left) is no key, and the next one is",
       {C(27), C(U'['), C(U'1'), C(U';'), C(U'5'), C(U'D'), C(U'x')},
       {Key(vk::Letter('X'), 0, u'x')}},
      {"Alt+[ alone is still Alt with it", {C(27), C(U'[')}, {Key(0, Alt, 0)}},
      {"a paste arrives as its characters, in order",
       {C(U'1'), C(U'2'), C(U'/'), C(U'0')},
       {Key(vk::Digit(1), 0, u'1'), Key(vk::Digit(2), 0, u'2'), Key(0, 0, u'/'), Key(vk::Digit(0), 0, u'0')}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeInput(c.in), c.out) << c.what;
}

}  // namespace
}  // namespace kiv::tui
