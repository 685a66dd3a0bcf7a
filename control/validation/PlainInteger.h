#pragma once
// The plain form an integer entry is rewritten to after its check.

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv::validation {

// The entry as plain decimal digits: "-" before a negative value, no leading
// zeros, no blank, no grouping ("0150" gives "150", "-07" gives "-7"); the
// empty text when the entry is no number. A text of digits alone (blanks
// around it, one sign before it) keeps its digits however many there are, so
// an entry longer than a double holds exactly is not altered; any other
// number is first rounded to an integer, halves to even.
KIVINPUT_CONTROL_EXPORT Text PlainIntegerEntry(TextView typed, const RegionalSettings& rs);

}  // namespace kiv::validation
