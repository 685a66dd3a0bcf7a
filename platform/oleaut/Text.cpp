#include <kivinput/platform/oleaut/Text.h>

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include <kivinput/platform/oleaut/Errors.h>

namespace kiv {

// The code points are read and written with ICU's UTF macros, which follow
// the Unicode definition of well-formed UTF-8 and UTF-16 (no overlong forms,
// no surrogates written out, nothing beyond U+10FFFF).

std::string ToUtf8(TextView text) {
  const char16_t* s = text.data();
  const std::size_t n = text.size();
  // Measured first, so that the result is allocated once and exactly.
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < n;) {
    UChar32 c = 0;
    U16_NEXT(s, i, n, c);
    bytes += U_IS_SURROGATE(c) ? 3 : static_cast<std::size_t>(U8_LENGTH(c));
  }
  std::string out(bytes, '\0');
  std::size_t j = 0;
  for (std::size_t i = 0; i < n;) {
    UChar32 c = 0;
    U16_NEXT(s, i, n, c);
    if (U_IS_SURROGATE(c)) c = 0xFFFD;  // a lone surrogate cannot be written as UTF-8
    U8_APPEND_UNSAFE(out.data(), j, c);
  }
  return out;
}

namespace {

// The byte position of the first ill-formed sequence, or npos.
std::size_t FirstInvalidByte(std::string_view utf8) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const std::size_t n = utf8.size();
  for (std::size_t i = 0; i < n;) {
    const std::size_t at = i;
    UChar32 c = 0;
    U8_NEXT(s, i, n, c);
    if (c < 0) return at;
  }
  return std::string_view::npos;
}

}  // namespace

bool IsValidUtf8(std::string_view utf8) { return FirstInvalidByte(utf8) == std::string_view::npos; }

Text FromUtf8(std::string_view utf8) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const std::size_t n = utf8.size();
  // No sequence gives more UTF-16 units than it has bytes.
  Text out(n, u'\0');
  std::size_t j = 0;
  for (std::size_t i = 0; i < n;) {
    const std::size_t at = i;
    UChar32 c = 0;
    U8_NEXT(s, i, n, c);
    if (c < 0) {
      Raise(ErrorCode::InvalidProcedureCall,
            "Invalid procedure call or argument: invalid UTF-8 at byte " + std::to_string(at));
    }
    U16_APPEND_UNSAFE(out.data(), j, c);
  }
  out.resize(j);
  return out;
}

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsControl(UChar32 cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

}  // namespace

void AppendEscapedControls(std::string& out, std::string_view text, std::string_view open, std::string_view close,
                           bool doubleQuotes) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const std::size_t at = i;
    UChar32 cp = 0;
    U8_NEXT(s, i, n, cp);
    if (cp < 0) {  // a byte that begins no well-formed sequence: U+FFFD for it alone
      out += kReplacement;
      i = at + 1;
      continue;
    }
    if (IsControl(cp)) {
      char code[16];
      std::snprintf(code, sizeof code, "{U+%04X}", static_cast<unsigned>(cp));
      out.append(open).append(code).append(close);
    } else {
      out.append(text.substr(at, i - at));
      if (doubleQuotes && cp == '"') out += '"';
    }
  }
}

std::string EscapeControls(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  AppendEscapedControls(out, utf8, {}, {}, false);
  return out;
}

Text EscapeControls(TextView text) { return FromUtf8(EscapeControls(std::string_view(ToUtf8(text)))); }

std::string Excerpt(std::string_view utf8, std::size_t max, std::size_t length) {
  if (length == std::string_view::npos) length = utf8.size();
  if (utf8.size() <= max && length <= utf8.size()) return std::string(utf8);
  max = std::min(max, utf8.size());
  std::size_t end = max;
  while (end > 0 && U8_IS_TRAIL(static_cast<std::uint8_t>(utf8[end]))) --end;
  std::string out(utf8.substr(0, end));
  out += "... (";
  out += std::to_string(length);
  out += " bytes)";
  return out;
}

std::size_t InStr(TextView text, TextView what, std::size_t start) {
  if (start == 0) start = 1;
  if (start > text.size() + 1) return 0;
  const auto found = text.find(what, start - 1);
  return found == TextView::npos ? 0 : found + 1;
}

Text Trim(TextView text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && text[b] == u' ') ++b;
  while (e > b && text[e - 1] == u' ') --e;
  return Text(text.substr(b, e - b));
}

bool EqualsIgnoringAsciiCase(TextView a, TextView b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAsciiCase(a[i]) != FoldAsciiCase(b[i])) return false;
  }
  return true;
}

}  // namespace kiv
