#pragma once
// Date bounds and typed dates: relative bounds resolved against today, values
// converted to dates, and typed digits completed to day/month/year texts.

#include <functional>
#include <optional>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Platform.h>
#include <kivinput/platform/oleaut/Text.h>
#include <kivinput/platform/oleaut/Variant.h>
#include <kivinput/values/Enums.h>

namespace kiv::values {

// The value as a Date, or the empty text when it is not one (the empty text,
// Empty, Null, a number, a text the locale does not read as a date).
KIVINPUT_VALUES_EXPORT Variant ToDate(const Variant& v, const RegionalSettings& rs);

// The effective value of a date bound. Codes 1..15 give a Date computed from
// today, read from `platform` once for each call (the stored bound is
// ignored); any other code gives ToDate of the stored bound.
KIVINPUT_VALUES_EXPORT Variant ResolveDateVar(const Variant& stored, eMinMaxDateVar code, const Platform& platform);

// Completes what was typed into a date field: "120598" becomes "12/05/1998"
// under the mask "##/##/####" and "12/05/98" under "##/##/##". `readMask`
// gives the box's current mask; it is read only for five or six characters.
// When the built text is not a date, `fallback` in the short date form if it
// is a date, else the empty text. Five or six characters whose last two are
// not digits fail with TypeMismatch when the mask asks for a wider year (they
// cannot be widened).
KIVINPUT_VALUES_EXPORT Text CompleteDate(Text typed, const Text& fallback, const std::function<Text()>& readMask,
                                         const RegionalSettings& rs);
// The same, giving nothing where CompleteDate fails.
KIVINPUT_VALUES_EXPORT std::optional<Text> TryCompleteDate(Text typed, const Text& fallback,
                                                           const std::function<Text()>& readMask,
                                                           const RegionalSettings& rs);
// TryCompleteDate with the date its text read as, when the text was built
// from the typed characters and read (no reading when the fallback or
// nothing was given).
struct CompletedDate {
  Text text;
  std::optional<double> serial;
};
KIVINPUT_VALUES_EXPORT std::optional<CompletedDate> TryCompleteDateRead(Text typed, const Text& fallback,
                                                                        const std::function<Text()>& readMask,
                                                                        const RegionalSettings& rs);

}  // namespace kiv::values
