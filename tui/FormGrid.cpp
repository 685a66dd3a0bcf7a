#include <kivinput/tui/FormGrid.h>

#include <algorithm>
#include <cmath>

namespace kiv::tui {

namespace {

int Cell(double twips, double perCell) {
  if (!std::isfinite(twips) || twips <= 0) return 0;
  return static_cast<int>(std::min(std::floor(twips / perCell), 100000.0));
}

}  // namespace

GridRect ToGrid(const TwipsRect& place) {
  GridRect g;
  g.row = Cell(place.top, kTwipsPerRow);
  g.col = Cell(place.left, kTwipsPerColumn);
  const double w = std::isfinite(place.width) ? std::min(place.width, 1e7) : 0.0;
  g.cols = std::max(1, static_cast<int>(std::lround(w / kTwipsPerColumn)));
  return g;
}

std::size_t ScrollToCaret(std::size_t offset, std::size_t caret, std::size_t length, std::size_t width) {
  if (width == 0) return caret;
  // The last cell in view is kept for the caret after the text.
  const std::size_t maxOffset = length + 1 > width ? length + 1 - width : 0;
  offset = std::min(offset, maxOffset);
  if (caret < offset) return caret;
  if (caret >= offset + width) return caret - width + 1;
  return offset;
}

}  // namespace kiv::tui
