#include <kivinput/tui/TerminalText.h>

#include <algorithm>
#include <cwchar>

namespace kiv::tui {

std::size_t ColumnsOf(char32_t c) {
  if (c < 0x1100) return 1;  // nothing wide before the Hangul Jamo
  return ::wcwidth(static_cast<wchar_t>(c)) == 2 ? 2 : 1;
}

Cells ToCells(TextView text) {
  Cells out;
  ToCells(text, out);
  return out;
}

void ToCells(TextView text, Cells& out) {
  out.cells.clear();
  out.starts.clear();
  out.columns.clear();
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
  out.columns.reserve(out.cells.size() + 1);
  std::size_t column = 0;
  for (const char32_t c : out.cells) {
    out.columns.push_back(column);
    column += ColumnsOf(c);
  }
  out.columns.push_back(column);
}

std::size_t Cells::CellOf(std::size_t unit) const {
  // The last cell starting at or before the position.
  const auto it = std::upper_bound(starts.begin(), starts.end(), unit);
  return it == starts.begin() ? 0 : static_cast<std::size_t>(it - starts.begin()) - 1;
}

std::size_t Cells::UnitOf(std::size_t cell) const { return starts[std::min(cell, starts.size() - 1)]; }

std::size_t Cells::UnitAtColumn(std::size_t column) const {
  const auto it = std::upper_bound(columns.begin(), columns.end(), column);
  const auto cell = it == columns.begin() ? 0 : static_cast<std::size_t>(it - columns.begin()) - 1;
  return UnitOf(cell);
}

}  // namespace kiv::tui
