// The view on a screen of ncurses' own (on /dev/null), read back from its
// pad: where things are drawn, the focused field's selection, and a form
// larger than the screen.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/Keys.h"
#include "platform/oleaut/CivilDate.h"
#include "support/ClickCases.h"
#include "tui/FormView.h"
#include "tui/TerminalSession.h"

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
