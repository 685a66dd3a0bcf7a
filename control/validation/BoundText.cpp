#include "control/validation/BoundText.h"

#include <charconv>

#include <kivinput/platform/oleaut/CharConv.h>
#include <kivinput/platform/oleaut/CivilDate.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/DateText.h>
#include <kivinput/platform/oleaut/Errors.h>

namespace kiv::validation {

Text BoundText(const Variant& bound, const RegionalSettings& rs) {
  if (bound.type() == VarType::Date) {
    // A bound with a time of day names it: the day alone would be refused by
    // a message that allows it.
    const double serial = bound.AsDate();
    Text out = oleaut::FormatShortDate(serial, rs);
    const int seconds = oleaut::SplitSerial(serial).secondsOfDay;
    if (seconds != 0) out += u' ' + oleaut::FormatTimeOfDay(seconds);
    return out;
  }
  if (!bound.IsNumber()) {
    Raise(ErrorCode::TypeMismatch, "a bound of kind " + std::string(VarTypeName(bound.type())) + " has no message text");
  }
  double value = bound.NumericValue();
  if (value == 0.0) value = 0.0;  // no "-0"
  // The shortest digits that read back as the value, in positional form with
  // no exponent ("1000000", "0.000001"): room for the 309 digits of the
  // largest double and the 324 places of the smallest.
  char buf[400];
  const auto r = kiv::ToChars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  Text out;
  if (value >= 0.0) out += u' ';
  for (const char* p = buf; p != r.ptr; ++p) out += static_cast<char16_t>(*p);
  return out;
}

}  // namespace kiv::validation
