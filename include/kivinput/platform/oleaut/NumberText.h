#pragma once
// Numbers written as text: the locale's reading of a whole text, the leading
// number of a text, and the plain written form of a number. None of these
// depends on the C or C++ global locale.

#include <cstdint>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv::oleaut {

enum class NumberStatus { Ok, NotANumber, OutOfRange };

struct KIVINPUT_OLEAUT_EXPORT NumberReading {
  NumberStatus status = NumberStatus::NotANumber;
  double value = 0.0;
};

// Reads a whole text as a number of the locale: optional blanks, an optional
// "+" or "-", digits (grouping separators allowed only between correctly formed
// groups of three in the integer part: "1.234.567" under a decimal comma), at
// most one decimal separator with the fraction digits after it, an optional
// exponent ("E" or "e", optional sign, digits), optional blanks. At least one
// digit must stand before the exponent. OutOfRange for a number beyond the
// range of a double.
KIVINPUT_OLEAUT_EXPORT NumberReading ReadLocaleNumber(TextView text, const RegionalSettings& rs);

// The number at the start of a text with `decimalSeparator` as the only
// separator: blanks, tabs and line feeds are dropped wherever they stand,
// reading stops at the first character that cannot continue the number, and
// a text that does not begin with a number gives 0. Overflow beyond the range
// of a double.
KIVINPUT_OLEAUT_EXPORT double LeadingNumber(TextView text, char16_t decimalSeparator);

// A number in its general written form: at most `significantDigits` digits,
// the exponent form ("1E+15", "1E-05") only where the plain form would need
// more, no trailing zeros, "-" for negatives, no leading blank, no grouping,
// `decimalSeparator` before the fraction.
KIVINPUT_OLEAUT_EXPORT Text FormatNumber(double value, int significantDigits, char16_t decimalSeparator);

// An integer in plain decimal form ("-7", "150").
KIVINPUT_OLEAUT_EXPORT Text FormatInteger(std::int64_t value);

}  // namespace kiv::oleaut
