// A keystroke through the terminal front end, as kivinput-tui handles one:
// the terminal's input decoded, the key delivered through the form's focus
// coordinator to the field, and the field drawn again and the screen updated
// (ncurses on /dev/null, 100 x 30). Beside it in the same run, the same key
// through the headless form, which draws nothing. Both on the intake form,
// in its name field; each iteration types a letter and takes it back with
// Backspace: two keys. And ncurses' update alone for the same key (the
// changed cell and the cursor, on the same screen): the least a front end
// showing this field through ncurses pays.
//
// And a libform field on two screens. Bare: its fields underlined, nothing
// else on the screen; the rows below the form are blank, and on such a
// screen ncurses looks, on every update, whether it may clear the rest of the
// screen from the bottom up, at the cost of reading those rows (most of this
// variant's time). Like ours: what our view draws around and in the field
// (the title and status lines in reverse video, the fields in the colour
// pair of the boxes' colours, the focused one bold), so that both update the
// same screen and write the same cell per key.
//
// The libform fields are on a screen as a bare ncurses program makes it
// (BareScreen): the same input modes and colours as our session, and
// ncurses' defaults for its update, which our session changes: ncurses
// writes its output out after every cursor move until its screen has been
// left once, and looks for typed-ahead input (a poll) on updates (on
// /dev/null, which always reads as ready, on every sixth). ncurses also
// decides once a process, at its first screen, whether it sets the stop
// signal aside and back around every update (two system calls): it does
// when the signal has its default action then, as in a bare program, and our
// session handles the signal itself. So that the first screen made does not
// decide it for the rest of the run, this program runs with the signal
// ignored, and neither side pays the two calls (a bare libform program on its
// own would).

#include <benchmark/benchmark.h>

#include <form.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

#include <kivinput/headless/FormStorage.h>
#include <kivinput/platform/oleaut/CivilDate.h>
#include <kivinput/tui/FormView.h>
#include <kivinput/tui/TerminalForm.h>
#include <kivinput/tui/TerminalKeys.h>
#include <kivinput/tui/TerminalSession.h>
#include "tui/TerminalColors.h"

namespace {

using namespace kiv;

const char* const kForm = KIVINPUT_EXAMPLES_DIR "/forms/admision-v2.json";

struct Pinned {
  FixedLocaleProvider locale{RegionalSettings::ForLocale("es_ES")};
  FixedClock clock{static_cast<double>(oleaut::DaysFromCivil(2026, 12, 22))};
  Platform platform{&locale, &clock};
};

class NoDialogs final : public tui::ITerminalDialogs {
 public:
  std::int32_t MessageBox(const Text&, std::int32_t, const Text&) override { return msgbox::AnswerOk; }
};

// The stop signal ignored from the start, whichever screen comes first.
const bool kStopIgnored = std::signal(SIGTSTP, SIG_IGN) != SIG_ERR;

// A screen as a bare libform program makes it: the input modes and colours
// of our session, everything else as ncurses has it.
class BareScreen {
 public:
  BareScreen(std::FILE* out, std::FILE* in, int rows, int cols) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    screen_ = newterm("xterm-256color", out, in);
    if (screen_ == nullptr) return;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    start_color();
    use_default_colors();
    resize_term(rows, cols);
  }
  ~BareScreen() {
    if (screen_ == nullptr) return;
    endwin();
    delscreen(screen_);
  }
  BareScreen(const BareScreen&) = delete;
  BareScreen& operator=(const BareScreen&) = delete;
  explicit operator bool() const { return screen_ != nullptr && kStopIgnored; }

 private:
  SCREEN* screen_ = nullptr;
};

