#include <kivinput/records/Decimal.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace kiv::records {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The decimal of `text` with no leading zero and no exponent; its fraction
// with no trailing zero, or with `scale` digits when `keepScale`: the digits
// written after the separator less the exponent (none below zero).
std::optional<std::string> Decimal(std::string_view text, char separator, bool keepScale) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string digits;  // every digit of the mantissa, in order
  std::size_t integerDigits = 0;
  while (i < text.size() && IsDigit(text[i])) digits += text[i++];
  integerDigits = digits.size();
  if (i < text.size() && text[i] == separator) {
    ++i;
    while (i < text.size() && IsDigit(text[i])) digits += text[i++];
  }
  if (digits.empty()) return std::nullopt;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) exponent = exponent * 10 + (text[i++] - '0');
    if (i == start || i - start > 4) return std::nullopt;
    if (negativeExponent) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;

  // The point stands `point` digits from the start of `digits`.
  long point = static_cast<long>(integerDigits) + exponent;
  const long scale = keepScale ? std::max(0L, static_cast<long>(digits.size()) - point) : 0;
  std::size_t first = 0;
  while (first < digits.size() && digits[first] == '0') ++first;
  if (first == digits.size()) return scale > 0 ? "0." + std::string(static_cast<std::size_t>(scale), '0') : "0";
  std::size_t last = digits.size();
  while (digits[last - 1] == '0') --last;
  point -= static_cast<long>(first);
  std::string significant = digits.substr(first, last - first);
  // The zeros of the scale that the significant digits do not reach.
  const long fraction = std::max(0L, static_cast<long>(significant.size()) - point);
  if (scale > fraction) significant.append(static_cast<std::size_t>(scale - fraction), '0');
  const long count = static_cast<long>(significant.size());

  std::string out = negative ? "-" : "";
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += significant;
  } else if (point >= count) {
    out += significant;
    out.append(static_cast<std::size_t>(point - count), '0');
  } else {
    out += significant.substr(0, static_cast<std::size_t>(point));
    out += '.';
    out += significant.substr(static_cast<std::size_t>(point));
  }
  return out;
}

}  // namespace

std::optional<std::string> CanonicalDecimal(std::string_view text, char separator) {
  return Decimal(text, separator, false);
}

std::optional<std::string> WrittenDecimal(std::string_view text, char separator) {
  return Decimal(text, separator, true);
}

std::optional<std::string> DecimalOf(const Variant& value) {
  char buffer[64];
  switch (value.type()) {
    case VarType::Integer: return std::to_string(value.AsInteger());
    case VarType::Long: return std::to_string(value.AsLong());
    case VarType::Single:
    case VarType::Double: {
      const double d = value.type() == VarType::Single ? value.AsSingle() : value.AsDouble();
      if (!std::isfinite(d)) return std::nullopt;
      // The shortest text that reads back as the same binary number, of
      // the value's own precision.
      const std::to_chars_result r = value.type() == VarType::Single
                                         ? std::to_chars(buffer, buffer + sizeof buffer, value.AsSingle())
                                         : std::to_chars(buffer, buffer + sizeof buffer, d);
      if (r.ec != std::errc()) return std::nullopt;
      return CanonicalDecimal(std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer)));
    }
    case VarType::String: {
      const Text& s = value.AsString();
      std::string ascii;
      ascii.reserve(s.size());
      for (char16_t c : s) {
        if (c > 0x7F) return std::nullopt;
        ascii += static_cast<char>(c);
      }
      return WrittenDecimal(ascii);
    }
    default: return std::nullopt;
  }
}

std::optional<double> DecimalToDouble(std::string_view canonical) {
  if (CanonicalDecimal(canonical) != canonical) return std::nullopt;
  double d = 0.0;
  const std::from_chars_result r = std::from_chars(canonical.data(), canonical.data() + canonical.size(), d);
  if (r.ec != std::errc() || r.ptr != canonical.data() + canonical.size()) return std::nullopt;
  return d;
}

}  // namespace kiv::records
