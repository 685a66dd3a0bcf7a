#pragma once
// The runtime's locale-aware tests and conversions between texts, numbers and
// dates. Each takes the regional settings in force, which the caller fetches
// from its provider at the moment of the call.
//
// Failures are PlatformErrors: Overflow for a value outside the target's
// range, TypeMismatch for a value the conversion cannot read.

#include <cstdint>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/platform/oleaut/Variant.h>

namespace kiv::oleaut {

// --- numbers ---------------------------------------------------------------

// The numeric test: true for numbers (Integer, Long, Single, Double, Boolean)
// and for texts that ToDouble can read; false for Empty, Null, Date, objects
// and other texts. A text is: optional blanks, an optional sign, digits with
// optional grouping separators between groups of three in the integer part,
// at most one locale decimal separator followed by digits, an optional
// exponent ("E" or "e", optional sign, digits), optional blanks. Under es_ES
// "1,5" and "1.234,5" are numbers and "1.5" and "1,234,5" are not; under
// en_US "1.5" is one and "1,5" is not. A number beyond the range of a double
// ("1e400") is not numeric. See ReadLocaleNumber in NumberText.h.
KIVINPUT_OLEAUT_EXPORT bool IsNumeric(const Variant& v, const RegionalSettings& rs);

// Conversion to Integer: rounds halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2), whatever the floating-point rounding mode; Overflow
// outside -32768..32767 ("40000", the Long 2147483647). Empty gives 0, a
// Boolean -1 or 0, a Date its serial; Null fails with InvalidUseOfNull, a
// text the numeric test refuses and an object with TypeMismatch.
KIVINPUT_OLEAUT_EXPORT std::int16_t ToInteger(const Variant& v, const RegionalSettings& rs);
// Conversion to Long, likewise for 32 bits.
KIVINPUT_OLEAUT_EXPORT std::int32_t ToLong(const Variant& v, const RegionalSettings& rs);
// Conversions to Double and Single take the same kinds; a Single overflows
// beyond its range.
KIVINPUT_OLEAUT_EXPORT double ToDouble(const Variant& v, const RegionalSettings& rs);
KIVINPUT_OLEAUT_EXPORT float ToSingle(const Variant& v, const RegionalSettings& rs);
// Numbers: 0 is false, anything else true; texts "True"/"False" in any case,
// or numeric texts.
KIVINPUT_OLEAUT_EXPORT bool ToBoolean(const Variant& v, const RegionalSettings& rs);

// A value as text: numbers without a leading blank, with the locale decimal
// separator and no grouping; Single keeps 7 significant digits and Double 15
// (10/3 as a Single gives "3,333333" under a decimal comma), the exponent form
// where more digits would be needed ("1E+15", "1E-05"); Boolean "True" or
// "False"; Date in the short date form with " HH:MM:SS" (24-hour) when it has
// a time, or the time alone when it has no date part; Empty the empty text.
// Null fails with InvalidUseOfNull, an object with TypeMismatch.
KIVINPUT_OLEAUT_EXPORT Text ToText(const Variant& v, const RegionalSettings& rs);

// The leading number of a text, "." the only decimal separator, whatever the
// locale. Blanks, tabs and line feeds are dropped wherever they stand; reading
// stops at the first character that cannot continue the number; 0 when the
// text does not begin with a number. An exponent counts when digits follow it
// ("1e3" is 1000). "1,5" -> 1, " 1 2 " -> 12, "-" -> 0, "12abc" -> 12.
// Overflow beyond the range of a double.
KIVINPUT_OLEAUT_EXPORT double Val(TextView text);

// --- dates -----------------------------------------------------------------

// The date test: a Date, or a text the locale reads as a date (day, month and
// year in the locale's order, separated by "/", "-", "." or the locale's date
// separator, with an optional time "hh:mm[:ss]"; a time alone is a date on
// 30/12/1899). A first field of four digits is read as year-month-day in any
// locale; years of one or two digits fall into the two-digit-year window;
// years run from 100 to 9999. Impossible dates such as 31/02/1998 are
// refused, and so are month names and dates of two parts. Numbers are not
// dates. See ReadDateText in DateText.h.
KIVINPUT_OLEAUT_EXPORT bool IsDate(const Variant& v, const RegionalSettings& rs);
// Conversion to a Date serial. TypeMismatch for a text IsDate refuses;
// numbers are taken as serials; Overflow outside 01/01/0100..31/12/9999.
KIVINPUT_OLEAUT_EXPORT double ToDate(const Variant& v, const RegionalSettings& rs);

// The locale's short date form: two-digit day and month, four-digit year, in
// the locale's order and with its separator (01/03/1998 under es_ES,
// 03/01/1998 under en_US, 01.03.1998 under de_DE).
KIVINPUT_OLEAUT_EXPORT Text FormatShortDate(double date, const RegionalSettings& rs);
// "hh:mm": two-digit hour of the 24-hour clock, ":", two-digit minute (the
// seconds are dropped).
KIVINPUT_OLEAUT_EXPORT Text FormatHourMinute(double date);

// Date serial of a calendar day; InvalidProcedureCall for an impossible day
// or a year outside 100..9999.
KIVINPUT_OLEAUT_EXPORT double DateSerial(int year, int month, int day);
// The calendar parts of a date; Overflow for a serial out of range.
KIVINPUT_OLEAUT_EXPORT int Year(double date);
KIVINPUT_OLEAUT_EXPORT int Month(double date);
KIVINPUT_OLEAUT_EXPORT int Day(double date);
// Adds calendar months, keeping the day number or taking the last day of a
// shorter target month (31/01 + 1 month = 28/02 or 29/02). The time of day
// is kept; Overflow beyond the year 9999 or before 100.
KIVINPUT_OLEAUT_EXPORT double AddMonths(double date, int months);

// --- characters ------------------------------------------------------------

// Upper and lower case of one character by the locale's rules ("ñ" -> "Ñ").
// A character whose case form is not a single code unit is returned unchanged.
KIVINPUT_OLEAUT_EXPORT char16_t ToUpper(char16_t c, const RegionalSettings& rs);
KIVINPUT_OLEAUT_EXPORT char16_t ToLower(char16_t c, const RegionalSettings& rs);
// Whether a code unit is a letter (Unicode general category L: Lu, Ll, Lt,
// Lm, Lo); a surrogate is none.
KIVINPUT_OLEAUT_EXPORT bool IsLetter(char16_t c);

}  // namespace kiv::oleaut
