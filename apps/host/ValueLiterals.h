#pragma once
// Values as the scripted host writes them, in commands and in its transcript.
//
// Literals (letter case is ignored in words):
//   12         Integer when it fits 16 bits, else Long, else Double
//   12&  12%   Long, Integer
//   &HFF  &H80000005&   hexadecimal: Integer up to four digits, Long with "&"
//              or more digits (the bits as given: &HFFFF is the Integer -1)
//   1.5  1e3  1.5#   Double;  1.5!  Single
//   "text"     String; a doubled quote inside stands for one quote
//   #1998-02-20#  #1998-02-20 10:30#  #10:30:15#   Date
//   True  False  Empty  Null  Nothing (no object)
//   ccDate, vvBOM, ... a member of one of the control's enumerations (Long)
//
// Transcript forms:
//   FormatValue:    "Integer 12", "Long 2147483647", "Double 12.5",
//                   "String \"12.5\"", "Date 1998-02-20", "Boolean True",
//                   "Empty", "Null", "Font \"Tahoma\" 8.25 bold", "Nothing"
//   FormatArgument: the value alone, as an event argument: 65, "4"
// Numbers are written with "." whatever the locale, as the platform writes
// them as text: a Single to 7 and a Double to 15 significant digits, the
// exponent form only where more digits would be needed ("Double 1000000",
// "Double 1E+15", "Double 0.1").

#include <optional>
#include <string>
#include <string_view>

#include <kivinput/platform/oleaut/Variant.h>

namespace kiv::host {

// The value of one literal token; nullopt when the token is no literal.
// `quoted` says the token was a quoted string (its text already unquoted).
std::optional<Variant> ParseLiteral(std::string_view token, bool quoted);

std::string FormatValue(const Variant& v);
std::string FormatArgument(const Variant& v);

// Words of the script language compare without regard to letter case:
// this folds A-Z to a-z and leaves every other byte.
std::string AsciiLower(std::string_view s);

// A text in double quotes, quotes inside doubled. A control character
// (U+0000 to U+001F, U+007F to U+009F) stands outside the quotes as
// {U+XXXX}: a tab between "a" and "b" is "a"{U+0009}"b", a text of a line
// feed alone ""{U+000A}"". A byte that is not UTF-8 is written as U+FFFD.
std::string Quote(std::string_view utf8);

}  // namespace kiv::host
