// The view on a screen of ncurses' own (on /dev/null), read back from its
// pad: where things are drawn, the focused field's selection, and a form
// larger than the screen; and the screen after keys drawn one by one, the
// same as drawn anew.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <kivinput/platform/interfaces/Keys.h>
#include <kivinput/platform/oleaut/CivilDate.h>
#include <kivinput/tui/FormView.h>
#include <kivinput/tui/TerminalSession.h>
#include "support/ClickCases.h"

#include <curses.h>

namespace kiv::tui {
namespace {

class NoDialogs final : public ITerminalDialogs {
 public:
  std::int32_t MessageBox(const Text&, std::int32_t, const Text&) override { return msgbox::AnswerOk; }
};

class View : public ::testing::Test {
 protected:
  View() : out(std::fopen("/dev/null", "w")), in(std::fopen("/dev/null", "r")) {}
  ~View() override {
    view.reset();
    form.reset();
    session.reset();
    std::fclose(out);
    std::fclose(in);
  }
  void Open(int rows, int cols) {
    session = std::make_unique<TerminalSession>(out, in, "xterm-256color", rows, cols);
    view = std::make_unique<FormView>(*form);
    form->Start();
    view->Paint();
  }
  // The pad's text in a row from a column, and whether a cell is reverse video.
  std::string PadText(int row, int col, int n) const {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(mvwinch(view->Pad(), row, col + i) & A_CHARTEXT);
    return s;
  }
  bool Reverse(int row, int col) const { return (mvwinch(view->Pad(), row, col) & A_REVERSE) != 0; }

