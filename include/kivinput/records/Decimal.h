#pragma once
// Exact decimal numbers as text: how a Real column takes its values and
// gives them back.
//
// The written form, the one a store holds and gives back: an optional "-",
// the integer digits with no leading zero (a single "0" before the point),
// and when the number was written with a fraction "." and as many digits as
// it was written with, trailing zeros included (its scale); no exponent.
// "12.50" stays "12.50" and "0,10" is "0.10": the digits a clerk typed. A
// number of no scale of its own (a Double, an Integer) is written in its
// canonical form. Zero has no sign ("-0,0" is "0.0").
//
// The canonical form is the number alone: the written form with no trailing
// zero in the fraction. "0.1", "-12345678901234.5678", "150", "0". Two
// written forms are the same number when their canonical forms are equal.

#include <optional>
#include <string>
#include <string_view>

#include <kivinput/platform/oleaut/Variant.h>
#include <kivinput/records/Export.h>

namespace kiv::records {

// The canonical form of a decimal written with `separator` before the
// fraction: blanks around it are dropped; an optional "+" or "-", digits with
// at most one separator, at least one digit, and an optional exponent ("E"
// or "e", optional sign, up to 4 digits) that moves the point. No grouping.
// nullopt for anything else. ("1,50" with ',' -> "1.5", "+007" -> "7",
// "1.5E3" -> "1500", "-0.0" -> "0").
KIVINPUT_RECORDS_EXPORT std::optional<std::string> CanonicalDecimal(std::string_view text, char separator = '.');

// The written form of the same text: CanonicalDecimal's reading, with the
// fraction's digits as written ("1,50" with ',' -> "1.50", "+007" -> "7",
// "1.50E1" -> "15.0", "1.5E3" -> "1500", "-0.0" -> "0.0"). nullopt for
// what CanonicalDecimal refuses.
KIVINPUT_RECORDS_EXPORT std::optional<std::string> WrittenDecimal(std::string_view text, char separator = '.');

// The decimal text of a number value, as a store holds it: a Double or
// Single as the shortest decimal that reads back as the same binary number
// (0.1 -> "0.1", 1.0/3 -> "0.3333333333333333"); an Integer or Long as its
// digits; a String through WrittenDecimal with '.' ("61.50" -> "61.50").
// nullopt for other kinds, for NaN and infinities and for a text that is not
// a decimal.
KIVINPUT_RECORDS_EXPORT std::optional<std::string> DecimalOf(const Variant& value);

// The nearest Double of a canonical decimal text (correctly rounded).
// nullopt when the text is not canonical or beyond the range of a double.
KIVINPUT_RECORDS_EXPORT std::optional<double> DecimalToDouble(std::string_view canonical);

}  // namespace kiv::records
