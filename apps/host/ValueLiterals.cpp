#include "apps/host/ValueLiterals.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <kivinput/binding/TypeLibrary.h>
#include <kivinput/platform/oleaut/CharConv.h>
#include <kivinput/platform/oleaut/CivilDate.h>
#include <kivinput/platform/oleaut/DateText.h>
#include <kivinput/platform/oleaut/NumberText.h>

namespace kiv::host {

std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Exactly `digits` decimal digits at `pos`, moving it past them.
bool ReadDigits(std::string_view s, std::size_t& pos, int& value, std::size_t digits) {
  value = 0;
  for (std::size_t i = 0; i < digits; ++i, ++pos) {
    if (pos >= s.size() || !IsDigit(s[pos])) return false;
    value = value * 10 + (s[pos] - '0');
  }
  return true;
}

// "hh:mm[:ss]" as seconds since midnight.
std::optional<int> ParseTime(std::string_view s) {
  std::size_t pos = 0;
  int h = 0, m = 0, sec = 0;
  if (!ReadDigits(s, pos, h, 2) || pos >= s.size() || s[pos++] != ':' || !ReadDigits(s, pos, m, 2)) return {};
  if (pos < s.size()) {
    if (s[pos++] != ':' || !ReadDigits(s, pos, sec, 2)) return {};
  }
  if (pos != s.size() || h > 23 || m > 59 || sec > 59) return {};
  return h * 3600 + m * 60 + sec;
}

// "yyyy-mm-dd", "yyyy-mm-dd hh:mm[:ss]" or "hh:mm[:ss]".
std::optional<double> ParseDate(std::string_view s) {
  if (s.size() >= 5 && s[2] == ':') {
    const auto t = ParseTime(s);
    if (!t) return {};
    return oleaut::JoinSerial(0, *t);
  }
  std::size_t pos = 0;
  int y = 0, m = 0, d = 0;
  if (!ReadDigits(s, pos, y, 4) || pos >= s.size() || s[pos++] != '-' || !ReadDigits(s, pos, m, 2) || pos >= s.size() ||
      s[pos++] != '-' || !ReadDigits(s, pos, d, 2)) {
    return {};
  }
  int seconds = 0;
  if (pos < s.size()) {
    if (s[pos] != ' ') return {};
    const auto t = ParseTime(s.substr(pos + 1));
    if (!t) return {};
    seconds = *t;
  }
  if (!oleaut::IsValidDay(y, m, d)) return {};
  return oleaut::JoinSerial(oleaut::DaysFromCivil(y, m, d), seconds);
}

std::optional<Variant> ParseHex(std::string_view s) {
  bool longSuffix = false;
  if (!s.empty() && s.back() == '&') {
    longSuffix = true;
    s.remove_suffix(1);
  }
  if (s.empty() || s.size() > 8) return {};
  std::uint32_t bits = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), bits, 16);
  if (ec != std::errc() || end != s.data() + s.size()) return {};
  if (!longSuffix && s.size() <= 4) {
    return Variant::Integer(static_cast<std::int16_t>(static_cast<std::uint16_t>(bits)));
  }
  return Variant::Long(static_cast<std::int32_t>(bits));
}

std::optional<Variant> ParseNumber(std::string_view s) {
  char suffix = 0;
  if (!s.empty() && (s.back() == '&' || s.back() == '%' || s.back() == '!' || s.back() == '#')) {
    suffix = s.back();
    s.remove_suffix(1);
  }
  if (s.empty()) return {};
  // Only what a literal may hold: sign, digits, one point, an exponent.
  std::size_t pos = 0;
  if (s[pos] == '-' || s[pos] == '+') ++pos;
  const std::size_t digitsStart = pos;
  while (pos < s.size() && IsDigit(s[pos])) ++pos;
  bool isInteger = true;
  if (pos < s.size() && s[pos] == '.') {
    isInteger = false;
    ++pos;
    while (pos < s.size() && IsDigit(s[pos])) ++pos;
  }
  if (pos == digitsStart || (pos == digitsStart + 1 && s[digitsStart] == '.')) return {};
  if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
    isInteger = false;
    ++pos;
    if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) ++pos;
    const std::size_t expStart = pos;
    while (pos < s.size() && IsDigit(s[pos])) ++pos;
    if (pos == expStart) return {};
  }
  if (pos != s.size()) return {};

  const char* first = s.data() + (s[0] == '+' ? 1 : 0);
  const char* last = s.data() + s.size();
  double d = 0;
  if (auto r = FromChars(first, last, d); r.ec != std::errc() || r.ptr != last) return {};

  if (isInteger && (suffix == 0 || suffix == '&' || suffix == '%')) {
    std::int64_t n = 0;
    if (auto r = std::from_chars(first, last, n); r.ec == std::errc() && r.ptr == last) {
      const bool fits16 = n >= INT16_MIN && n <= INT16_MAX;
      const bool fits32 = n >= INT32_MIN && n <= INT32_MAX;
      if (suffix == '%') {
        if (!fits16) return {};
        return Variant::Integer(static_cast<std::int16_t>(n));
      }
      if (suffix == '&') {
        if (!fits32) return {};
        return Variant::Long(static_cast<std::int32_t>(n));
      }
      if (fits16) return Variant::Integer(static_cast<std::int16_t>(n));
      if (fits32) return Variant::Long(static_cast<std::int32_t>(n));
      return Variant::Double(d);
    }
    if (suffix != 0) return {};
    return Variant::Double(d);
  }
  if (suffix == '&' || suffix == '%') return {};
  if (suffix == '!') {
    if (std::isinf(static_cast<float>(d)) && !std::isinf(d)) return {};
    return Variant::Single(static_cast<float>(d));
  }
  return Variant::Double(d);
}

