#include "apps/host/KeyNames.h"

#include <string>

#include <kivinput/platform/interfaces/Keys.h>
#include "apps/host/ValueLiterals.h"

namespace kiv::host {

namespace {

struct NamedKey {
  std::string_view name;
  std::int16_t code;
  char16_t ch;
};

constexpr NamedKey kNamedKeys[] = {
    {"enter", vk::Return, u'\r'},   {"tab", vk::Tab, u'\t'},     {"backspace", vk::Back, u'\b'},
    {"escape", vk::Escape, 27},     {"space", vk::Space, u' '},  {"delete", vk::Delete, 0},
    {"insert", vk::Insert, 0},      {"left", vk::Left, 0},       {"right", vk::Right, 0},
    {"up", vk::Up, 0},              {"down", vk::Down, 0},       {"home", vk::Home, 0},
    {"end", vk::End, 0},            {"pageup", vk::PageUp, 0},   {"pagedown", vk::PageDown, 0},
};

std::optional<KeyChord> KeyNamed(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    if (name == k.name) return KeyChord{k.code, 0, k.ch};
  }
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
    return KeyChord{vk::Letter(static_cast<char>(name[0] - 'a' + 'A')), 0, static_cast<char16_t>(name[0])};
  }
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
    return KeyChord{vk::Digit(name[0] - '0'), 0, static_cast<char16_t>(name[0])};
  }
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
    int n = 0;
    for (const char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12 && name[1] != '0') return KeyChord{static_cast<std::int16_t>(vk::F1 + n - 1), 0, 0};
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyChord> ParseKeyChord(std::string_view text) {
  std::string rest = AsciiLower(text);
  std::int16_t mods = 0;
  for (;;) {
    const std::size_t plus = rest.find('+');
    if (plus == std::string::npos) break;
    const std::string mod = rest.substr(0, plus);
    std::int16_t bit = 0;
    if (mod == "shift") bit = keymod::Shift;
    else if (mod == "ctrl") bit = keymod::Ctrl;
    else if (mod == "alt") bit = keymod::Alt;
    if (bit == 0 || (mods & bit) != 0) return std::nullopt;
    mods = static_cast<std::int16_t>(mods | bit);
    rest.erase(0, plus + 1);
  }
  std::optional<KeyChord> k = KeyNamed(rest);
  if (!k) return std::nullopt;
  k->shift = mods;
  const bool letter = vk::IsLetter(k->keyCode);
  if ((mods & keymod::Alt) != 0) {
    k->ch = 0;
  } else if ((mods & keymod::Ctrl) != 0) {
    // Ctrl with a letter types its control code; with other keys (Ctrl+Enter
    // aside, which still types Enter's code) nothing.
    k->ch = letter ? static_cast<char16_t>(k->keyCode - 'A' + 1) : (k->keyCode == vk::Return ? k->ch : 0);
  } else if (letter && (mods & keymod::Shift) != 0) {
    k->ch = static_cast<char16_t>(k->keyCode);
  }
  return k;
}

}  // namespace kiv::host
