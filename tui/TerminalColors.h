#pragma once
// A field's BackColor and ForeColor on a terminal: the nearest colour the
// terminal offers. A pure mapping; the screen allocates the colour pairs.

#include <cstdint>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Font.h>

namespace kiv::tui {

struct KIVINPUT_TUI_EXPORT RgbColor {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

// An OLE colour as red, green and blue: an RGB value as it is; a system
// colour (0x800000nn) as the classic default of that element (window white,
// window text black, button face light grey, ...); an unknown system colour
// or any other value black.
KIVINPUT_TUI_EXPORT RgbColor ResolveColor(OleColor color);

// The terminal colour nearest to `color` among the first `count` that a
// terminal numbers alike: 8 (the ANSI colours as xterm shows them), 16 (and
// their bright forms), 256 (and xterm's 6x6x6 cube and its greys). A count
// between these uses the largest set it holds; below 8 there is no colour
// and the result is -1.
KIVINPUT_TUI_EXPORT int NearestTerminalColor(OleColor color, int count);

}  // namespace kiv::tui
