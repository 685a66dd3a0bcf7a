// A script's key chords as a terminal sends them and as the terminal front
// end's decoder gives them back to the form.
#include <gtest/gtest.h>

#include <kivinput/platform/interfaces/Keys.h>
#include "apps/host/tui/TerminalChords.h"

namespace kiv::host {
namespace {

struct Row {
  const char* chord;                // as a script writes it
  std::optional<tui::TerminalEvent> arrives;  // what the form gets; nullopt: nothing
};

tui::TerminalEvent Key(std::int16_t keyCode, std::int16_t shift, char16_t ch) {
  return {tui::Command::Key, {keyCode, shift, ch}};
}
tui::TerminalEvent Do(tui::Command c) { return {c, {}}; }

std::optional<tui::TerminalEvent> Arrives(const char* chord) {
  const std::optional<KeyChord> key = ParseKeyChord(chord);
  EXPECT_TRUE(key.has_value()) << chord;
  if (!key) return std::nullopt;
  const std::vector<tui::TerminalInput> sent = TerminalSends(*key);
  const std::vector<tui::TerminalEvent> events = tui::DecodeInput(sent);
  EXPECT_LE(events.size(), 1u) << chord;
  if (events.empty()) return std::nullopt;
  return events.front();
}

TEST(TerminalChordsTest, ChordsAsATerminalSendsThem) {
  const Row rows[] = {
      // The chords a terminal sends whole arrive as the script wrote them.
      {"a", Key(vk::Letter('A'), 0, u'a')},
      {"Shift+A", Key(vk::Letter('A'), keymod::Shift, u'A')},
      {"5", Key('5', 0, u'5')},
      {"Space", Key(vk::Space, 0, u' ')},
      {"Enter", Key(vk::Return, 0, keychar::Enter)},
      {"Tab", Key(vk::Tab, 0, keychar::Tab)},
      {"Shift+Tab", Key(vk::Tab, keymod::Shift, keychar::Tab)},
      {"Backspace", Key(vk::Back, 0, keychar::Backspace)},
      {"Escape", Key(vk::Escape, 0, keychar::Escape)},
      {"Left", Key(vk::Left, 0, 0)},
      {"Shift+Left", Key(vk::Left, keymod::Shift, 0)},
      {"Shift+Up", Key(vk::Up, keymod::Shift, 0)},
      {"Shift+End", Key(vk::End, keymod::Shift, 0)},
      {"Delete", Key(vk::Delete, 0, 0)},
      {"Shift+Delete", Key(vk::Delete, keymod::Shift, 0)},
      {"Shift+Insert", Key(vk::Insert, keymod::Shift, 0)},
      {"PageDown", Key(vk::PageDown, 0, 0)},
      {"Ctrl+C", Key(vk::Letter('C'), keymod::Ctrl, 3)},
      {"Ctrl+Z", Key(vk::Letter('Z'), keymod::Ctrl, 26)},
      {"Alt+X", Key(vk::Letter('X'), keymod::Alt, 0)},
      {"Alt+Left", Key(vk::Left, keymod::Alt, 0)},
      // Chords a terminal cannot send whole arrive as it sends them.
      {"Ctrl+Shift+Z", Key(vk::Letter('Z'), keymod::Ctrl, 26)},  // a control code has no Shift
      {"Shift+PageUp", Key(vk::PageUp, 0, 0)},                  // no shifted code in the description
      // Keys that are the terminal program's own commands.
      {"F1", Do(tui::Command::Help)},
      {"F2", Do(tui::Command::Save)},
      {"F10", Do(tui::Command::Quit)},
      {"Ctrl+Q", Do(tui::Command::Quit)},
      // And what no terminal sends at all.
      {"Ctrl+Left", std::nullopt},
      {"Ctrl+Insert", std::nullopt},
      {"Ctrl+5", std::nullopt},
      {"F3", std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Arrives(row.chord), row.arrives) << row.chord;
  }
}

}  // namespace
}  // namespace kiv::host