  FixedLocaleProvider locale{RegionalSettings::ForLocale("es_ES")};
  FixedClock clock{static_cast<double>(oleaut::DaysFromCivil(2026, 12, 22))};
  Platform platform{&locale, &clock};
  NoDialogs dialogs;
  std::unique_ptr<TerminalForm> form = std::make_unique<TerminalForm>(platform, dialogs, u"Prueba");
  std::FILE* out;
  std::FILE* in;
  std::unique_ptr<TerminalSession> session;
  std::unique_ptr<FormView> view;
};

TEST_F(View, DrawsLabelsAndTheFocusedFieldWithItsSelectionOnTheGrid) {
  form->AddLabel(u"lblCodigo", u"Codigo", {180, 210, 900, 300});
  TerminalEditSlot& codigo = form->AddField(u"txtCodigo", {1260, 210, 900, 300});
  codigo.Field().PutText(u"AB12");
  Open(10, 40);
  EXPECT_EQ(PadText(1, 2, 6), "Codigo");
  EXPECT_EQ(PadText(1, 13, 6), "[AB12 ") << "one column before the field is free for its bracket";
  codigo.Box().Select(1, 3);
  view->Paint();
  EXPECT_FALSE(Reverse(1, 14));
  EXPECT_TRUE(Reverse(1, 15));
  EXPECT_TRUE(Reverse(1, 16));
  EXPECT_FALSE(Reverse(1, 17));
  EXPECT_EQ(view->At(2, 16).control, &codigo) << "screen row 2 is the form's row 1, under the title";
  EXPECT_EQ(view->At(2, 16).caret, 2U);
  EXPECT_EQ(view->At(2, 12).control, nullptr) << "the label is no control";
}

TEST_F(View, AFormLargerThanTheScreenScrollsToTheFocusedControlAndDrawsNothingOutside) {
  form->AddField(u"txtPrimero", {90, 0, 900, 300});
  TerminalEditSlot& last = form->AddField(u"txtUltimo", {4500, 21000, 900, 300});  // row 100, column 50
  Open(8, 30);
  EXPECT_EQ(view->ScrollRow(), 0);
  form->Key({vk::Tab, 0, keychar::Tab});
  view->Paint();
  EXPECT_EQ(form->Focused(), &last);
  // Six rows of form between the title and the status line: the field on the last of them.
  EXPECT_EQ(view->ScrollRow(), 100 - 5);
  EXPECT_EQ(view->FocusedScreenRow(), 6);
  EXPECT_GE(view->ScrollCol(), 50 + 10 + 1 - 30) << "the field and its brackets in view";
  EXPECT_EQ(view->At(6, 50 - view->ScrollCol()).control, &last);
  int y = 0, x = 0;
  getyx(curscr, y, x);
  EXPECT_EQ(y, 6);
  EXPECT_LT(x, 30);
}

// A key draws only the columns of its field that changed, and copies only
// those to the screen: after any run of keys the screen (ncurses' own record
// of what the terminal shows, and its cursor) must be that of a full draw.
// Random keys from fixed seeds on two fields sharing a row and one below:
// a narrow one that scrolls sideways, wide characters that an edge cuts,
// selections, Backspace and Delete, the focus moving, and between runs a
// changed colour, a disabled field and a text put by the program.
TEST_F(View, KeysDrawnOneByOneLeaveTheScreenOfAFullDraw) {
  using Screen = std::vector<std::tuple<int, int, wchar_t, attr_t, short>>;
  const auto screen = [] {
    Screen s;
    for (int y = 0; y < getmaxy(curscr); ++y) {
      for (int x = 0; x < getmaxx(curscr); ++x) {
        cchar_t cc;
        wchar_t wc[CCHARW_MAX + 1] = {};
        attr_t attr = 0;
        short pair = 0;
        mvwin_wch(curscr, y, x, &cc);
        getcchar(&cc, wc, &attr, &pair, nullptr);
        s.emplace_back(y, x, wc[0], attr, pair);
      }
    }
    int y = 0, x = 0;
    getyx(curscr, y, x);
    s.emplace_back(y, x, L'@', 0, 0);  // the cursor
    return s;
  };
  TerminalEditSlot& narrow = form->AddField(u"txtCorto", {180, 210, 900, 300});     // 6 columns
  TerminalEditSlot& wide = form->AddField(u"txtLargo", {2700, 210, 2400, 300});     // 16 columns, same row
  TerminalEditSlot& below = form->AddField(u"txtAbajo", {180, 840, 1800, 300});
  below.Field().PutText(u"abajo");
  Open(10, 50);
  const KeyStroke keys[] = {
      {'A', 0, u'a'}, {'B', 0, u'b'}, {'7', 0, u'7'}, {0, 0, u'\u6F22'}, {0, 0, u'\u5B57'},  // 漢字: two columns each
      {vk::Back, 0, u'\b'}, {vk::Delete, 0, 0}, {vk::Left, 0, 0}, {vk::Right, 0, 0},
      {vk::Home, 0, 0}, {vk::End, 0, 0}, {vk::Left, keymod::Shift, 0}, {vk::Home, keymod::Shift, 0},
      {vk::Tab, 0, keychar::Tab}, {vk::Tab, keymod::Shift, keychar::Tab}};
  for (const unsigned seed : {1U, 2U, 3U, 4U, 5U}) {
    std::mt19937 rng(seed);
    for (int run = 0; run < 12; ++run) {
      const int length = std::uniform_int_distribution<int>(1, 8)(rng);
      for (int k = 0; k < length; ++k) {
        form->Key(keys[std::uniform_int_distribution<std::size_t>(0, std::size(keys) - 1)(rng)]);
        view->Paint();
      }
      switch (run % 4) {
        case 1: wide.Field().PutBackColor(run % 8 == 1 ? 0x00FFFF : 0xFFFFFF); break;
        case 2: below.Field().PutEnabled(!below.Field().GetEnabled()); break;
        case 3: narrow.Field().PutText(run % 8 == 3 ? u"\u6F22x\u5B57y" : u""); break;
        default: break;
      }
      view->Paint();
      const Screen drawn = screen();
      view->Invalidate();
      view->Paint();
      ASSERT_EQ(drawn, screen()) << "seed " << seed << ", run " << run << ": " << ToUtf8(narrow.Box().TextRef())
                                 << " | " << ToUtf8(wide.Box().TextRef());
    }
  }
}

// The table every front end runs (tests/support/ClickCases.h): a click on
// the cell of a character of the field, found through the view's map of the
// screen, and delivered as the event loop delivers it.
TEST_F(View, AClickPlacesTheCaretAsInEveryFrontEnd) {
  TerminalEditSlot& field = form->AddField(u"txtCampo", {900, 210, 1800, 300});
  form->AddButton(u"cmdOtro", {900, 630, 1215, 375});
  Open(10, 40);
  const GridRect grid = view->GridOf(field);
  for (const kivtest::ClickCase& c : kivtest::kClickCases) {
    form->Click(*form->Controls()[1], std::nullopt);  // away, so that the click brings the focus back
    field.Field().PutMask(c.mask);
    field.Field().PutText(c.text);
    view->Paint();
    const FormView::Hit hit = view->At(grid.row + 1, grid.col + static_cast<int>(c.at) - view->ScrollCol());
    ASSERT_EQ(hit.control, &field) << c.what;
    form->Click(*hit.control, hit.caret);
    EXPECT_EQ(field.Box().Caret(), c.caret) << c.what;
    EXPECT_EQ(field.Box().Anchor(), c.caret) << c.what;
  }
}

}  // namespace
}  // namespace kiv::tui
