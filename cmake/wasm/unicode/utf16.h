#pragma once
// The browser build has no ICU: the UTF-16 macros the core uses, written
// from the Unicode definitions (a lead surrogate D800-DBFF, a trail DC00-DFFF,
// a pair giving U+10000-U+10FFFF). Only on the include path of the wasm
// preset; the native build uses ICU's own.

#include <cstdint>

using UChar32 = std::int32_t;

namespace kiv::wasm_utf {

constexpr bool IsSurrogate(std::uint32_t c) { return (c & 0xFFFFF800u) == 0xD800u; }
constexpr bool IsLead(std::uint32_t c) { return (c & 0xFFFFFC00u) == 0xD800u; }
constexpr bool IsTrail(std::uint32_t c) { return (c & 0xFFFFFC00u) == 0xDC00u; }

// The code point at s[i], i moved past it; a lone surrogate is given as itself.
template <class Unit, class Index, class Length>
UChar32 Next16(const Unit* s, Index& i, Length length) {
  const auto c = static_cast<std::uint32_t>(static_cast<char16_t>(s[i++]));
  if (IsLead(c) && static_cast<Length>(i) < length && IsTrail(static_cast<char16_t>(s[i]))) {
    const auto t = static_cast<std::uint32_t>(static_cast<char16_t>(s[i++]));
    return static_cast<UChar32>(0x10000u + ((c - 0xD800u) << 10) + (t - 0xDC00u));
  }
  return static_cast<UChar32>(c);
}

template <class Unit, class Index>
void Append16(Unit* s, Index& i, UChar32 c) {
  const auto u = static_cast<std::uint32_t>(c);
  if (u < 0x10000u) {
    s[i++] = static_cast<Unit>(u);
  } else {
    s[i++] = static_cast<Unit>(0xD800u + ((u - 0x10000u) >> 10));
    s[i++] = static_cast<Unit>(0xDC00u + ((u - 0x10000u) & 0x3FFu));
  }
}

}  // namespace kiv::wasm_utf

#define U_IS_SURROGATE(c) (::kiv::wasm_utf::IsSurrogate(static_cast<std::uint32_t>(c)))
#define U16_IS_SURROGATE(c) U_IS_SURROGATE(c)
#define U16_IS_LEAD(c) (::kiv::wasm_utf::IsLead(static_cast<std::uint32_t>(c)))
#define U16_IS_TRAIL(c) (::kiv::wasm_utf::IsTrail(static_cast<std::uint32_t>(c)))
#define U16_LEAD(c) (static_cast<char16_t>(0xD7C0u + (static_cast<std::uint32_t>(c) >> 10)))
#define U16_TRAIL(c) (static_cast<char16_t>(0xDC00u + (static_cast<std::uint32_t>(c) & 0x3FFu)))
#define U16_NEXT(s, i, length, c) ((c) = ::kiv::wasm_utf::Next16((s), (i), (length)))
#define U16_APPEND_UNSAFE(s, i, c) (::kiv::wasm_utf::Append16((s), (i), (c)))
