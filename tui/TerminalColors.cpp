#include "tui/TerminalColors.h"

#include <array>
#include <limits>

namespace kiv::tui {

namespace {

// The classic defaults of the system colours 0 to 24.
constexpr std::array<RgbColor, 25> kSystemColors{{
    {192, 192, 192},  // 0 scroll bars
    {0, 128, 128},    // 1 desktop
    {0, 0, 128},      // 2 active title bar
    {128, 128, 128},  // 3 inactive title bar
    {192, 192, 192},  // 4 menu bar
    {255, 255, 255},  // 5 window background
    {0, 0, 0},        // 6 window frame
    {0, 0, 0},        // 7 menu text
    {0, 0, 0},        // 8 window text
    {255, 255, 255},  // 9 title bar text
    {192, 192, 192},  // 10 active border
    {192, 192, 192},  // 11 inactive border
    {128, 128, 128},  // 12 application workspace
    {0, 0, 128},      // 13 highlight
    {255, 255, 255},  // 14 highlighted text
    {192, 192, 192},  // 15 button face
    {128, 128, 128},  // 16 button shadow
    {128, 128, 128},  // 17 disabled text
    {0, 0, 0},        // 18 button text
    {192, 192, 192},  // 19 inactive title bar text
    {255, 255, 255},  // 20 button highlight
    {0, 0, 0},        // 21 3-D dark shadow
    {192, 192, 192},  // 22 3-D light
    {0, 0, 0},        // 23 tooltip text
    {255, 255, 225},  // 24 tooltip background
}};

constexpr std::array<RgbColor, 16> kAnsiColors{{
    {0, 0, 0},       {205, 0, 0},     {0, 205, 0},     {205, 205, 0},
    {0, 0, 238},     {205, 0, 205},   {0, 205, 205},   {229, 229, 229},
    {127, 127, 127}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
    {92, 92, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
}};

RgbColor TerminalColor(int index) {
  if (index < 16) return kAnsiColors[static_cast<std::size_t>(index)];
  if (index < 232) {
    constexpr std::array<std::uint8_t, 6> kLevels{0, 95, 135, 175, 215, 255};
    const int i = index - 16;
    return {kLevels[static_cast<std::size_t>(i / 36)], kLevels[static_cast<std::size_t>(i / 6 % 6)],
            kLevels[static_cast<std::size_t>(i % 6)]};
  }
  const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
  return {grey, grey, grey};
}

int Distance(RgbColor a, RgbColor b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

}  // namespace

RgbColor ResolveColor(OleColor color) {
  if ((color & 0xFF000000u) == 0x80000000u) {
    const std::uint32_t index = color & 0x00FFFFFFu;
    return index < kSystemColors.size() ? kSystemColors[index] : RgbColor{};
  }
  if ((color & 0xFF000000u) != 0) return {};
  return {static_cast<std::uint8_t>(color & 0xFF), static_cast<std::uint8_t>((color >> 8) & 0xFF),
          static_cast<std::uint8_t>((color >> 16) & 0xFF)};
}

int NearestTerminalColor(OleColor color, int count) {
  const int usable = count >= 256 ? 256 : count >= 16 ? 16 : count >= 8 ? 8 : 0;
  if (usable == 0) return -1;
  const RgbColor want = ResolveColor(color);
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (int i = 0; i < usable; ++i) {
    const int d = Distance(want, TerminalColor(i));
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace kiv::tui
