#pragma once
// One decoder of bytes into the actions a user, a toolkit or a host program
// does to a form, shared by the fuzz target of event sequences (bytes from
// libFuzzer) and the random-sequence tests of the front ends (bytes from a
// seeded generator, SeededBytes). An action names what happens, not how a
// front end delivers it: key codes and modifier bits are the ones of
// kivinput/platform/interfaces/Keys.h, fields and controls are small indexes the driver maps onto
// its own form, and a driver ignores the actions it has no meaning for.
// Header only, so a test program needs nothing but this file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace kivtest {

// Reads numbers from a byte stream; past its end every read gives zero.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  bool Bool() { return (Byte() & 1) != 0; }
  std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }
  std::uint32_t Long() { return static_cast<std::uint32_t>(Word() | (static_cast<std::uint32_t>(Word()) << 16)); }
  // A number in [0, n), n > 0.
  std::uint32_t Below(std::uint32_t n) { return (n <= 256 ? Byte() : n <= 65536 ? Word() : Long()) % n; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// A value put into a property: its kind, and the number or text it holds.
struct ActionValue {
  enum class Kind : std::uint8_t { Empty, Null, Integer, Long, Single, Double, Date, Boolean, Nothing, Font, String };
  Kind kind = Kind::Empty;
  double number = 0;  // Integer, Long (an enumeration value when small), Single, Double, Date, Boolean, Font size
  std::u16string text;  // String, Font name
  bool flag = false;    // Boolean's value, Font bold
};

struct Action {
  enum class Kind : std::uint8_t {
    Type,                // one UTF-16 unit typed: `unit`
    TypeText,            // `text` at once, as an input method gives it
    Key,                 // `keyCode` with `shift` bits, typing `unit` (0: none); `phase`
    Edit,                // `edit` on field `field` (Paste pastes `text`)
    Select,              // field `field`: `anchor` to `caret`
    Click,               // field `field` at `position` (0-255: across the field), `shift` held
    Focus,               // control `control` (0, 1 fields, 2 the button) by the program, or `byToolkit`
    Tab,                 // `back`
    Put,                 // property number `selector` (driver's list, modulo its size) of `field` := `value`
    Handler,             // a host handler of event `selector` on `field` setting argument `anchor` to `value`
    SetClipboard,        // `text`
    SendKeys,            // `text` (key words), `back` = wait
    AnswerMessageBoxes,  // the answer `anchor` - 1 to the next boxes
    Idle,                // the events that are due
    PendingKeys,         // keys queued by SendKeys
    Deactivate,          // the window loses the keyboard
    Activate,            // and has it again
    Toolkit,             // from now on, form operations come as toolkit events (or not)
    DesignMode,          // design time on or off
    BoxChar,             // `unit` straight into field `field`'s box
    EscapeSequence,      // a terminal's escape sequence `text` (ESC included), maybe cut short
    Resize,              // the window or terminal changes size
  };
  enum class Edit : std::uint8_t { Paste, Cut, Copy, Undo, Redo, Delete, SelectAll };
  enum class Phase : std::uint8_t { Click, Press, Release };

  Kind kind = Kind::Idle;
  char16_t unit = 0;
  std::u16string text;
  std::int16_t keyCode = 0;
  std::int16_t shift = 0;
  Phase phase = Phase::Click;
  Edit edit = Edit::Paste;
  unsigned field = 0;
  unsigned control = 0;
  bool byToolkit = false;
  bool back = false;
  std::uint32_t anchor = 0;
  std::uint32_t caret = 0;
  std::uint32_t position = 0;
  std::uint32_t selector = 0;
  ActionValue value;
};

namespace decoder {

// Texts that mean something to a field, and code units that are trouble.
inline constexpr std::u16string_view kTexts[] = {
    u"", u"12/02/1998", u"100398", u"31/02/1998", u"1,5", u"1.5", u"-12", u"40000", u"1e400", u"25:61",
    u"10:30", u"##/##/####", u"99/99/9999", u"##:##", u"99:99", u"(###) ###-####", u"(999) 999-9999",
    u"##-??", u"\\A999", u"aaaa", u"\\", u"&&&", u"AAA-999", u"canfocus", u"Tahoma", u"ccDate",
    u"\U0001F600", u"\u00F1", u"{TAB}", u"abc"};
inline constexpr char16_t kUnits[] = {u'0', u'1', u'5', u'9', u'a', u'Q', u'Z', u'-', u'.', u',', u'/', u':',
                                      u' ', u'_', u'\b', u'\t', u'\r', u'\n', 0, 1, 22, 26, 0x1B, 0x7F,
                                      0xD83D, 0xDE00, 0xDBFF, 0xDC00, 0xD800, 0xFFFE, 0xFFFF, 0x00F1,
                                      0x00E9, 0x00DF, 0x20AC};
inline constexpr std::u16string_view kKeyWords[] = {u"{TAB}", u"{ENTER}", u"~", u"{BS}", u"{DEL}", u"{LEFT}",
                                                    u"{RIGHT}", u"{HOME}", u"{END}", u"+", u"^", u"%", u"{",
                                                    u"}", u"(", u"1", u"a", u"{{}", u"{UNKNOWN}"};
// Backspace, Tab, Enter, Escape, Space, PageUp, PageDown, End, Home, arrows,
// Insert, Delete, F1 F2 F3 F10 F12, letters of chords, digits, keys of no
// meaning (0, '-' and '.' of the main block).
inline constexpr std::int16_t kKeyCodes[] = {8,   9,   13,  27,  32,  33,  34,  35,  36,  37,  38,  39,  40,
                                             45,  46,  112, 113, 114, 121, 123, 'A', 'C', 'V', 'X', 'Y', 'Z',
                                             '0', '5', '9', 0,   189, 190};

inline char16_t Unit(ByteReader& in) {
  return in.Bool() ? kUnits[in.Below(std::size(kUnits))] : static_cast<char16_t>(in.Word());
}

inline std::u16string SomeText(ByteReader& in) {
  if (in.Bool()) return std::u16string(kTexts[in.Below(std::size(kTexts))]);
  std::u16string t;
  for (std::uint32_t n = in.Below(13); n > 0; --n) t.push_back(Unit(in));
  return t;
}

inline double SomeDouble(ByteReader& in) {
  switch (in.Below(4)) {
    case 0: return static_cast<double>(in.Below(2000)) / 7.0 - 100.0;
    case 1: return static_cast<double>(static_cast<std::int32_t>(in.Long()));
    case 2: return static_cast<double>(in.Below(3700000)) - 700000.0;  // dates, of every century
    default: {
      static constexpr double kOdd[] = {0.0, -0.0, 1e308, -1e308, 1e-300, 0.5, 2.5, 1e15, 32767.5, -32768.5};
      return kOdd[in.Below(std::size(kOdd))];
    }
  }
}

inline ActionValue SomeValue(ByteReader& in) {
  ActionValue v;
  v.kind = static_cast<ActionValue::Kind>(in.Below(11));
  switch (v.kind) {
    case ActionValue::Kind::Integer: v.number = static_cast<std::int16_t>(in.Word()); break;
    case ActionValue::Kind::Long:
      v.number = in.Bool() ? static_cast<double>(in.Below(23)) - 2.0 : static_cast<std::int32_t>(in.Long());
      break;
    case ActionValue::Kind::Single:
    case ActionValue::Kind::Double:
    case ActionValue::Kind::Date: v.number = SomeDouble(in); break;
    case ActionValue::Kind::Boolean: v.flag = in.Bool(); break;
    case ActionValue::Kind::Font:
      v.text = SomeText(in);
      v.number = static_cast<double>(in.Below(3010)) - 10.0;
      v.flag = in.Bool();
      break;
    case ActionValue::Kind::String: v.text = SomeText(in); break;
    default: break;
  }
  return v;
}

// The character a key types with the modifiers held, as a keyboard gives it.
inline char16_t KeyUnit(std::int16_t code, std::int16_t shift) {
  if (code >= 'A' && code <= 'Z') {
    if (shift & 2) return static_cast<char16_t>(code - 'A' + 1);
    if (shift & 4) return 0;
    return static_cast<char16_t>((shift & 1) ? code : code + 32);
  }
  if (code == 8 || code == 9 || code == 13 || code == 32 || code == 27 || (code >= '0' && code <= '9')) {
    return static_cast<char16_t>(code);
  }
  return 0;
}

}  // namespace decoder

// The next action the bytes describe.
inline Action DecodeAction(ByteReader& in) {
  using namespace decoder;
  Action a;
  switch (in.Below(24)) {
    case 0: case 1: case 2:
      a.kind = Action::Kind::Type;
      a.unit = Unit(in);
      break;
    case 3: case 4: case 5:
      a.kind = Action::Kind::Key;
      a.keyCode = kKeyCodes[in.Below(std::size(kKeyCodes))];
      a.shift = static_cast<std::int16_t>(in.Below(8));
      a.unit = in.Below(8) == 0 ? Unit(in) : KeyUnit(a.keyCode, a.shift);
      a.phase = static_cast<Action::Phase>(in.Below(8) < 6 ? 0 : 1 + in.Below(2));
      break;
    case 6:
      a.kind = Action::Kind::TypeText;
      a.text = SomeText(in);
      break;
    case 7: case 8:
      a.kind = Action::Kind::Edit;
      a.field = in.Below(2);
      a.edit = static_cast<Action::Edit>(in.Below(7));
      if (a.edit == Action::Edit::Paste) a.text = SomeText(in);
      break;
    case 9:
      a.kind = Action::Kind::Select;
      a.field = in.Below(2);
      a.anchor = in.Below(41);
      a.caret = in.Below(41);
      break;
    case 10:
      a.kind = Action::Kind::Click;
      a.field = in.Below(2);
      a.position = in.Byte();
      a.shift = in.Below(4) == 0 ? 1 : 0;
      break;
    case 11:
      a.kind = Action::Kind::Focus;
      a.control = in.Below(3);
      a.byToolkit = in.Bool();
      break;
    case 12:
      a.kind = Action::Kind::Tab;
      a.back = in.Bool();
      break;
    case 13: case 14: case 15:
      a.kind = Action::Kind::Put;
      a.field = in.Below(2);
      a.selector = in.Word();
      a.value = SomeValue(in);
      break;
    case 16:
      a.kind = Action::Kind::Handler;
      a.field = in.Below(2);
      a.selector = in.Word();
      a.anchor = in.Byte();
      a.value = SomeValue(in);
      break;
    case 17:
      a.kind = Action::Kind::SetClipboard;
      a.text = SomeText(in);
      break;
    case 18:
      a.kind = Action::Kind::SendKeys;
      for (std::uint32_t n = in.Below(7); n > 0; --n) a.text += kKeyWords[in.Below(std::size(kKeyWords))];
      a.back = in.Bool();
      break;
    case 19:
      a.kind = Action::Kind::AnswerMessageBoxes;
      a.anchor = in.Below(10);
      break;
    case 20: {
      static constexpr Action::Kind kForm[] = {Action::Kind::Idle,       Action::Kind::Idle,
                                               Action::Kind::PendingKeys, Action::Kind::Deactivate,
                                               Action::Kind::Activate,   Action::Kind::Toolkit,
                                               Action::Kind::DesignMode, Action::Kind::Resize};
      a.kind = kForm[in.Below(std::size(kForm))];
      break;
    }
    case 21:
      a.kind = Action::Kind::BoxChar;
      a.field = in.Below(2);
      a.unit = Unit(in);
      break;
    case 22: {  // ESC [ or ESC O, parameters, a final byte; well formed or cut short
      a.kind = Action::Kind::EscapeSequence;
      a.text.assign(1, u'\x1B');
      if (in.Below(4) == 0) break;
      a.text += in.Bool() ? u'[' : u'O';
      for (std::uint32_t p = in.Below(4); p > 0; --p) {
        a.text += in.Below(3) == 0 ? u';' : static_cast<char16_t>(u'0' + in.Below(10));
      }
      if (in.Below(3) != 0) a.text += static_cast<char16_t>(u'@' + in.Below(63));
      break;
    }
    default: a.kind = Action::Kind::Idle; break;
  }
  return a;
}

// Bytes from a fixed seed, for the tests that have no fuzzer.
inline std::vector<std::uint8_t> SeededBytes(std::uint32_t seed, std::size_t size) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> bytes(size);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(rng());
  return bytes;
}

// The seeds a random-sequence test runs: `fixed`, or, for longer runs by
// hand, the range the environment variable KIVTEST_SEEDS names as
// FIRST-LAST (KIVTEST_SEEDS=1-500).
inline std::vector<std::uint32_t> Seeds(std::initializer_list<std::uint32_t> fixed) {
  const char* range = std::getenv("KIVTEST_SEEDS");
  if (range == nullptr || *range == '\0') return fixed;
  char* end = nullptr;
  const unsigned long first = std::strtoul(range, &end, 10);
  const unsigned long last = *end == '-' ? std::strtoul(end + 1, &end, 10) : first;
  std::vector<std::uint32_t> seeds;
  for (unsigned long s = first; s <= last && s <= 0xFFFFFFFFUL; ++s) seeds.push_back(static_cast<std::uint32_t>(s));
  return seeds;
}

}  // namespace kivtest
