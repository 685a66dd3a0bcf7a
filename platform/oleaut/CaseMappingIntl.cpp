// Case conversion and letter tests in the browser build, from JavaScript's
// String methods and Unicode property escapes (the browser's or Node's ICU
// data) in place of ICU's C++ API.

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <mutex>

#include <kivinput/platform/oleaut/Conversions.h>

namespace {

// The one-character upper (upper != 0) or lower case form of `c` under the
// locale `tag`, or `c` when the form is longer than one character; an empty
// or unusable tag gives the rules of no particular language.
// NOLINTNEXTLINE
EM_JS(int, kiv_intl_map_case, (int c, const char* tagIn, int upper), {
  const s = String.fromCharCode(c);
  const tag = UTF8ToString(tagIn).replace(/_/g, "-");
  let mapped;
  try {
    mapped = tag === "" ? (upper ? s.toUpperCase() : s.toLowerCase())
                        : (upper ? s.toLocaleUpperCase(tag) : s.toLocaleLowerCase(tag));
  } catch (e) {
    mapped = upper ? s.toUpperCase() : s.toLowerCase();
  }
  return mapped.length === 1 ? mapped.charCodeAt(0) : c;
});

// One bit per UTF-16 code unit: whether it is a letter (general category L).
// NOLINTNEXTLINE
EM_JS(void, kiv_intl_letters, (std::uint8_t* bits), {
  const letter = new RegExp(String.fromCharCode(92) + "p{L}", "u");
  for (let c = 0; c < 0x10000; ++c) {
    if (letter.test(String.fromCharCode(c))) HEAPU8[bits + (c >> 3)] |= 1 << (c & 7);
  }
});

enum class Case { Upper, Lower };

char16_t MapCase(char16_t c, const kiv::RegionalSettings& rs, Case which) {
  if (c >= 0xD800 && c <= 0xDFFF) return c;  // half of a pair has no case of its own
  return static_cast<char16_t>(kiv_intl_map_case(c, rs.localeName.c_str(), which == Case::Upper ? 1 : 0));
}

}  // namespace

namespace kiv::oleaut {

char16_t ToUpper(char16_t c, const RegionalSettings& rs) { return MapCase(c, rs, Case::Upper); }
char16_t ToLower(char16_t c, const RegionalSettings& rs) { return MapCase(c, rs, Case::Lower); }

bool IsLetter(char16_t c) {
  static std::array<std::uint8_t, 0x10000 / 8> bits{};
  static std::once_flag filled;
  std::call_once(filled, [] { kiv_intl_letters(bits.data()); });
  return (bits[c >> 3] >> (c & 7) & 1) != 0;
}

}  // namespace kiv::oleaut
