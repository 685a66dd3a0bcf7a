#pragma once
// Calendar arithmetic behind the Date serial: proleptic Gregorian days counted
// from 30/12/1899 (serial 0), the fraction being the time of day. Before that
// day the whole part counts backwards and the fraction still runs forwards
// (-1.25 is 29/12/1899 06:00).

#include <cstdint>

#include <kivinput/platform/oleaut/Export.h>

namespace kiv::oleaut {

struct KIVINPUT_OLEAUT_EXPORT CivilDay {
  int year;
  int month;  // 1..12
  int day;    // 1..31
};

// A serial split into its calendar day and the time of day, rounded to the
// nearest second (a time that rounds to 24:00 moves to the next day).
struct KIVINPUT_OLEAUT_EXPORT DateParts {
  std::int64_t days;    // whole days from 30/12/1899
  int secondsOfDay;     // 0..86399
};

inline constexpr int kMinYear = 100;
inline constexpr int kMaxYear = 9999;

KIVINPUT_OLEAUT_EXPORT bool IsLeapYear(int year);
KIVINPUT_OLEAUT_EXPORT int DaysInMonth(int year, int month);
KIVINPUT_OLEAUT_EXPORT bool IsValidDay(int year, int month, int day);

// Days from 30/12/1899 to the given calendar day (any year, no range check).
KIVINPUT_OLEAUT_EXPORT std::int64_t DaysFromCivil(int year, int month, int day);
KIVINPUT_OLEAUT_EXPORT CivilDay CivilFromDays(std::int64_t days);

// Whether a serial lies between 01/01/0100 and the end of 31/12/9999.
KIVINPUT_OLEAUT_EXPORT bool IsSerialInRange(double serial);
// Overflow for a serial out of that range (or not a number at all).
KIVINPUT_OLEAUT_EXPORT void CheckSerial(double serial);

// Requires a serial in range (see CheckSerial).
KIVINPUT_OLEAUT_EXPORT DateParts SplitSerial(double serial);
// The serial of a day and a time of day (seconds, may be fractional).
KIVINPUT_OLEAUT_EXPORT double JoinSerial(std::int64_t days, double secondsOfDay);

}  // namespace kiv::oleaut
