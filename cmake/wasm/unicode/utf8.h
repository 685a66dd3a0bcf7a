#pragma once
// The browser build has no ICU: the UTF-8 macros the core uses, written from
// the Unicode definition of well-formed UTF-8 (no overlong forms, no
// surrogates, nothing beyond U+10FFFF). Only on the include path of the wasm
// preset; the native build uses ICU's own.

#include <cstdint>

#include "unicode/utf16.h"

namespace kiv::wasm_utf {

// The code point at s[i], i moved past it; a negative value for an ill-formed
// sequence, i then moved past its first byte and the trail bytes that fitted.
template <class Byte, class Index, class Length>
UChar32 Next8(const Byte* s, Index& i, Length length) {
  const auto b = static_cast<std::uint8_t>(s[i++]);
  if (b < 0x80) return b;
  int trail = 0;
  std::uint32_t c = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    trail = 1;
    c = b & 0x1Fu;
  } else if (b >= 0xE0 && b <= 0xEF) {
    trail = 2;
    c = b & 0x0Fu;
  } else if (b >= 0xF0 && b <= 0xF4) {
    trail = 3;
    c = b & 0x07u;
  } else {
    return -1;
  }
  for (int k = 0; k < trail; ++k) {
    if (!(static_cast<Length>(i) < length)) return -1;
    const auto t = static_cast<std::uint8_t>(s[i]);
    std::uint8_t low = 0x80, high = 0xBF;
    if (k == 0) {  // the second byte also rules out overlong forms, surrogates and beyond U+10FFFF
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    }
    if (t < low || t > high) return -1;
    c = (c << 6) | (t & 0x3Fu);
    ++i;
  }
  return static_cast<UChar32>(c);
}

template <class Byte, class Index>
void Append8(Byte* s, Index& i, UChar32 c) {
  const auto u = static_cast<std::uint32_t>(c);
  if (u < 0x80u) {
    s[i++] = static_cast<Byte>(u);
  } else if (u < 0x800u) {
    s[i++] = static_cast<Byte>(0xC0u | (u >> 6));
    s[i++] = static_cast<Byte>(0x80u | (u & 0x3Fu));
  } else if (u < 0x10000u) {
    s[i++] = static_cast<Byte>(0xE0u | (u >> 12));
    s[i++] = static_cast<Byte>(0x80u | ((u >> 6) & 0x3Fu));
    s[i++] = static_cast<Byte>(0x80u | (u & 0x3Fu));
  } else {
    s[i++] = static_cast<Byte>(0xF0u | (u >> 18));
    s[i++] = static_cast<Byte>(0x80u | ((u >> 12) & 0x3Fu));
    s[i++] = static_cast<Byte>(0x80u | ((u >> 6) & 0x3Fu));
    s[i++] = static_cast<Byte>(0x80u | (u & 0x3Fu));
  }
}

constexpr int Length8(UChar32 c) {
  const auto u = static_cast<std::uint32_t>(c);
  return u < 0x80u ? 1 : u < 0x800u ? 2 : u < 0x10000u ? 3 : u <= 0x10FFFFu ? 4 : 0;
}

}  // namespace kiv::wasm_utf

#define U8_NEXT(s, i, length, c) ((c) = ::kiv::wasm_utf::Next8((s), (i), (length)))
#define U8_APPEND_UNSAFE(s, i, c) (::kiv::wasm_utf::Append8((s), (i), (c)))
#define U8_LENGTH(c) (::kiv::wasm_utf::Length8(c))
// A trail byte of a sequence (10xxxxxx).
#define U8_IS_TRAIL(c) ((static_cast<std::uint8_t>(c) & 0xC0u) == 0x80u)
