// Key chords of the `key` command: the key number, the modifier bits and the
// character a keyboard types for them.

#include <gtest/gtest.h>

#include <kivinput/platform/interfaces/Keys.h>
#include "apps/host/KeyNames.h"

namespace kiv::host {
namespace {

TEST(KeyNamesTest, ChordsGiveTheKeyTheModifiersAndTheTypedCharacter) {
  struct Row {
    const char* text;
    std::int16_t keyCode;
    std::int16_t shift;
    char16_t ch;
  } const rows[] = {
      {"Enter", vk::Return, 0, u'\r'},
      {"shift+tab", vk::Tab, keymod::Shift, u'\t'},
      {"Backspace", vk::Back, 0, u'\b'},
      {"Delete", vk::Delete, 0, 0},
      {"Shift+Left", vk::Left, keymod::Shift, 0},
      {"a", vk::Letter('A'), 0, u'a'},
      {"Shift+A", vk::Letter('A'), keymod::Shift, u'A'},       // Shift gives the capital
      {"Ctrl+C", vk::Letter('C'), keymod::Ctrl, 3},            // a control code, which types nothing
      {"Ctrl+V", vk::Letter('V'), keymod::Ctrl, 22},
      {"Shift+Ctrl+Z", vk::Letter('Z'), keymod::Ctrl | keymod::Shift, 26},  // modifiers in any order
      {"Alt+F", vk::Letter('F'), keymod::Alt, 0},              // Alt types nothing
      {"7", vk::Digit(7), 0, u'7'},
      {"Ctrl+Insert", vk::Insert, keymod::Ctrl, 0},
      {"Shift+Insert", vk::Insert, keymod::Shift, 0},
      {"F1", vk::F1, 0, 0},
      {"F12", vk::F12, 0, 0},                                   // the last function key
      {"Escape", vk::Escape, 0, 27},
      {"Space", vk::Space, 0, u' '},
      {"PageDown", vk::PageDown, 0, 0},
  };
  for (const Row& r : rows) {
    const std::optional<KeyChord> k = ParseKeyChord(r.text);
    ASSERT_TRUE(k.has_value()) << r.text;
    EXPECT_EQ(k->keyCode, r.keyCode) << r.text;
    EXPECT_EQ(k->shift, r.shift) << r.text;
    EXPECT_EQ(k->ch, r.ch) << r.text;
  }
}

TEST(KeyNamesTest, UnknownKeysAndModifiersAreRefused) {
  for (const char* text : {"Ctrl+", "Ctrl+Ctrl+C", "Meta+C", "F0", "F13", "F01", "ab", "", "+", "Shift+Foo"}) {
    EXPECT_FALSE(ParseKeyChord(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace kiv::host
