#include <kivinput/tui/TerminalKeys.h>

#include <curses.h>

#include <string_view>

#include <kivinput/platform/interfaces/Keys.h>

namespace kiv::tui {

namespace {

constexpr std::uint32_t kEscape = 27;
constexpr std::uint32_t kCtrlQ = 17;

TerminalEvent Key(std::int16_t keyCode, std::int16_t shift, char16_t ch) {
  return {Command::Key, {keyCode, shift, ch}};
}

TerminalEvent Do(Command c) { return {c, {}}; }

// The key code a keyboard gives for a printable character of the basic
// plane: the upper-case letter's for a letter, the digit's, the space bar's.
std::int16_t KeyCodeOf(char32_t c) {
  if (c >= U'a' && c <= U'z') return vk::Letter(static_cast<char>(c - U'a' + U'A'));
  if ((c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U' ') return static_cast<std::int16_t>(c);
  return 0;
}

// A key code of the terminal: its key, or a command; nothing for others.
void DecodeKeyCode(std::uint32_t code, std::int16_t alt, std::vector<TerminalEvent>& out) {
  struct Named {
    int code;
    std::int16_t keyCode;
    std::int16_t shift;
    char16_t ch;
  };
  static constexpr Named kKeys[] = {
      {KEY_LEFT, vk::Left, 0, 0},          {KEY_RIGHT, vk::Right, 0, 0},
      {KEY_UP, vk::Up, 0, 0},              {KEY_DOWN, vk::Down, 0, 0},
      {KEY_HOME, vk::Home, 0, 0},          {KEY_END, vk::End, 0, 0},
      {KEY_PPAGE, vk::PageUp, 0, 0},       {KEY_NPAGE, vk::PageDown, 0, 0},
      {KEY_SPREVIOUS, vk::PageUp, keymod::Shift, 0},  {KEY_SNEXT, vk::PageDown, keymod::Shift, 0},
      {KEY_DC, vk::Delete, 0, 0},          {KEY_IC, vk::Insert, 0, 0},
      {KEY_SLEFT, vk::Left, keymod::Shift, 0},   {KEY_SRIGHT, vk::Right, keymod::Shift, 0},
      {KEY_SR, vk::Up, keymod::Shift, 0},        {KEY_SF, vk::Down, keymod::Shift, 0},
      {KEY_SHOME, vk::Home, keymod::Shift, 0},   {KEY_SEND, vk::End, keymod::Shift, 0},
      {KEY_SDC, vk::Delete, keymod::Shift, 0},   {KEY_SIC, vk::Insert, keymod::Shift, 0},
      {KEY_BACKSPACE, vk::Back, 0, keychar::Backspace},
      {KEY_ENTER, vk::Return, 0, keychar::Enter},
      {KEY_BTAB, vk::Tab, keymod::Shift, keychar::Tab},
  };
  const int c = static_cast<int>(code);
  if (c == KEY_F(1)) {
    out.push_back(Do(Command::Help));
  } else if (c == KEY_F(2)) {
    out.push_back(Do(Command::Save));
  } else if (c == KEY_F(10)) {
    out.push_back(Do(Command::Quit));
  } else if (c == KEY_F(9)) {
    out.push_back(Do(Command::Submit));
  } else if (c == KEY_F(8)) {
    out.push_back(Do(Command::DeleteRecord));
  } else if (c == KEY_RESIZE) {
    out.push_back(Do(Command::Resize));
  } else if (c == KEY_MOUSE) {
    out.push_back(Do(Command::Mouse));
  } else {
    for (const Named& k : kKeys) {
      if (k.code != c) continue;
      // Alt with a key that types a character types nothing.
      out.push_back(Key(k.keyCode, static_cast<std::int16_t>(k.shift | alt), alt != 0 ? u'\0' : k.ch));
      return;
    }
  }
}

// A character; `alt` when Escape came just before it.
void DecodeChar(std::uint32_t c, std::int16_t alt, std::vector<TerminalEvent>& out) {
  const auto ch = [&](char16_t typed) { return alt != 0 ? u'\0' : typed; };
  if (c == 8 || c == 127) {
    out.push_back(Key(vk::Back, alt, ch(keychar::Backspace)));
  } else if (c == 9) {
    out.push_back(Key(vk::Tab, alt, ch(keychar::Tab)));
  } else if (c == 10 || c == 13) {
    out.push_back(Key(vk::Return, alt, ch(keychar::Enter)));
  } else if (c == kCtrlQ && alt == 0) {
    out.push_back(Do(Command::Quit));
  } else if (c >= 1 && c <= 26) {
    const auto letter = vk::Letter(static_cast<char>('A' + c - 1));
    out.push_back(Key(letter, static_cast<std::int16_t>(keymod::Ctrl | alt), ch(static_cast<char16_t>(c))));
  } else if (c < 32 || (c >= 0x80 && c < 0xA0) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
    return;  // other control characters, and no character at all
  } else if (c > 0xFFFF) {
    // Two units, high first, each a key of its own with no key code: the
    // edit box enters the pair as one character.
    const std::uint32_t v = c - 0x10000;
    out.push_back(Key(0, alt, ch(static_cast<char16_t>(0xD800 + (v >> 10)))));
    out.push_back(Key(0, alt, ch(static_cast<char16_t>(0xDC00 + (v & 0x3FF)))));
  } else {
    const bool upper = c >= U'A' && c <= U'Z';
    out.push_back(Key(KeyCodeOf(static_cast<char32_t>(c)), static_cast<std::int16_t>((upper ? keymod::Shift : 0) | alt),
                      ch(static_cast<char16_t>(c))));
  }
}

// The markers of a bracketed paste, after their ESC.
constexpr std::u32string_view kPasteStart = U"[200~";
constexpr std::u32string_view kPasteEnd = U"[201~";

// How many units of `marker` (ESC and its text) `input` holds from `i` on:
// marker.size() + 1 for the whole marker.
std::size_t MarkerAt(std::span<const TerminalInput> input, std::size_t i, std::u32string_view marker) {
  if (i >= input.size() || input[i].keyCode || input[i].value != kEscape) return 0;
  std::size_t n = 1;
  while (n <= marker.size() && i + n < input.size() && !input[i + n].keyCode &&
         input[i + n].value == static_cast<std::uint32_t>(marker[n - 1])) {
    ++n;
  }
  return n;
}

}  // namespace

std::vector<TerminalEvent> InputDecoder::Decode(std::span<const TerminalInput> more) {
  std::vector<TerminalInput> joined;
  if (!held_.empty()) {
    joined = std::move(held_);
    held_.clear();
    joined.insert(joined.end(), more.begin(), more.end());
    more = joined;
  }
  std::span<const TerminalInput> input = more;
  std::vector<TerminalEvent> out;
  out.reserve(inPaste_ ? 1 : input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    const TerminalInput& in = input[i];
    if (inPaste_) {
      const std::size_t end = MarkerAt(input, i, kPasteEnd);
      if (end == kPasteEnd.size() + 1) {
        EndPaste(out);
        i += end - 1;
      } else if (end > 0 && i + end == input.size() && !flushing_) {
        held_.assign(input.begin() + static_cast<std::ptrdiff_t>(i), input.end());  // the end may follow
        break;
      } else if (in.keyCode && static_cast<int>(in.value) == KEY_RESIZE) {
        out.push_back(Do(Command::Resize));
      } else if (!in.keyCode) {
        Append(in);
      }
      continue;
    }
    if (const std::size_t start = MarkerAt(input, i, kPasteStart); start == kPasteStart.size() + 1) {
      inPaste_ = true;
      i += start - 1;
      continue;
    } else if (start > 1 && i + start == input.size() && !flushing_) {
      held_.assign(input.begin() + static_cast<std::ptrdiff_t>(i), input.end());  // the rest may follow
      break;
    }
    if (!in.keyCode && in.value == kEscape) {
      // A control sequence the terminal description does not name (ESC [ or
      // ESC O, parameters, a final byte) is a key we do not know: nothing,
      // rather than its characters typed into a field.
      if (i + 2 < input.size() && !input[i + 1].keyCode && (input[i + 1].value == '[' || input[i + 1].value == 'O')) {
        std::size_t end = i + 2;
        while (end < input.size() && !input[end].keyCode && input[end].value >= 0x20 && input[end].value < 0x40) ++end;
        if (end < input.size() && !input[end].keyCode && input[end].value >= 0x40 && input[end].value <= 0x7E) {
          i = end;
          continue;
        }
      }
      // Escape and at once another unit: Alt with it. Escape twice is Alt+Escape.
      if (i + 1 < input.size()) {
        const TerminalInput& next = input[++i];
        if (next.keyCode) {
          DecodeKeyCode(next.value, keymod::Alt, out);
        } else if (next.value == kEscape) {
          out.push_back(Key(vk::Escape, keymod::Alt, 0));
        } else {
          DecodeChar(next.value, keymod::Alt, out);
        }
        continue;
      }
      out.push_back(Key(vk::Escape, 0, keychar::Escape));
      continue;
    }
    if (in.keyCode) {
      DecodeKeyCode(in.value, 0, out);
    } else {
      DecodeChar(in.value, 0, out);
    }
  }
  return out;
}

void InputDecoder::Append(const TerminalInput& unit) {
  const char32_t c = static_cast<char32_t>(unit.value);
  if (lineEnded_ || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return;
  if (c == U'\r' || c == U'\n') {
    lineEnded_ = true;  // what follows is never pasted
    paste_.pasted.push_back(static_cast<char16_t>(c));
    return;
  }
  const std::size_t units = c > 0xFFFF ? 2 : 1;
  if (paste_.pasted.size() + units > kMaxPaste) {
    paste_.cut = true;
    lineEnded_ = true;
    return;
  }
  if (c > 0xFFFF) {
    const char32_t v = c - 0x10000;
    paste_.pasted.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
    paste_.pasted.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
  } else {
    paste_.pasted.push_back(static_cast<char16_t>(c));
  }
}

void InputDecoder::EndPaste(std::vector<TerminalEvent>& out) {
  out.push_back(std::move(paste_));
  paste_ = {Command::Paste, {}, {}, false};
  inPaste_ = false;
  lineEnded_ = false;
}

std::vector<TerminalEvent> InputDecoder::Flush() {
  flushing_ = true;
  std::vector<TerminalEvent> out = Decode({});
  flushing_ = false;
  if (inPaste_) EndPaste(out);
  return out;
}

std::vector<TerminalEvent> DecodeInput(std::span<const TerminalInput> input) {
  InputDecoder decoder;
  std::vector<TerminalEvent> out = decoder.Decode(input);
  std::vector<TerminalEvent> rest = decoder.Flush();
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

}  // namespace kiv::tui
