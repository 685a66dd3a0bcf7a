#include "validation/BoundText.h"

#include <charconv>

#include "platform/oleaut/CivilDate.h"
#include "platform/oleaut/Conversions.h"
#include "platform/oleaut/DateText.h"
#include "platform/oleaut/Errors.h"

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
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  Text out;
  if (value >= 0.0) out += u' ';
  for (const char* p = buf; p != r.ptr; ++p) out += static_cast<char16_t>(*p);
  return out;
}

}  // namespace kiv::validation
