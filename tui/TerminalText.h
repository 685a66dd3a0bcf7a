#pragma once
// Text as a terminal shows it: one cell for each character, a surrogate pair
// being one character. (Characters that a terminal draws two cells wide are
// still counted as one.)

#include <cstddef>
#include <string>
#include <vector>

#include "platform/oleaut/Text.h"

namespace kiv::tui {

struct Cells {
  std::u32string cells;             // one code point a cell; a lone surrogate shows as U+FFFD
  std::vector<std::size_t> starts;  // the UTF-16 position where each cell starts, and the text's length last

  // The cell of a UTF-16 position (one inside a pair: the pair's cell).
  std::size_t CellOf(std::size_t unit) const;
  // The UTF-16 position where a cell starts; the text's length past the end.
  std::size_t UnitOf(std::size_t cell) const;
};

Cells ToCells(TextView text);

}  // namespace kiv::tui
