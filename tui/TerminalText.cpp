#include "tui/TerminalText.h"

#include <algorithm>

namespace kiv::tui {

Cells ToCells(TextView text) {
  Cells out;
  out.cells.reserve(text.size());
  out.starts.reserve(text.size() + 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    out.starts.push_back(i);
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      out.cells.push_back(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      out.cells.push_back(0xFFFD);
    } else {
      out.cells.push_back(u);
    }
  }
  out.starts.push_back(text.size());
  return out;
}

std::size_t Cells::CellOf(std::size_t unit) const {
  // The last cell starting at or before the position.
  const auto it = std::upper_bound(starts.begin(), starts.end(), unit);
  return it == starts.begin() ? 0 : static_cast<std::size_t>(it - starts.begin()) - 1;
}

std::size_t Cells::UnitOf(std::size_t cell) const { return starts[std::min(cell, starts.size() - 1)]; }

}  // namespace kiv::tui
