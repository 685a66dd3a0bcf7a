#include <kivinput/values/NumberText.h>

#include <charconv>
#include <cmath>
#include <optional>

#include <kivinput/platform/oleaut/CharConv.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/platform/oleaut/NumberText.h>

namespace kiv::values {

namespace {

// The number a numeric text reads as under the settings, from one reading
// (IsNumeric's, which ToDouble would repeat); nothing for a text that is no
// number. Only for a String.
std::optional<double> TextNumber(const Variant& v, const RegionalSettings& rs) {
  const oleaut::NumberReading r = oleaut::ReadLocaleNumber(v.AsString(), rs);
  if (r.status != oleaut::NumberStatus::Ok) return std::nullopt;
  return r.value;
}

}  // namespace

Variant ToNumber(const Variant& v, eTypeInput type, const RegionalSettings& rs) {
  if (v.IsEmptyText()) return Variant(Text());  // Empty and Null too; never a number
  if (type == ccReal && v.IsString()) {
    const std::optional<double> x = TextNumber(v, rs);
    return x ? Variant::Double(*x) : Variant(Text());
  }
  if (!oleaut::IsNumeric(v, rs)) return Variant(Text());
  switch (type) {
    case ccInteger: return Variant::Integer(oleaut::ToInteger(v, rs));
    case ccReal: return Variant::Double(oleaut::ToDouble(v, rs));
    default: return Variant::Double(oleaut::Val(oleaut::ToText(v, rs)));
  }
}

namespace {

constexpr double kIntegerMin = -32768.0;
constexpr double kIntegerMax = 32767.0;

// The value rounded as the Integer conversion rounds (halves to the even
// neighbour), or nothing for no number. Computed from floor, so that the
// floating-point rounding mode in force cannot move a value across a range
// end where the conversion would not.
std::optional<double> RoundedValue(const Variant& v, const RegionalSettings& rs) {
  if (v.IsEmptyText()) return std::nullopt;
  std::optional<double> read;
  if (v.IsString()) {
    read = TextNumber(v, rs);
  } else if (oleaut::IsNumeric(v, rs)) {
    read = oleaut::ToDouble(v, rs);
  }
  if (!read) return std::nullopt;
  const double x = *read;
  const double below = std::floor(x);
  const double diff = x - below;
  if (diff != 0.5) return diff < 0.5 ? below : below + 1.0;
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

// The Integer of a value whose rounding `r` lies in the Integer range: the
// conversion rounds the same way, so `r` is its result (a NaN, which no range
// holds, goes to the conversion and fails there).
Variant InRangeInteger(const Variant& v, double r, const RegionalSettings& rs) {
  if (!std::isnan(r)) return Variant::Integer(static_cast<std::int16_t>(r));
  return Variant::Integer(oleaut::ToInteger(v, rs));
}

}  // namespace

Variant ToClampedInteger(const Variant& v, const RegionalSettings& rs) {
  const std::optional<double> r = RoundedValue(v, rs);
  if (!r) return Variant(Text());
  if (*r > kIntegerMax) return Variant::Integer(32767);
  if (*r < kIntegerMin) return Variant::Integer(-32768);
  return InRangeInteger(v, *r, rs);
}

Variant ToWideInteger(const Variant& v, const RegionalSettings& rs) {
  const std::optional<double> r = RoundedValue(v, rs);
  if (!r) return Variant(Text());
  if (*r > kIntegerMax || *r < kIntegerMin) return Variant::Double(*r);
  return InRangeInteger(v, *r, rs);
}

Text PlainIntegerText(const Variant& n, const RegionalSettings& rs) {
  if (n.IsEmptyText()) return Text();
  if (n.type() != VarType::Double) return oleaut::ToText(n, rs);
  char buf[400];
  const auto r = kiv::ToChars(buf, buf + sizeof buf, n.AsDouble(), std::chars_format::fixed, 0);
  return Text(buf, r.ptr);
}

// The separator the number-to-text conversion writes (10/3 comes out as
// "3,333333" under a decimal comma), taken from the settings themselves.
Text DecimalSeparator(const RegionalSettings& rs) { return Text(1, rs.decimalSeparator); }

Text NormalizeDecimal(TextView text, const RegionalSettings& rs) {
  const Text sep = DecimalSeparator(rs);
  return ReplaceAll(ReplaceAll(text, u".", sep), u",", sep);
}

Text ReplaceAll(TextView text, TextView search, TextView replacement) {
  if (search.empty()) Raise(ErrorCode::InvalidProcedureCall, "ReplaceAll: the search text is empty");
  if (replacement.size() > 1 && replacement.find(search, 1) != TextView::npos) {
    Raise(ErrorCode::InvalidProcedureCall, "ReplaceAll: the replacement holds the search text after its first character");
  }
  // Positions are 1-based, as the runtime counts them; size_t holds any length.
  Text result(text);
  for (std::size_t pos = InStr(result, search, 1); pos > 0; pos = InStr(result, search, pos + 1)) {
    result.replace(pos - 1, search.size(), replacement);
  }
  return result;
}

Variant MaxOf(const Variant& a, const Variant& b) {
  return Compare(a, b) == std::partial_ordering::greater ? a : b;
}

}  // namespace kiv::values
