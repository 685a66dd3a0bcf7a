#pragma once
// Dates written as text: the strict reading of a date and time text under the
// regional settings, and the written forms of a time of day.

#include <optional>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv::oleaut {

// Reads a date text: day, month and year in the locale's order (a first field
// of four digits is read as year, month, day in any locale), separated twice
// by the same one of "/", "-", "." or the locale's date separator; a year of
// one or two digits falls into the two-digit-year window, one of three or four
// digits is taken as written and must lie in 100..9999. An optional time
// "h:mm" or "h:mm:ss" may follow after blanks and becomes the fraction; a time
// alone is a time on 30/12/1899. Blanks around the whole are allowed. Anything
// else, and any impossible day or time, gives nothing.
KIVINPUT_OLEAUT_EXPORT std::optional<double> ReadDateText(TextView text, const RegionalSettings& rs);

// "HH:MM:SS" for a number of seconds since midnight (0..86399).
KIVINPUT_OLEAUT_EXPORT Text FormatTimeOfDay(int secondsOfDay);

}  // namespace kiv::oleaut
