#pragma once
// Key numbers and modifier bits, the same in every front end: a front end
// translates its toolkit's keys into these before it calls the box, and the
// box, the control and the hosts compare against them.

#include <cstdint>

namespace kiv {

// Virtual-key numbers: what KeyDown and KeyUp report as KeyCode.
namespace vk {
inline constexpr std::int16_t Back = 8;  // Backspace
inline constexpr std::int16_t Tab = 9;
inline constexpr std::int16_t Return = 13;  // Enter
inline constexpr std::int16_t Shift = 16;
inline constexpr std::int16_t Control = 17;
inline constexpr std::int16_t Menu = 18;  // Alt
inline constexpr std::int16_t Alt = Menu;
inline constexpr std::int16_t Escape = 27;
inline constexpr std::int16_t Space = 32;
inline constexpr std::int16_t PageUp = 33;
inline constexpr std::int16_t PageDown = 34;
inline constexpr std::int16_t End = 35;
inline constexpr std::int16_t Home = 36;
inline constexpr std::int16_t Left = 37;
inline constexpr std::int16_t Up = 38;
inline constexpr std::int16_t Right = 39;
inline constexpr std::int16_t Down = 40;
inline constexpr std::int16_t Insert = 45;
inline constexpr std::int16_t Delete = 46;

// The digit keys of the main block are 0x30 to 0x39, the letter keys 0x41
// to 0x5A: the code of the digit, and of the upper-case letter, whatever the
// key types.
constexpr std::int16_t Digit(int d) { return static_cast<std::int16_t>(0x30 + d); }
constexpr std::int16_t Letter(char upper) { return static_cast<std::int16_t>(upper); }
constexpr bool IsDigit(std::int16_t code) { return code >= 0x30 && code <= 0x39; }
constexpr bool IsLetter(std::int16_t code) { return code >= 0x41 && code <= 0x5A; }

inline constexpr std::int16_t F1 = 112;
inline constexpr std::int16_t F2 = 113;
inline constexpr std::int16_t F3 = 114;
inline constexpr std::int16_t F4 = 115;
inline constexpr std::int16_t F5 = 116;
inline constexpr std::int16_t F6 = 117;
inline constexpr std::int16_t F7 = 118;
inline constexpr std::int16_t F8 = 119;
inline constexpr std::int16_t F9 = 120;
inline constexpr std::int16_t F10 = 121;
inline constexpr std::int16_t F11 = 122;
inline constexpr std::int16_t F12 = 123;
}  // namespace vk

// The Shift argument of KeyDown and KeyUp: the modifiers held, as bits.
namespace keymod {
inline constexpr std::int16_t Shift = 1;
inline constexpr std::int16_t Ctrl = 2;
inline constexpr std::int16_t Alt = 4;
}  // namespace keymod

// Character codes (KeyAscii) that keys type: not key numbers, although
// Backspace, Tab and Enter type the code of their own key.
namespace keychar {
inline constexpr std::int16_t Backspace = 8;
inline constexpr std::int16_t Tab = 9;
inline constexpr std::int16_t Enter = 13;
inline constexpr std::int16_t Escape = 27;
}  // namespace keychar

}  // namespace kiv