std::optional<Variant> ParseEnumMember(std::string_view word) {
  for (const auto& e : typelib::Enumerations()) {
    for (const auto& m : e.members) {
      if (typelib::NamesEqual(word, m.name)) return Variant::Long(m.value);
    }
  }
  return {};
}

std::string Shortest(double value) {
  char buf[64];
  auto r = ToChars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// "yyyy-mm-dd", with " hh:mm:ss" when the date has a time of day.
std::string FormatDate(double serial) {
  oleaut::CheckSerial(serial);
  const oleaut::DateParts parts = oleaut::SplitSerial(serial);
  const oleaut::CivilDay day = oleaut::CivilFromDays(parts.days);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", day.year, day.month, day.day);
  std::string out = buf;
  if (parts.secondsOfDay != 0) {
    out += ' ';
    out += ToUtf8(oleaut::FormatTimeOfDay(parts.secondsOfDay));
  }
  return out;
}

std::string FormatObject(const ObjectRef& obj) {
  if (obj == nullptr) return "Nothing";
  if (auto font = std::dynamic_pointer_cast<Font>(obj)) {
    std::string out = "Font " + Quote(ToUtf8(font->Name())) + " " + Shortest(font->Size());
    if (font->Bold()) out += " bold";
    if (font->Italic()) out += " italic";
    return out;
  }
  return "Object " + ToUtf8(obj->ClassName());
}

}  // namespace

std::string Quote(std::string_view utf8) {
  std::string out = "\"";
  AppendEscapedControls(out, utf8, "\"", "\"", true);
  out += '"';
  return out;
}

std::optional<Variant> ParseLiteral(std::string_view token, bool quoted) {
  if (quoted) {
    if (!IsValidUtf8(token)) return {};
    return Variant::String(FromUtf8(token));
  }
  if (token.empty()) return {};
  const std::string word = AsciiLower(token);
  if (word == "true") return Variant::Boolean(true);
  if (word == "false") return Variant::Boolean(false);
  if (word == "empty") return Variant();
  if (word == "null") return Variant::Null();
  if (word == "nothing") return Variant::Object(nullptr);
  if (token.size() >= 2 && token.front() == '#' && token.back() == '#') {
    auto d = ParseDate(token.substr(1, token.size() - 2));
    if (!d) return {};
    return Variant::Date(*d);
  }
  if (word.rfind("&h", 0) == 0) return ParseHex(token.substr(2));
  if (IsDigit(token[0]) || token[0] == '-' || token[0] == '+' || token[0] == '.') return ParseNumber(token);
  return ParseEnumMember(token);
}

std::string FormatArgument(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::Integer: return std::to_string(v.AsInteger());
    case VarType::Long: return std::to_string(v.AsLong());
    // As the platform writes numbers as text (7 and 15 significant digits,
    // 1000000 and 1E+15), with "." whatever the locale.
    case VarType::Single: return ToUtf8(oleaut::FormatNumber(v.AsSingle(), 7, u'.'));
    case VarType::Double: return ToUtf8(oleaut::FormatNumber(v.AsDouble(), 15, u'.'));
    case VarType::Date: {
      std::string out = "#";  // appended: g++ 12 warns falsely on "#" + text at -O3
      out += FormatDate(v.AsDate());
      out += '#';
      return out;
    }
    case VarType::String: return Quote(ToUtf8(v.AsString()));
    case VarType::Boolean: return v.AsBoolean() ? "True" : "False";
    case VarType::Object: return FormatObject(v.AsObject());
  }
  return "?";
}

std::string FormatValue(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::Object: return FormatObject(v.AsObject());
    case VarType::Date: {
      std::string out = "Date ";
      out += FormatDate(v.AsDate());
      return out;
    }
    default: break;
  }
  return std::string(VarTypeName(v.type())) + " " + FormatArgument(v);
}

}  // namespace kiv::host
