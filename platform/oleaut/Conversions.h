#pragma once
// The runtime's locale-aware tests and conversions between texts, numbers and
// dates. Each takes the regional settings in force, which the caller fetches
// from its provider at the moment of the call.
//
// Failures are PlatformErrors: Overflow for a value outside the target's
// range, TypeMismatch for a value the conversion cannot read.

#include <cstdint>

#include "platform/oleaut/RegionalSettings.h"
#include "platform/oleaut/Variant.h"

namespace kiv::oleaut {

// --- numbers ---------------------------------------------------------------

// The numeric test: true for numbers (Integer, Long, Single, Double, Boolean)
// and for texts that ToDouble can read; false for Empty, Null, Date, objects
// and other texts. A text is: optional blanks, an optional sign, digits with
// optional grouping separators between groups of three, at most one locale
// decimal separator followed by digits, an optional exponent, optional blanks.
bool IsNumeric(const Variant& v, const RegionalSettings& rs);

// Conversion to Integer: rounds halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2); Overflow outside -32768..32767.
std::int16_t ToInteger(const Variant& v, const RegionalSettings& rs);
// Conversion to Long, likewise for 32 bits.
std::int32_t ToLong(const Variant& v, const RegionalSettings& rs);
double ToDouble(const Variant& v, const RegionalSettings& rs);
float ToSingle(const Variant& v, const RegionalSettings& rs);
// Numbers: 0 is false, anything else true; texts "True"/"False" or numbers.
bool ToBoolean(const Variant& v, const RegionalSettings& rs);

// A value as text: numbers without a leading blank, with the locale decimal
// separator and no grouping; Single keeps 7 significant digits and Double 15
// (10/3 as a Single gives "3,333333" under a decimal comma); Boolean "True" or
// "False"; Date in the short date form (with " hh:mm:ss" when it has a time);
// Empty the empty text. Null fails with InvalidUseOfNull.
Text ToText(const Variant& v, const RegionalSettings& rs);

// The leading number of a text, "." the only decimal separator, whatever the
// locale. Blanks, tabs and line feeds are dropped wherever they stand; reading
// stops at the first character that cannot continue the number; 0 when the
// text does not begin with a number.
double Val(TextView text);

// --- dates -----------------------------------------------------------------

// The date test: a Date, or a text the locale reads as a date (day, month and
// year in the locale's order, separated by "/", "-", "." or the locale's date
// separator, with an optional time "hh:mm[:ss]"; a time alone is a date on
// 30/12/1899). Impossible dates such as 31/02/1998 are refused. Numbers are
// not dates.
bool IsDate(const Variant& v, const RegionalSettings& rs);
// Conversion to a Date serial. TypeMismatch when IsDate refuses; numbers are
// taken as serials.
double ToDate(const Variant& v, const RegionalSettings& rs);

// The locale's short date form: two-digit day and month, four-digit year, in
// the locale's order and with its separator (01/03/1998 under es_ES,
// 03/01/1998 under en_US, 01.03.1998 under de_DE).
Text FormatShortDate(double date, const RegionalSettings& rs);
// "hh:mm": two-digit hour of the 24-hour clock, ":", two-digit minute.
Text FormatHourMinute(double date);

// Date serial of a calendar day; InvalidProcedureCall for an impossible day.
double DateSerial(int year, int month, int day);
int Year(double date);
int Month(double date);
int Day(double date);
// Adds calendar months, keeping the day number or taking the last day of a
// shorter target month (31/01 + 1 month = 28/02 or 29/02).
double AddMonths(double date, int months);

// --- characters ------------------------------------------------------------

// Upper and lower case of one character by the locale's rules ("ñ" -> "Ñ").
// A character whose case form is not a single code unit is returned unchanged.
char16_t ToUpper(char16_t c, const RegionalSettings& rs);
char16_t ToLower(char16_t c, const RegionalSettings& rs);

}  // namespace kiv::oleaut
