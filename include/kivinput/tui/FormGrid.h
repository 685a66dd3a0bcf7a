#pragma once
// The character grid a terminal form is drawn on, from the twips of its form
// file: one column per 90 twips and one row per 210 twips. A column is the
// mean width of a character of the forms' usual 8.25-point font, so that a
// label's caption fits the width its author gave it, and a row is the height
// of one line of it with its leading, so that fields placed one under the
// other (420 twips apart in the examples) stand two rows apart with an empty
// row between. A control starts in the cell its top-left corner falls in and
// is one row high and as many columns wide as its width rounds to (at least
// one). A form larger than the screen scrolls (FormView.h).

#include <cstddef>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/tui/TerminalControl.h>

namespace kiv::tui {

inline constexpr double kTwipsPerColumn = 90.0;
inline constexpr double kTwipsPerRow = 210.0;

struct KIVINPUT_TUI_EXPORT GridRect {
  int row = 0, col = 0, cols = 1;  // one row high
  int Right() const { return col + cols; }  // one past the last column
  friend bool operator==(const GridRect&, const GridRect&) = default;
};

KIVINPUT_TUI_EXPORT GridRect ToGrid(const TwipsRect& place);

// The first cell of text shown in a field `width` cells wide, so that the
// caret's cell (`caret`, which may be one past the text's `length`) is in
// view: `offset` as it was when it still is, else just enough moved; never
// more than the text needs.
KIVINPUT_TUI_EXPORT std::size_t ScrollToCaret(std::size_t offset, std::size_t caret, std::size_t length,
                                              std::size_t width);

}  // namespace kiv::tui