void Counters(benchmark::State& state) {
  state.counters["per_key"] =
      benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_HeadlessKeystroke(benchmark::State& state) {
  Pinned p;
  auto hosted = persistence::LoadForm(kForm, p.platform);
  FormRuntime& form = hosted->Form();
  form.Focus(u"txtNombre");
  HeadlessEditSlot& slot = *hosted->Find(u"txtNombre")->slot;
  MaskedEditBox& box = slot.Box();
  std::size_t n = 0;
  for (auto _ : state) {
    form.PressKey(vk::Letter('A'), 0, u'a');
    form.PressKey(vk::Back, 0, u'\b');
    if ((++n & 1023U) == 0) slot.ClearLogs();  // the headless slot records every event
  }
  if (!box.TextRef().empty()) state.SkipWithError("the keys did not go through the field");
  Counters(state);
}

// /dev/null to write to and read from, for as long as the object lives.
struct DevNull {
  std::FILE* out = std::fopen("/dev/null", "w");
  std::FILE* in = std::fopen("/dev/null", "r");
  DevNull() = default;
  ~DevNull() {
    std::fclose(out);
    std::fclose(in);
  }
  DevNull(const DevNull&) = delete;
  DevNull& operator=(const DevNull&) = delete;
};

// Our session on /dev/null (100 x 30) with the intake form drawn, its first
// field (the name) focused. The members are made in this order and go in
// the reverse one.
struct OurScreen {
  Pinned pinned;
  NoDialogs dialogs;
  DevNull files;
  tui::TerminalSession session{files.out, files.in, "xterm-256color", 30, 100};
  std::unique_ptr<tui::TerminalForm> form = tui::TerminalForm::Load(kForm, pinned.platform, dialogs);
  tui::FormView view{*form};

  OurScreen() {
    form->Start();
    view.Paint();
  }
};

void BM_TerminalKeystroke(benchmark::State& state) {
  OurScreen screen;
  tui::TerminalForm& form = *screen.form;
  auto& box = static_cast<tui::TerminalEditSlot&>(*form.Controls()[0]).Box();
  const tui::TerminalInput letter[] = {tui::TerminalInput::Char(U'a')};
  const tui::TerminalInput back[] = {tui::TerminalInput::Char(127)};
  bool typed = true;
  for (auto _ : state) {
    for (const tui::TerminalEvent& e : tui::DecodeInput(letter)) form.Key(e.key);
    screen.view.Paint();
    typed = typed && box.TextRef() == u"A";
    for (const tui::TerminalEvent& e : tui::DecodeInput(back)) form.Key(e.key);
    screen.view.Paint();
  }
  if (!typed || !box.TextRef().empty()) state.SkipWithError("the keys did not go through the field");
  Counters(state);
}

// What ncurses' update alone costs for the key above: our session and screen
// (drawn once by our view), and per key only the one cell the key changes put
// into the pad, the cursor placed at the caret, the cell copied to the
// virtual screen and the terminal updated, the same cell and cursor moves as
// a key through the field writes; no decoder, no field, no view. What a
// front end that shows this field through ncurses cannot go below: its
// ratio to the libform field's key is the least ours can reach.
void BM_NcursesUpdateOfTheKey(benchmark::State& state) {
  OurScreen screen;
  const tui::FormView& view = screen.view;
  WINDOW* pad = view.Pad();
  const tui::GridRect g = view.GridOf(*screen.form->Controls()[0]);
  const int screenRow = g.row - view.ScrollRow() + 1, screenCol = g.col - view.ScrollCol();
  // The field's first cell as the view drew it (a blank in the field's
  // attributes and colours), and the same with the letter.
  cchar_t blank, letter;
  mvwin_wch(pad, g.row, g.col, &blank);
  wchar_t wc[CCHARW_MAX + 1];
  attr_t attr;
  short pair;
  getcchar(&blank, wc, &attr, &pair, nullptr);
  const wchar_t a[] = {L'A', L'\0'};
  setcchar(&letter, a, attr, pair, nullptr);
  const auto key = [&](const cchar_t& cell, int caret) {
    mvwadd_wch(pad, g.row, g.col, &cell);
    wmove(pad, g.row, g.col + caret);
    pnoutrefresh(pad, g.row, g.col, screenRow, screenCol, screenRow, screenCol + 1);
    tui::TerminalSession::Update();
  };
  for (auto _ : state) {
    key(letter, 1);
    key(blank, 0);
  }
  // The terminal's screen as ncurses has it shows what the key through the
  // field shows: the letter, the cursor after it.
  key(letter, 1);
  const bool cursor = getcury(curscr) == screenRow && getcurx(curscr) == screenCol + 1;
  cchar_t shown;
  mvwin_wch(curscr, screenRow, screenCol, &shown);
  wchar_t sw[CCHARW_MAX + 1];
  getcchar(&shown, sw, &attr, &pair, nullptr);
  if (!cursor || sw[0] != L'A') state.SkipWithError("the cell or the cursor did not reach the screen");
  Counters(state);
}

void LibformKeystroke(benchmark::State& state, bool likeOurs) {
  std::FILE* out = std::fopen("/dev/null", "w");
  std::FILE* in = std::fopen("/dev/null", "r");
  {
    BareScreen screen(out, in, 30, 100);
    if (!screen) {
      state.SkipWithError("no screen");
      std::fclose(out);
      std::fclose(in);
      return;
    }
    // As many fields as the intake form has controls, 30 columns wide, two
    // to a row, underlined (like ours: in our colour pair); the first one (a
    // name) focused, as above.
    Pinned p;
    NoDialogs dialogs;
    const auto ours = tui::TerminalForm::Load(kForm, p.platform, dialogs);
    const std::size_t count = ours->Controls().size();
    chtype look = A_UNDERLINE;
    if (likeOurs) {
      MaskedEditBox& box = static_cast<tui::TerminalEditSlot&>(*ours->Controls()[0]).Box();
      init_pair(1, static_cast<short>(tui::NearestTerminalColor(box.GetForeColor(), COLORS)),
                static_cast<short>(tui::NearestTerminalColor(box.GetBackColor(), COLORS)));
      look = COLOR_PAIR(1);
      attron(A_REVERSE);
      mvhline(0, 0, ' ', COLS);
      mvhline(LINES - 1, 0, ' ', COLS);
      attroff(A_REVERSE);
      wnoutrefresh(stdscr);
    }
    std::vector<FIELD*> fields;
    for (std::size_t i = 0; i < count; ++i) {
      FIELD* f = new_field(1, 30, 2 + static_cast<int>(i / 2) * 2, 2 + static_cast<int>(i % 2) * 40, 0, 0);
      set_field_back(f, likeOurs && i == 0 ? (look | A_BOLD) : look);
      field_opts_off(f, O_AUTOSKIP);
      fields.push_back(f);
    }
    fields.push_back(nullptr);
    FORM* form = new_form(fields.data());
    WINDOW* win = newwin(28, 100, 1, 0);
    set_form_win(form, win);
    set_form_sub(form, win);
    post_form(form);
    wnoutrefresh(win);
    doupdate();
    const auto key = [&](int request) {
      form_driver_w(form, request == REQ_DEL_PREV ? KEY_CODE_YES : OK, static_cast<wchar_t>(request));
      wnoutrefresh(win);
      doupdate();
    };
    const auto typed = [&] {
      form_driver(form, REQ_VALIDATION);
      return field_buffer(fields[0], 0)[0];
    };
    bool ok = true;
    for (auto _ : state) {
      key(L'A');
      key(REQ_DEL_PREV);
    }
    key(L'A');
    ok = typed() == 'A';
    key(REQ_DEL_PREV);
    ok = ok && typed() == ' ';
    if (!ok) state.SkipWithError("the keys did not go through the field");
    Counters(state);
    unpost_form(form);
    free_form(form);
    for (FIELD* f : fields)
      if (f) free_field(f);
    delwin(win);
  }
  std::fclose(out);
  std::fclose(in);
}

void BM_LibformKeystroke(benchmark::State& state) { LibformKeystroke(state, false); }
void BM_LibformKeystrokeLikeOurs(benchmark::State& state) { LibformKeystroke(state, true); }

BENCHMARK(BM_HeadlessKeystroke);
BENCHMARK(BM_TerminalKeystroke);
BENCHMARK(BM_NcursesUpdateOfTheKey);
BENCHMARK(BM_LibformKeystroke);
BENCHMARK(BM_LibformKeystrokeLikeOurs);

}  // namespace
