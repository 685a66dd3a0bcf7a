// The terminal front end's input path fed random input from a fixed set of
// seeds: what ncurses' get_wch could read (characters of every plane and
// some that are no characters, key codes, escape sequences, function keys),
// decoded as the front end decodes it and delivered to the intake form, with
// clicks at random cells of a screen of ncurses' own (on /dev/null) and F2
// saving into a temporary folder. After every event each field must be sound
// (support/EditBoxChecks.h), a refused entry must have kept the focus on its
// field, and a saved form must load again.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/Keys.h"
#include "platform/oleaut/CivilDate.h"
#include "support/EditBoxChecks.h"
#include "tui/FormView.h"
#include "tui/TerminalKeys.h"
#include "tui/TerminalSession.h"

#include <curses.h>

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
    folder = fs::temp_directory_path() / ("kivinput-tui-random-" + std::to_string(GetParam()));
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

  std::uint32_t Pick(std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(rng); }

  // One batch of what get_wch reads at once.
  std::vector<TerminalInput> Batch() {
    static const int kKeys[] = {KEY_LEFT,  KEY_RIGHT, KEY_UP,    KEY_DOWN,  KEY_HOME,  KEY_END,   KEY_BACKSPACE,
                                KEY_DC,    KEY_IC,    KEY_BTAB,  KEY_ENTER, KEY_PPAGE, KEY_NPAGE, KEY_SLEFT,
                                KEY_SRIGHT, KEY_SHOME, KEY_SEND, KEY_SDC,   KEY_SIC,   KEY_SR,    KEY_SF,
                                KEY_F(1),  KEY_F(2),  KEY_F(3),  KEY_F(10), KEY_F(12), KEY_MOUSE, KEY_RESIZE, 0777};
    std::vector<TerminalInput> batch;
    const std::uint32_t n = 1 + Pick(4);
    for (std::uint32_t i = 0; i < n; ++i) {
      switch (Pick(10)) {
        case 0: case 1: batch.push_back(TerminalInput::Char(U'0' + Pick(10))); break;
        case 2: batch.push_back(TerminalInput::Char(U' ' + Pick(95))); break;
        case 3: {  // another plane, a lone surrogate or beyond Unicode, Latin-1
          static const char32_t kOdd[] = {U'ñ', U'é', 0x20AC, 0x1F600, 0x10FFFF, 0xD800, 0xDFFF, 0x110000, 0xFFFE, 0};
          batch.push_back(TerminalInput::Char(kOdd[Pick(std::size(kOdd))]));
          break;
        }
        case 4: batch.push_back(TerminalInput::Char(Pick(32))); break;  // control characters, Tab, Enter, Ctrl+letter
        case 5: case 6: batch.push_back(TerminalInput::Key(kKeys[Pick(std::size(kKeys))])); break;
        case 7: {  // an escape sequence, well formed or cut short
          batch.push_back(TerminalInput::Char(0x1B));
          if (Pick(4) == 0) break;
          batch.push_back(TerminalInput::Char(Pick(2) == 0 ? U'[' : U'O'));
          for (std::uint32_t p = Pick(4); p > 0; --p) batch.push_back(TerminalInput::Char(Pick(3) == 0 ? U';' : U'0' + Pick(10)));
          if (Pick(3) != 0) batch.push_back(TerminalInput::Char(U'@' + Pick(63)));
          break;
        }
        case 8: batch.push_back(Pick(2) == 0 ? TerminalInput::Char(0x7F) : TerminalInput::Key(KEY_MOUSE)); break;
        default: batch.push_back(TerminalInput::Char(U'\t')); break;
      }
    }
    return batch;
  }

  void Deliver(const TerminalEvent& event) {
    switch (event.command) {
      case Command::Key: form->Key(event.key); break;
      case Command::Mouse: {
        // A cell anywhere, or one inside a control as the view placed it.
        int row = static_cast<int>(Pick(kRows)), col = static_cast<int>(Pick(kCols));
        if (Pick(2) == 0) {
          const GridRect at = view->GridOf(*form->Controls()[Pick(static_cast<std::uint32_t>(form->Controls().size()))]);
          row = at.row - view->ScrollRow() + 1;
          col = at.col + static_cast<int>(Pick(static_cast<std::uint32_t>(at.cols))) - view->ScrollCol();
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
      case Command::Help:
      case Command::Quit: break;  // dialogs of the loop, not the form's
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
  std::mt19937 rng{GetParam()};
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

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInput, ::testing::Values(1U, 2U, 3U, 5U, 8U, 13U, 21U, 34U));

}  // namespace
}  // namespace kiv::tui
