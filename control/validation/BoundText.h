#pragma once
// A bound as it is written in a refusal message.

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/platform/oleaut/Text.h>
#include <kivinput/platform/oleaut/Variant.h>

namespace kiv::validation {

// A number: its shortest decimal text with "." as the separator whatever the
// locale, after one blank when it is zero or positive (" 100", "-5",
// " 12.5"); integers have no decimal part, and no number is written with an
// exponent (" 1000000", " 0.000001"). A Date: the locale's short date
// form, without a blank (the message literal ends with one), followed by the
// time of day ("12/05/1998 10:30:00") when the bound has one. Any other kind
// fails with TypeMismatch.
KIVINPUT_CONTROL_EXPORT Text BoundText(const Variant& bound, const RegionalSettings& rs);

}  // namespace kiv::validation
