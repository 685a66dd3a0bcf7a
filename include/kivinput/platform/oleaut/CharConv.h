#pragma once
// Floating-point to_chars and from_chars, and bit_cast: the standard
// library's where it has them, our own where it lacks them (the libc++ of the
// WebAssembly build). Both give the same texts, which transcripts hold.

#include <charconv>
#include <cstring>
#include <type_traits>
#include <version>

#include <kivinput/platform/oleaut/Export.h>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define KIVINPUT_STD_FLOAT_CHARCONV 1
#else
#define KIVINPUT_STD_FLOAT_CHARCONV 0
#endif
#if defined(__cpp_lib_bit_cast) && __cpp_lib_bit_cast >= 201806L
#include <bit>
#endif

namespace kiv {

// Our own, built everywhere (natively its tests compare it with the
// library's), on the C library's exactly rounded printf and strtod.
namespace charconv {
// The shortest text that reads back as `value`, in positional or exponent
// form, whichever is shorter (positional on a tie).
KIVINPUT_OLEAUT_EXPORT std::to_chars_result ToChars(char* first, char* last, double value);
// The shortest digits in the given form: fixed or scientific.
KIVINPUT_OLEAUT_EXPORT std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format);
// Exactly rounded to `precision` as printf's %f, %e and %g do (fixed, scientific, general).
KIVINPUT_OLEAUT_EXPORT std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                                                    int precision);
// A decimal number, "inf", "infinity" or "nan" (any case), with an optional
// "-"; a value beyond the range of a double, or one that rounds to zero from
// non-zero digits, is result_out_of_range and leaves `value` as it was.
KIVINPUT_OLEAUT_EXPORT std::from_chars_result FromChars(const char* first, const char* last, double& value);
}  // namespace charconv

#if KIVINPUT_STD_FLOAT_CHARCONV
inline std::to_chars_result ToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format) {
  return std::to_chars(first, last, value, format);
}
inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
  return std::to_chars(first, last, value, format, precision);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
#else
using charconv::FromChars;
using charconv::ToChars;
#endif

template <class To, class From>
To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast) && __cpp_lib_bit_cast >= 201806L
  return std::bit_cast<To>(from);
#else
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
#endif
}

}  // namespace kiv
