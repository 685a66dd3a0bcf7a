#include <kivinput/platform/oleaut/CharConv.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace kiv::charconv {

namespace {

// A positive finite value as digits d1 d2 ... dn (no trailing zeros) times
// 10^(exponent - n + 1): d1.d2...dn e exponent.
struct Digits {
  std::string digits;
  int exponent = 0;
};

std::string Printf(const char* format, int precision, double value) {
  const int size = std::snprintf(nullptr, 0, format, precision, value);
  std::string out(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, precision, value);
  out.resize(static_cast<std::size_t>(size));
  return out;
}

// "d.ddde+XX" as printf writes it, taken apart.
Digits Parse(const std::string& scientific) {
  Digits d;
  const std::size_t e = scientific.find('e');
  for (std::size_t i = 0; i < e; ++i) {
    if (scientific[i] != '.') d.digits += scientific[i];
  }
  d.exponent = std::atoi(scientific.c_str() + e + 1);
  return d;
}

double Value(const Digits& d) {
  const std::string text = d.digits + "e" + std::to_string(d.exponent - static_cast<int>(d.digits.size()) + 1);
  return std::strtod(text.c_str(), nullptr);
}

// The digits one unit in the last place up or down, with as many digits (or
// one more, "99" up giving "100", which then has a shorter form).
Digits Step(Digits d, bool up) {
  std::string& s = d.digits;
  std::size_t i = s.size();
  if (up) {
    while (i > 0 && s[i - 1] == '9') s[--i] = '0';
    if (i == 0) {
      s.insert(s.begin(), '1');
      ++d.exponent;
    } else {
      ++s[i - 1];
    }
  } else {
    while (i > 0 && s[i - 1] == '0') s[--i] = '9';
    if (i > 0) --s[i - 1];
    if (s.size() > 1 && s[0] == '0') {
      s.erase(s.begin());
      --d.exponent;
    }
  }
  return d;
}

void TrimZeros(Digits& d) {
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
}

// The fewest digits that read back as the value and, of those, the nearest
// to it. For each count, printf gives the nearest decimal of that many
// digits; when it does not read back, its neighbour on the value's other side
// may (the interval of values that read back is not centred at a power of
// two).
Digits Shortest(double value) {
  for (int precision = 0; precision < 17; ++precision) {
    Digits nearest = Parse(Printf("%.*e", precision, value));
    if (Value(nearest) == value) {
      TrimZeros(nearest);
      return nearest;
    }
    Digits other = Step(nearest, Value(nearest) < value);
    if (Value(other) == value) {
      TrimZeros(other);
      return other;
    }
  }
  Digits all = Parse(Printf("%.*e", 16, value));
  TrimZeros(all);
  return all;
}

std::string ScientificText(const Digits& d) {
  std::string out(1, d.digits[0]);
  if (d.digits.size() > 1) out.append(".").append(d.digits, 1, std::string::npos);
  const int e = d.exponent;
  out += e < 0 ? "e-" : "e+";
  const int magnitude = e < 0 ? -e : e;
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
  return out;
}

std::string FixedText(double value, const Digits& d) {
  const int n = static_cast<int>(d.digits.size());
  // A whole number is written out exactly, as printf's %.0f does: beyond 2^53
  // its digits are more than the shortest ones.
  if (d.exponent >= n - 1) return Printf("%.*f", 0, value);
  if (d.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  const auto whole = static_cast<std::size_t>(d.exponent + 1);
  return d.digits.substr(0, whole) + "." + d.digits.substr(whole);
}

std::to_chars_result Put(char* first, char* last, const std::string& text) {
  if (last - first < static_cast<std::ptrdiff_t>(text.size())) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

// Infinity and NaN as the standard library writes them; empty for a finite value.
std::string NonFinite(double value) {
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  return std::string();
}

enum class Form { Plain, Fixed, Scientific };

std::to_chars_result Shortest(char* first, char* last, double value, Form form) {
  if (const std::string special = NonFinite(value); !special.empty()) return Put(first, last, special);
  const std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0.0) return Put(first, last, sign + (form == Form::Scientific ? "0e+00" : "0"));
  const double magnitude = std::fabs(value);
  const Digits d = Shortest(magnitude);
  std::string text;
  if (form == Form::Fixed) {
    text = FixedText(magnitude, d);
  } else if (form == Form::Scientific) {
    text = ScientificText(d);
  } else {
    std::string fixed = FixedText(magnitude, d);
    std::string scientific = ScientificText(d);
    text = fixed.size() <= scientific.size() ? std::move(fixed) : std::move(scientific);
  }
  return Put(first, last, sign + text);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether [p, last) starts with `word` in any case.
bool StartsWithWord(const char* p, const char* last, const char* word) {
  const std::size_t n = std::strlen(word);
  if (static_cast<std::size_t>(last - p) < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char c = p[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value) {
  return Shortest(first, last, value, Form::Plain);
}

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format) {
  return Shortest(first, last, value, format == std::chars_format::scientific ? Form::Scientific : Form::Fixed);
}

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
  if (const std::string special = NonFinite(value); !special.empty()) return Put(first, last, special);
  if (precision < 0) precision = 6;
  const char* spec = format == std::chars_format::fixed        ? "%.*f"
                     : format == std::chars_format::scientific ? "%.*e"
                                                               : "%.*g";
  return Put(first, last, Printf(spec, precision, value));
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  if (StartsWithWord(p, last, "inf")) {
    const char* end = p + (StartsWithWord(p, last, "infinity") ? 8 : 3);
    value = negative ? -HUGE_VAL : HUGE_VAL;
    return {end, std::errc()};
  }
  if (StartsWithWord(p, last, "nan")) {
    const char* end = p + 3;
    if (end != last && *end == '(') {  // nan(chars)
      const char* q = end + 1;
      while (q != last && (IsDigit(*q) || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || *q == '_')) ++q;
      if (q != last && *q == ')') end = q + 1;
    }
    value = negative ? -std::nan("") : std::nan("");
    return {end, std::errc()};
  }
  const char* digitsStart = p;
  bool nonZero = false;
  std::size_t digits = 0;
  for (; p != last && IsDigit(*p); ++p, ++digits) nonZero = nonZero || *p != '0';
  if (p != last && *p == '.') {
    ++p;
    for (; p != last && IsDigit(*p); ++p, ++digits) nonZero = nonZero || *p != '0';
  }
  if (digits == 0) return {first, std::errc::invalid_argument};
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q)) ++q;
      p = q;
    }
  }
  const std::string text(negative ? digitsStart - 1 : digitsStart, p);
  errno = 0;
  const double read = std::strtod(text.c_str(), nullptr);
  if (std::isinf(read) || (read == 0.0 && nonZero)) return {p, std::errc::result_out_of_range};
  value = read;
  return {p, std::errc()};
}

}  // namespace kiv::charconv
