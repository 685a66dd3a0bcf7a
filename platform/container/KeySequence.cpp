#include <kivinput/platform/container/KeySequence.h>

#include <array>
#include <string>

#include <kivinput/platform/interfaces/Keys.h>
#include <kivinput/platform/maskedit/MaskedEditBox.h>
#include <kivinput/platform/oleaut/Errors.h>

namespace kiv {

namespace {

struct NamedKey {
  std::u16string_view name;
  std::int16_t keyCode;
  char16_t ch;
};

constexpr std::array<NamedKey, 13> kNamedKeys{{
    {u"TAB", vk::Tab, 0},
    {u"ENTER", vk::Return, u'\r'},
    {u"BS", vk::Back, 8},
    {u"BACKSPACE", vk::Back, 8},
    {u"BKSP", vk::Back, 8},
    {u"DEL", vk::Delete, 0},
    {u"DELETE", vk::Delete, 0},
    {u"LEFT", vk::Left, 0},
    {u"RIGHT", vk::Right, 0},
    {u"UP", vk::Up, 0},
    {u"DOWN", vk::Down, 0},
    {u"HOME", vk::Home, 0},
    {u"END", vk::End, 0},
}};

[[noreturn]] void Refuse(TextView keys, std::size_t at, const std::string& what) {
  Raise(ErrorCode::InvalidProcedureCall, "SendKeys \"" + ToUtf8(keys) + "\": " + what + " at position " +
                                             std::to_string(at + 1));
}

// A character typed as itself, with the key code a keyboard gives it.
KeyStroke CharStroke(char16_t c) { return {MaskedEditBox::KeyCodeFor(c), 0, c}; }

}  // namespace

std::vector<KeyStroke> ParseKeys(TextView keys) {
  std::vector<KeyStroke> out;
  std::int16_t held = 0;
  std::size_t heldAt = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const char16_t c = keys[i];
    KeyStroke stroke;
    if (c == u'+' || c == u'^' || c == u'%') {
      if (held == 0) heldAt = i;
      held = static_cast<std::int16_t>(held | (c == u'+' ? keymod::Shift : c == u'^' ? keymod::Ctrl : keymod::Alt));
      continue;
    }
    if (c == u'(' || c == u')') Refuse(keys, i, "groups in parentheses are not supported");
    if (c == u'}') Refuse(keys, i, "a \"}\" with no \"{\" before it");
    if (c == u'~') {
      stroke = {vk::Return, 0, u'\r'};
    } else if (c == u'{') {
      // "{}}" is the closing brace itself; any other name runs to the first "}".
      std::size_t end = keys.find(u'}', i + 1);
      if (end == i + 1 && i + 2 < keys.size() && keys[i + 2] == u'}') end = i + 2;
      if (end == TextView::npos) Refuse(keys, i, "a \"{\" with no \"}\" after it");
      if (end == i + 1) Refuse(keys, i, "an empty key name {}");
      const TextView name = keys.substr(i + 1, end - i - 1);
      if (name.size() == 1 && TextView(u"{}~+^%").find(name[0]) != TextView::npos) {
        stroke = CharStroke(name[0]);
      } else {
        bool found = false;
        for (const NamedKey& k : kNamedKeys) {
          if (EqualsIgnoringAsciiCase(name, k.name)) {
            stroke = {k.keyCode, 0, k.ch};
            found = true;
            break;
          }
        }
        if (!found) Refuse(keys, i, "unknown key {" + ToUtf8(name) + "}");
      }
      i = end;
    } else {
      stroke = CharStroke(c);
    }
    stroke.shift = held;
    held = 0;
    out.push_back(stroke);
  }
  if (held != 0) Refuse(keys, heldAt, "a Shift, Ctrl or Alt with no key after it");
  return out;
}

}  // namespace kiv
