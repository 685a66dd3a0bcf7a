// The terminal front end's input path fed random input from a fixed set of
// seeds: the actions of the shared event decoder (support/EventDecoder.h) on
// bytes from each seed, turned into what ncurses' get_wch could read
// (characters of every plane and some that are no characters, key codes,
// escape sequences, function keys), decoded as the front end decodes it and
// delivered to the intake form, with clicks at cells of a screen of ncurses'
// own (on /dev/null) and F2 saving into a temporary folder. After every event
// each field must be sound (support/EditBoxChecks.h), a refused entry must
// have kept the focus on its field, and a saved form must load again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <kivinput/platform/interfaces/Keys.h>
#include <kivinput/platform/oleaut/CivilDate.h>
#include <kivinput/tui/FormView.h>
#include <kivinput/tui/TerminalKeys.h>
#include <kivinput/tui/TerminalSession.h>
#include "support/EditBoxChecks.h"
#include "support/EventDecoder.h"

#include <curses.h>
#include <unistd.h>

namespace kiv::tui {
namespace {

namespace fs = std::filesystem;

// Answers every box with OK, noting the control that had the focus while it
// was up.
class Dialogs final : public ITerminalDialogs {
 public:
  std::int32_t MessageBox(const Text& prompt, std::int32_t, const Text&) override {
    ++shown;
    if (kivtest::HasLoneSurrogate(prompt)) fault = "a lone surrogate in a message box";
    if (form != nullptr) focusedDuringBox = form->Focused();
    return msgbox::AnswerOk;
  }
  TerminalForm* form = nullptr;
  int shown = 0;
  TerminalControl* focusedDuringBox = nullptr;
  std::string fault;
};

class RandomInput : public ::testing::TestWithParam<unsigned> {
 protected:
  RandomInput() : out(std::fopen("/dev/null", "w")), in(std::fopen("/dev/null", "r")) {}
  void SetUp() override {
    // Named for the process too: two test runs at once (a debug and a
    // sanitizer build) must not share it.
    folder = fs::temp_directory_path() /
             ("kivinput-tui-random-" + std::to_string(getpid()) + "-" + std::to_string(GetParam()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = folder / "admision.json";
    fs::copy_file(KIVINPUT_EXAMPLES_DIR "/forms/admision-v2.json", file);
    form = TerminalForm::Load(file, platform, dialogs);
    dialogs.form = form.get();
    session = std::make_unique<TerminalSession>(out, in, "xterm-256color", kRows, kCols);
    view = std::make_unique<FormView>(*form);
    form->Start();
    view->Paint();
  }
  void TearDown() override {
    view.reset();
    session.reset();
    form.reset();
    std::fclose(out);
    std::fclose(in);
    fs::remove_all(folder);
  }

  // What a terminal gives for one action; what a terminal cannot do (property
  // puts, the clipboard, host handlers, focus moves by the program, key
  // releases) gives nothing.
  static void Append(const kivtest::Action& a, std::vector<TerminalInput>& batch) {
    using Kind = kivtest::Action::Kind;
    const bool shifted = (a.shift & keymod::Shift) != 0;
    switch (a.kind) {
      case Kind::Type:
      case Kind::BoxChar: batch.push_back(TerminalInput::Char(a.unit)); break;
      case Kind::TypeText:
      case Kind::EscapeSequence:
        for (std::size_t i = 0; i < a.text.size(); ++i) {
          const char16_t c = a.text[i];
          if (c >= 0xD800 && c <= 0xDBFF && i + 1 < a.text.size() && a.text[i + 1] >= 0xDC00 && a.text[i + 1] <= 0xDFFF) {
            batch.push_back(TerminalInput::Char(0x10000 + ((c - 0xD800) << 10) + (a.text[++i] - 0xDC00)));
          } else {
            batch.push_back(TerminalInput::Char(c));
          }
        }
        break;
      case Kind::Tab: batch.push_back(a.back ? TerminalInput::Key(KEY_BTAB) : TerminalInput::Char(U'\t')); break;
      case Kind::Resize: batch.push_back(TerminalInput::Key(KEY_RESIZE)); break;
      case Kind::Click: batch.push_back(TerminalInput::Key(KEY_MOUSE)); break;
      case Kind::Key: {
        if (a.phase == kivtest::Action::Phase::Release) break;
        const auto key = [&](int plain, int withShift) { batch.push_back(TerminalInput::Key(shifted ? withShift : plain)); };
        switch (a.keyCode) {
          case vk::Back: batch.push_back(shifted ? TerminalInput::Char(0x7F) : TerminalInput::Key(KEY_BACKSPACE)); break;
          case vk::Tab: batch.push_back(shifted ? TerminalInput::Key(KEY_BTAB) : TerminalInput::Char(U'\t')); break;
          case vk::Return: batch.push_back(shifted ? TerminalInput::Key(KEY_ENTER) : TerminalInput::Char(U'\r')); break;
          case vk::PageUp: key(KEY_PPAGE, KEY_PPAGE); break;
          case vk::PageDown: key(KEY_NPAGE, KEY_NPAGE); break;
          case vk::End: key(KEY_END, KEY_SEND); break;
          case vk::Home: key(KEY_HOME, KEY_SHOME); break;
          case vk::Left: key(KEY_LEFT, KEY_SLEFT); break;
          case vk::Right: key(KEY_RIGHT, KEY_SRIGHT); break;
          case vk::Up: key(KEY_UP, KEY_SR); break;
          case vk::Down: key(KEY_DOWN, KEY_SF); break;
          case vk::Insert: key(KEY_IC, KEY_SIC); break;
          case vk::Delete: key(KEY_DC, KEY_SDC); break;
          default:
            if (a.keyCode >= vk::F1 && a.keyCode <= vk::F12) {
              batch.push_back(TerminalInput::Key(KEY_F(a.keyCode - vk::F1 + 1)));
            } else if (a.unit != 0) {
              batch.push_back(TerminalInput::Char(a.unit));
            } else {
              batch.push_back(TerminalInput::Key(0777));  // a key code the front end does not know
            }
        }
        break;
      }
      default: break;
    }
  }

  // One batch of what get_wch reads at once: what one to four actions give.
  std::vector<TerminalInput> Batch() {
    std::vector<TerminalInput> batch;
    for (std::uint32_t n = 1 + bytes.Below(4); n > 0; --n) {
      const kivtest::Action a = kivtest::DecodeAction(bytes);
      if (a.kind == kivtest::Action::Kind::Click) clicks.push_back(a);
      Append(a, batch);
    }
    return batch;
  }

  void Deliver(const TerminalEvent& event) {
    switch (event.command) {
      case Command::Key: form->Key(event.key); break;
      case Command::Mouse: {
        // A cell anywhere, or one inside a control as the view placed it
        // (the action's field picks the control, its position the column).
        if (clicks.empty()) break;
        const kivtest::Action click = clicks.front();
        clicks.erase(clicks.begin());
        int row = static_cast<int>(click.position % kRows), col = static_cast<int>(click.position * 7 % kCols);
        if (click.position < 128) {
          const auto& controls = form->Controls();
          const GridRect at = view->GridOf(*controls[(click.field * 5 + click.position) % controls.size()]);
          row = at.row - view->ScrollRow() + 1;
          col = at.col + static_cast<int>(click.position % static_cast<std::uint32_t>(std::max(1, at.cols))) - view->ScrollCol();
        }
        const FormView::Hit hit = view->At(row, col);
        if (hit.control != nullptr) form->Click(*hit.control, hit.caret);
        break;
      }
      case Command::Save:
        if (form->Save(file)) {
          const auto again = TerminalForm::Load(file, platform, dialogs);
          ASSERT_EQ(again->Controls().size(), form->Controls().size()) << "the saved form read back";
        }
        break;
      case Command::Resize: view->Invalidate(); break;
      case Command::Paste: form->Paste(event.pasted); break;
      case Command::Help:
      case Command::Quit:
      case Command::Submit:
      case Command::DeleteRecord: break;  // the loop's own, not the form's
    }
  }

  void Check(const std::string& what) {
    ASSERT_EQ(dialogs.fault, "") << what;
    ASSERT_FALSE(kivtest::HasLoneSurrogate(form->Status())) << what;
    for (TerminalControl* control : form->Controls()) {
      if (auto* slot = dynamic_cast<TerminalEditSlot*>(control)) {
        ASSERT_EQ(kivtest::BoxFault(slot->Box()), "") << what;
      }
    }
  }

  static constexpr int kRows = 12;
  static constexpr int kCols = 60;
  std::vector<std::uint8_t> seeded = kivtest::SeededBytes(GetParam(), 1 << 17);
  kivtest::ByteReader bytes{seeded.data(), seeded.size()};
  std::vector<kivtest::Action> clicks;  // clicks whose KEY_MOUSE is not delivered yet
  FixedLocaleProvider locale{RegionalSettings::ForLocale("es_ES")};
  FixedClock clock{static_cast<double>(oleaut::DaysFromCivil(2026, 12, 22))};
  Platform platform{&locale, &clock};
  Dialogs dialogs;
  std::FILE* out;
  std::FILE* in;
  fs::path folder;
  fs::path file;
  std::unique_ptr<TerminalForm> form;
  std::unique_ptr<TerminalSession> session;
  std::unique_ptr<FormView> view;
};

TEST_P(RandomInput, KeepsEveryFieldSoundAndARefusedEntryKeepsTheFocus) {
  std::string trail;  // the batches so far, for the reproducer
  for (int step = 0; step < 1500; ++step) {
    const std::vector<TerminalInput> batch = Batch();
    for (const TerminalInput& unit : batch) {
      trail += (unit.keyCode ? " K" : " C") + std::to_string(unit.value);
    }
    trail += " |";
    for (const TerminalEvent& event : DecodeInput(batch)) {
      TerminalControl* before = form->Focused();
      const int shownBefore = dialogs.shown;
      dialogs.focusedDuringBox = nullptr;
      ASSERT_NO_FATAL_FAILURE(Deliver(event)) << trail;
      if (dialogs.shown != shownBefore && dialogs.focusedDuringBox == before && before != nullptr &&
          before->CanFocus()) {
        ASSERT_EQ(form->Focused(), before) << "the focus left a field whose entry was refused:" << trail;
      }
      ASSERT_NO_FATAL_FAILURE(Check(trail));
    }
    view->Paint();
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInput, ::testing::ValuesIn(kivtest::Seeds({1, 2, 3, 5, 8, 13, 21, 34})));

}  // namespace
}  // namespace kiv::tui
