#pragma once
// Typed text and numbers under the user's regional settings. Every function
// takes the settings in force at the moment of the call; none keeps state.

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/platform/oleaut/Text.h>
#include <kivinput/platform/oleaut/Variant.h>
#include <kivinput/values/Enums.h>

namespace kiv::values {

// The number a field of type `type` calls for: an Integer for ccInteger, a
// Double otherwise, or the empty text when `v` is no number (the empty text,
// Empty, Null, a text the locale does not read as a number).
//  - ccInteger: locale conversion to Integer, halves to the even neighbour;
//    fails with Overflow outside -32768..32767.
//  - ccReal: locale conversion to Double.
//  - any other type: the leading number of the value's text, "." the only
//    decimal separator whatever the locale ("1,5" gives 1).
KIVINPUT_VALUES_EXPORT Variant ToNumber(const Variant& v, eTypeInput type, const RegionalSettings& rs);

// The integer range check's readings, which never fail on size:
// - ToClampedInteger: ToNumber for ccInteger, except that a number outside
//   -32768..32767 gives the nearer limit (a bound of 2147483647 reads 32767).
// - ToWideInteger: ToNumber for ccInteger, except that a number outside that
//   range gives its value rounded to an integer (halves to even) as a Double.
KIVINPUT_VALUES_EXPORT Variant ToClampedInteger(const Variant& v, const RegionalSettings& rs);
KIVINPUT_VALUES_EXPORT Variant ToWideInteger(const Variant& v, const RegionalSettings& rs);
// An Integer or a whole Double in plain digits, "-" before a negative value;
// the empty text for the empty text.
KIVINPUT_VALUES_EXPORT Text PlainIntegerText(const Variant& n, const RegionalSettings& rs);

// The character the locale puts before the fractional digits, as a text of
// exactly one character.
KIVINPUT_VALUES_EXPORT Text DecimalSeparator(const RegionalSettings& rs);

// Every "." and every "," of `text` becomes the locale decimal separator.
KIVINPUT_VALUES_EXPORT Text NormalizeDecimal(TextView text, const RegionalSettings& rs);

// Replaces every occurrence of `search`, left to right; after each
// replacement the search resumes one character after the start of the
// occurrence just replaced. Any length of text is handled. An empty `search`,
// or a `replacement` that holds `search` after its first character (which
// would be met again without end), fails with InvalidProcedureCall.
KIVINPUT_VALUES_EXPORT Text ReplaceAll(TextView text, TextView search, TextView replacement);

// `a` when it compares greater than `b`, otherwise `b` (a tie gives `b`).
KIVINPUT_VALUES_EXPORT Variant MaxOf(const Variant& a, const Variant& b);

}  // namespace kiv::values
