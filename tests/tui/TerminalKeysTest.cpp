// What the terminal sends, as the engine and the front end receive it.

#include <gtest/gtest.h>

#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <kivinput/platform/interfaces/Keys.h>
#include <kivinput/tui/TerminalKeys.h>

#include <curses.h>

namespace kiv::tui {

void PrintTo(const TerminalEvent& e, std::ostream* os) {
  *os << "{command " << static_cast<int>(e.command) << ", key " << e.key.keyCode << " shift " << e.key.shift
      << " ch " << static_cast<int>(e.key.ch) << " pasted " << e.pasted.size() << " units" << (e.cut ? " cut" : "")
      << "}";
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

// ESC [ 200 ~ and ESC [ 201 ~ as get_wch reads them: characters.
In Marker(const char* digits) {
  In in{C(27), C(U'[')};
  for (const char* d = digits; *d != 0; ++d) in.push_back(C(static_cast<char32_t>(*d)));
  in.push_back(C(U'~'));
  return in;
}

In Join(std::initializer_list<In> parts) {
  In all;
  for (const In& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

In Chars(std::u32string_view text) {
  In in;
  for (const char32_t c : text) in.push_back(C(c));
  return in;
}

TerminalEvent Pasted(const char16_t* text) { return {Command::Paste, {}, text, false}; }

TEST(TerminalKeys, ABracketedPasteIsOnePasteWithItsFirstLine) {
  const In start = Marker("200"), end = Marker("201");
  const Case cases[] = {
      {"tabs and letters between the markers: one paste, no keys, and a key after it",
       Join({start, Chars(U"\t\ta\tb"), end, {C(U'x')}}),
       {Pasted(u"\t\ta\tb"), Key(vk::Letter('X'), 0, u'x')}},
      {"the text up to its first line break, the break kept for the engine to stop at",
       Join({start, Chars(U"12/03\r\nxyz\rmore"), end}),
       {Pasted(u"12/03\r")}},
      {"characters outside the basic plane as two units", Join({start, Chars(U"a\U0001F600"), end}),
       {Pasted(u"a\U0001F600")}},
      {"key codes in it are no part of it; a resize still is one",
       Join({start, {C(U'a'), K(KEY_LEFT), K(KEY_F(10)), K(KEY_RESIZE), C(U'b')}, end}),
       {Do(Command::Resize), Pasted(u"ab")}},
      {"Ctrl+Q, F-key sequences and Escape inside it quit and type nothing",
       Join({start, {C(17), C(27), C(U'['), C(U'1'), C(U'~')}, end, {C(U'z')}}),
       {Pasted(u"\x11\x1b[1~"), Key(vk::Letter('Z'), 0, u'z')}},
      {"an empty paste", Join({start, end}), {Pasted(u"")}},
      {"a paste whose end never comes ends with what was read", Join({start, Chars(U"ab")}), {Pasted(u"ab")}},
      {"an end marker with no paste is a sequence the terminal does not name", Join({end, {C(U'q')}}),
       {Key(vk::Letter('Q'), 0, u'q')}},
      {"the start of a marker that does not come whole is what it was before: Alt+[ and digits",
       {C(27), C(U'['), C(U'2'), C(U'0')},
       {Key(0, keymod::Alt, 0), Key(vk::Digit(2), 0, u'2'), Key(vk::Digit(0), 0, u'0')}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeInput(c.in), c.out) << c.what;
}

TEST(TerminalKeys, APasteReadInPiecesIsStillOnePaste) {
  // Markers and text cut at every place a read can end; but for one: an
  // Escape alone at the end of a read outside a paste is the Escape key
  // (ncurses hands over the Escape of a sequence with what follows it when
  // that comes within the Escape delay).
  const In whole = Join({{C(U'k')}, Marker("200"), Chars(U"ab\tc"), Marker("201"), {C(U'z')}});
  constexpr std::size_t kAfterFirstEscape = 2;
  const Out expected{Key(vk::Letter('K'), 0, u'k'), Pasted(u"ab\tc"), Key(vk::Letter('Z'), 0, u'z')};
  for (std::size_t cut1 = 1; cut1 < whole.size(); ++cut1) {
    for (std::size_t cut2 = cut1; cut2 < whole.size(); ++cut2) {
      if (cut1 == kAfterFirstEscape || cut2 == kAfterFirstEscape) continue;
      InputDecoder decoder;
      Out out;
      for (const auto& [from, to] : {std::pair{std::size_t{0}, cut1}, std::pair{cut1, cut2}, std::pair{cut2, whole.size()}}) {
        const Out part = decoder.Decode(std::span<const TerminalInput>(whole).subspan(from, to - from));
        out.insert(out.end(), part.begin(), part.end());
      }
      EXPECT_FALSE(decoder.Waiting()) << cut1 << " " << cut2;
      EXPECT_EQ(out, expected) << "reads cut at " << cut1 << " and " << cut2;
    }
  }
  InputDecoder decoder;
  EXPECT_EQ(decoder.Decode(Join({Marker("200"), Chars(U"ab")})), Out{});
  EXPECT_TRUE(decoder.Waiting()) << "the rest of the paste is awaited";
  EXPECT_EQ(decoder.Flush(), Out{Pasted(u"ab")}) << "a terminal that stops sending ends it";
  EXPECT_FALSE(decoder.Waiting());
}

TEST(TerminalKeys, APasteLongerThanTheLimitIsCutAndSaysSo) {
  In in = Marker("200");
  in.insert(in.end(), kMaxPaste + 5, C(U'7'));
  const In end = Marker("201");
  in.insert(in.end(), end.begin(), end.end());
  in.push_back(C(U'x'));
  const Out out = DecodeInput(in);
  ASSERT_EQ(out.size(), 2U);
  EXPECT_EQ(out[0].command, Command::Paste);
  EXPECT_TRUE(out[0].cut);
  EXPECT_EQ(out[0].pasted, Text(kMaxPaste, u'7'));
  EXPECT_EQ(out[1], Key(vk::Letter('X'), 0, u'x')) << "the end marker was still found";
}

}  // namespace
}  // namespace kiv::tui
