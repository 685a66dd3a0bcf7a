/*
 * Converts a Variant to numbers, Booleans, texts and dates under the given regional settings, and
 * raises an error where no conversion applies. Numeric targets go through NumberOf, which reads
 * strings with ReadLocaleNumber; Integer and Long then use ToWhole to round and check the range.
 * ToBoolean and ToDate handle their special kinds first and leave the rest to NumberOf, while
 * ToText has a case for each kind it can write.
 */
#include <kivinput/platform/oleaut/Conversions.h>

#include <cmath>
#include <limits>

#include <kivinput/platform/oleaut/CivilDate.h>
#include <kivinput/platform/oleaut/DateText.h>
#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/platform/oleaut/NumberText.h>

namespace kiv::oleaut {

namespace {

[[noreturn]] void Mismatch(const Variant& v, const char* target) {
  Raise(ErrorCode::TypeMismatch, "Type mismatch: " + Describe(v) + " cannot be converted to " + target);
}

[[noreturn]] void NullUse(const char* target) {
  Raise(ErrorCode::InvalidUseOfNull, std::string("Invalid use of Null: Null cannot be converted to ") + target);
}

[[noreturn]] void TooLarge(double value, const char* target) {
  Raise(ErrorCode::Overflow, "Overflow: " + ToUtf8(FormatNumber(value, 15, u'.')) + " does not fit in " + target);
}

// The value of any kind that converts to a number, as a double.
double NumberOf(const Variant& v, const RegionalSettings& rs, const char* target) {
  switch (v.type()) {
    case VarType::Null: NullUse(target);
    case VarType::Object: Mismatch(v, target);
    case VarType::String: {
      const NumberReading r = ReadLocaleNumber(v.AsString(), rs);
      // A number too large to hold is told apart from a text that is no number: the first is
      // Overflow, the second TypeMismatch.
      if (r.status == NumberStatus::OutOfRange) {
        Raise(ErrorCode::Overflow, "Overflow: \"" + ToUtf8(v.AsString()) + "\" does not fit in " + target);
      }
      if (r.status != NumberStatus::Ok) Mismatch(v, target);
      return r.value;
    }
    default: return v.NumericValue();
  }
}

// Rounds to the nearest integer, a half to the even neighbour. Computed from
// floor so that it does not depend on the floating-point rounding mode.
double RoundHalfEven(double x) {
  const double below = std::floor(x);
  const double diff = x - below;
  if (diff > 0.5) return below + 1.0;
  if (diff < 0.5) return below;
  // Exactly halfway, the even neighbour wins. For -2.5, below is -3 and fmod gives -1, so the
  // result is -2; for 2.5, below is 2 and stays.
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

template <typename Int>
Int ToWhole(const Variant& v, const RegionalSettings& rs, const char* target) {
  const double x = NumberOf(v, rs, target);
  // NaN compares false with both limits, so without this test it would reach the cast, which is
  // undefined for it.
  if (std::isnan(x)) TooLarge(x, target);
  const double r = RoundHalfEven(x);
  // The range is tested after rounding: 32767.4 fits an Integer, 32767.5 rounds to 32768 and
  // overflows, and -32768.5 rounds to -32768 and fits. Both limits are exact as doubles for 16 and
  // 32 bits; the maximum of a 64-bit Int would not be.
  if (r < static_cast<double>(std::numeric_limits<Int>::min()) ||
      r > static_cast<double>(std::numeric_limits<Int>::max())) {
    TooLarge(x, target);
  }
  return static_cast<Int>(r);
}

}  // namespace

bool IsNumeric(const Variant& v, const RegionalSettings& rs) {
  if (v.IsNumber()) return true;
  if (!v.IsString()) return false;
  return ReadLocaleNumber(v.AsString(), rs).status == NumberStatus::Ok;
}

std::int16_t ToInteger(const Variant& v, const RegionalSettings& rs) {
  return ToWhole<std::int16_t>(v, rs, "an Integer (-32768..32767)");
}

std::int32_t ToLong(const Variant& v, const RegionalSettings& rs) {
  return ToWhole<std::int32_t>(v, rs, "a Long (-2147483648..2147483647)");
}

double ToDouble(const Variant& v, const RegionalSettings& rs) { return NumberOf(v, rs, "a Double"); }

float ToSingle(const Variant& v, const RegionalSettings& rs) {
  const double x = NumberOf(v, rs, "a Single");
  // Infinities and NaN pass through to the cast, since a float can hold them; a finite value
  // beyond the float range is refused.
  if (std::isfinite(x) && std::fabs(x) > static_cast<double>(std::numeric_limits<float>::max())) {
    TooLarge(x, "a Single");
  }
  return static_cast<float>(x);
}

bool ToBoolean(const Variant& v, const RegionalSettings& rs) {
  if (v.IsString()) {
    // "True" and "False" in any mix of case.
    const Text t = Trim(v.AsString());
    if (EqualsIgnoringAsciiCase(t, u"True")) return true;
    if (EqualsIgnoringAsciiCase(t, u"False")) return false;
  }
  // Texts other than the two words are read as numbers, so "0" is false. NaN counts as true, being
  // unequal to zero.
  return NumberOf(v, rs, "a Boolean") != 0.0;
}

Text ToText(const Variant& v, const RegionalSettings& rs) {
  switch (v.type()) {
    case VarType::Empty: return Text();
    case VarType::Null: NullUse("a String");
    case VarType::Integer: return FormatInteger(v.AsInteger());
    case VarType::Long: return FormatInteger(v.AsLong());
    case VarType::Single: return FormatNumber(static_cast<double>(v.AsSingle()), 7, rs.decimalSeparator);
    case VarType::Double: return FormatNumber(v.AsDouble(), 15, rs.decimalSeparator);
    case VarType::Boolean: return v.AsBoolean() ? u"True" : u"False";
    case VarType::String: return v.AsString();
    case VarType::Date: {
      const double serial = v.AsDate();
      CheckSerial(serial);
      const DateParts parts = SplitSerial(serial);
      // Day 0 with a time is written as the time alone: 0.25 gives "06:00:00", while serial 0
      // gives its date. The test uses the rounded seconds, so a fraction under half a second adds
      // no time.
      if (parts.days == 0 && parts.secondsOfDay != 0) return FormatTimeOfDay(parts.secondsOfDay);
      Text out = FormatShortDate(serial, rs);
      if (parts.secondsOfDay != 0) out += u' ' + FormatTimeOfDay(parts.secondsOfDay);
      return out;
    }
    case VarType::Object: break;
  }
  Mismatch(v, "a String");
}

double Val(TextView text) { return LeadingNumber(text, u'.'); }

bool IsDate(const Variant& v, const RegionalSettings& rs) {
  if (v.type() == VarType::Date) return true;
  if (!v.IsString()) return false;
  return ReadDateText(v.AsString(), rs).has_value();
}

double ToDate(const Variant& v, const RegionalSettings& rs) {
  double serial = 0.0;
  if (v.type() == VarType::Date) {
    serial = v.AsDate();
  } else if (v.IsString()) {
    const auto read = ReadDateText(v.AsString(), rs);
    if (!read) Mismatch(v, "a Date");
    serial = *read;
  } else {
    serial = NumberOf(v, rs, "a Date");
  }
  // All three sources meet here, so even a Variant that already holds a Date is refused when its
  // serial is out of range.
  CheckSerial(serial);
  return serial;
}

}  // namespace kiv::oleaut
