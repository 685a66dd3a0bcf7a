// The grid a form is laid out on, the sideways scroll of a field, the cells
// of a text, and the colours a terminal offers.

#include <gtest/gtest.h>

#include <clocale>

#include <kivinput/tui/FormGrid.h>
#include <kivinput/tui/TerminalText.h>
#include "tui/TerminalColors.h"

namespace kiv::tui {
namespace {

TEST(FormGrid, PlacesTwipsOnCellsOf90By210) {
  struct Case {
    const char* what;
    TwipsRect place;
    GridRect grid;
  };
  const Case cases[] = {
      {"the intake form's first field", {2160, 240, 3000, 300}, {1, 24, 33}},
      {"a field two rows below it (420 twips)", {2160, 660, 1290, 300}, {3, 24, 14}},
      {"a corner just short of a cell starts in the one before", {89, 209, 900, 300}, {0, 0, 10}},
      {"on the boundary it starts in the next", {90, 210, 900, 300}, {1, 1, 10}},
      {"half a column of width rounds up", {0, 0, 45, 300}, {0, 0, 1}},
      {"no width is still one column", {0, 0, 0, 300}, {0, 0, 1}},
      {"a negative or not-a-number place is the first cell", {-500, -1e300, 180, 300}, {0, 0, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(ToGrid(c.place), c.grid) << c.what;
}

TEST(FormGrid, ScrollsAFieldOnlyAsFarAsTheCaretNeeds) {
  struct Case {
    const char* what;
    std::size_t offset, caret, length, width, expected;
  };
  const Case cases[] = {
      {"the caret in view stays put", 0, 5, 20, 10, 0},
      {"the caret after the last cell in view scrolls by one", 0, 10, 20, 10, 1},
      {"the caret at the end of a long text: its cell is the last", 0, 40, 40, 10, 31},
      {"the caret before the view scrolls back to it", 8, 3, 20, 10, 3},
      {"a text that has become short scrolls back", 20, 5, 6, 10, 0},
      {"a field of no width shows the caret's cell", 0, 7, 9, 0, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScrollToCaret(c.offset, c.caret, c.length, c.width), c.expected) << c.what;
  }
}

TEST(TerminalText, APairIsOneCellAndALoneSurrogateShowsAsReplacement) {
  const Cells cells = ToCells(u"a\U0001F600b\xD800");
  EXPECT_EQ(cells.cells, (std::u32string{U'a', U'\U0001F600', U'b', 0xFFFD}));
  EXPECT_EQ(cells.CellOf(0), 0U);
  EXPECT_EQ(cells.CellOf(1), 1U);
  EXPECT_EQ(cells.CellOf(2), 1U) << "inside the pair: the pair's cell";
  EXPECT_EQ(cells.CellOf(3), 2U);
  EXPECT_EQ(cells.CellOf(5), 4U) << "the end";
  EXPECT_EQ(cells.UnitOf(2), 3U);
  EXPECT_EQ(cells.UnitOf(99), 5U) << "past the end: the text's length";
}

TEST(TerminalText, AWideCharacterTakesTwoColumns) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  const Cells cells = ToCells(u"a\u4E2D\U0001F600b");  // a, a CJK ideograph, an emoji, b
  EXPECT_EQ(cells.columns, (std::vector<std::size_t>{0, 1, 3, 5, 6}));
  EXPECT_EQ(cells.ColumnOf(4), 5U) << "after the emoji's two units";
  EXPECT_EQ(cells.UnitAtColumn(2), 1U) << "the ideograph's second column is the ideograph";
  EXPECT_EQ(cells.UnitAtColumn(4), 2U);
  EXPECT_EQ(cells.UnitAtColumn(9), 5U);
  std::setlocale(LC_CTYPE, "C");
}

TEST(TerminalText, CellsFilledAgainHoldOnlyTheNewText) {
  // One Cells taken through texts that grow and shrink, as a view draws a
  // field key after key: each time what a fresh one holds.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  const char16_t* const texts[] = {u"a\u4E2D\U0001F600b\xD800", u"xy", u"", u"\U0001F600", u"abcdefgh"};
  Cells reused;
  for (const char16_t* t : texts) {
    ToCells(t, reused);
    const Cells fresh = ToCells(t);
    EXPECT_EQ(reused.cells, fresh.cells) << "after the texts before it";
    EXPECT_EQ(reused.starts, fresh.starts);
    EXPECT_EQ(reused.columns, fresh.columns);
  }
  std::setlocale(LC_CTYPE, "C");
}

TEST(TerminalColors, MapsOleColoursToTheNearestTheTerminalHas) {
  struct Case {
    const char* what;
    OleColor color;
    int count, expected;
  };
  const Case cases[] = {
      {"window background, 8 colours: white", kSysColorWindowBackground, 8, 7},
      {"window background, 16 colours: bright white", kSysColorWindowBackground, 16, 15},
      {"window text: black", kSysColorWindowText, 256, 0},
      {"button text (the order form's name field)", 0x80000012u, 8, 0},
      {"red, 8 colours", Rgb(255, 0, 0), 8, 1},
      {"red, 16 colours: the bright one", Rgb(255, 0, 0), 16, 9},
      {"light yellow, 8 colours: white is nearest", 12648447u, 8, 7},
      {"light yellow, 256 colours: from the cube", 12648447u, 256, 229},
      {"a mid grey, 256 colours: from the greys", Rgb(118, 118, 118), 256, 243},
      {"an unknown system colour is black", 0x80000063u, 16, 0},
      {"a monochrome terminal has none", Rgb(255, 0, 0), 2, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestTerminalColor(c.color, c.count), c.expected) << c.what;
  EXPECT_EQ(ResolveColor(12648447u), (RgbColor{255, 255, 192}));
}

}  // namespace
}  // namespace kiv::tui
