#pragma once
// Text as a terminal shows it: one cell for each character, a surrogate pair
// being one character, and the columns each takes: two for a character the
// terminal draws wide (East Asian wide characters, most emoji, as wcwidth
// says under a UTF-8 locale), one for every other.

#include <cstddef>
#include <string>
#include <vector>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv::tui {

struct KIVINPUT_TUI_EXPORT Cells {
  std::u32string cells;             // one code point a cell; a lone surrogate shows as U+FFFD
  std::vector<std::size_t> starts;  // the UTF-16 position where each cell starts, and the text's length last
  std::vector<std::size_t> columns;  // the column where each cell starts, and the text's width last

  // The cell of a UTF-16 position (one inside a pair: the pair's cell).
  std::size_t CellOf(std::size_t unit) const;
  // The UTF-16 position where a cell starts; the text's length past the end.
  std::size_t UnitOf(std::size_t cell) const;
  std::size_t ColumnOf(std::size_t unit) const { return columns[CellOf(unit)]; }
  // The UTF-16 position of the cell that takes a column; the text's length
  // past its width.
  std::size_t UnitAtColumn(std::size_t column) const;
  std::size_t Width() const { return columns.back(); }
};

// 2 for a wide character, 1 for any other.
KIVINPUT_TUI_EXPORT std::size_t ColumnsOf(char32_t c);

KIVINPUT_TUI_EXPORT Cells ToCells(TextView text);
// The same into `out`, whose storage is kept for the next text (a view
// draws a field on every key).
KIVINPUT_TUI_EXPORT void ToCells(TextView text, Cells& out);

}  // namespace kiv::tui
