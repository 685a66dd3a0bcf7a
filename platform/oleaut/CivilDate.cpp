/*
 * Converts between calendar days and date serials, doubles whose whole part counts days from
 * 30/12/1899 and whose fraction, taken without its sign, is the time of day. DaysFromCivil and
 * CivilFromDays do the day arithmetic on integers, while SplitSerial and JoinSerial move between a
 * serial and a day plus seconds. Year, Month, Day and AddMonths call CheckSerial first, because
 * the casts to integer that follow do not test the range themselves.
 */
#include <kivinput/platform/oleaut/CivilDate.h>

#include <cmath>
#include <string>

#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/Errors.h>

namespace kiv::oleaut {

namespace {
constexpr double kSecondsPerDay = 86400.0;

// Days since 01/01/1970 of a proleptic Gregorian day, by eras of 400 years.
constexpr std::int64_t DaysSinceEpoch(std::int64_t y, int m, int d) {
  // January and February count as months 10 and 11 of the year before, so a leap day ends the
  // counted year and shifts no later month.
  y -= m <= 2 ? 1 : 0;
  // Division truncates towards zero, so negative years are moved down first: -1 gives era -1 and
  // yoe 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;                                  // [0, 399]
  // Days before the month, counted from March: May has index 2, and (306 + 2) / 5 = 61, the days
  // of March and April.
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365]
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;           // [0, 146096]
  return era * 146097 + doe - 719468;
}

// A constant of the compilation, so that dates computed while a program
// starts (before this file's own initialisation) are right too.
constexpr std::int64_t kSerialZero = DaysSinceEpoch(1899, 12, 30);
static_assert(kSerialZero == -25569);

[[noreturn]] void DateOutOfRange() {
  Raise(ErrorCode::Overflow, "Overflow: the date is outside 01/01/0100..31/12/9999");
}
}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Keeps the index into kDays within 0..11.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDay(int year, int month, int day) {
  return year >= kMinYear && year <= kMaxYear && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

std::int64_t DaysFromCivil(int year, int month, int day) { return DaysSinceEpoch(year, month, day) - kSerialZero; }

CivilDay CivilFromDays(std::int64_t days) {
  const std::int64_t z = days + kSerialZero + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;                                  // [0, 146096]
  // Takes the leap days out before dividing by 365. Day 1460 is the last of the fourth year: 1459
  // / 365 gives 3, where 1460 / 365 would give 4.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);           // [0, 365]
  // Inverse of the month formula in DaysSinceEpoch: doy 61 gives mp 2, which is May, and d = 61 -
  // 61 + 1 = 1.
  const std::int64_t mp = (5 * doy + 2) / 153;                                // [0, 11]
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return {static_cast<int>(y), m, d};
}

bool IsSerialInRange(double serial) {
  static const auto kFirst = static_cast<double>(DaysFromCivil(kMinYear, 1, 1));
  static const auto kEnd = static_cast<double>(DaysFromCivil(kMaxYear, 12, 31) + 1);
  // Before serial 0 the whole part counts the day, so -657434.5 is still 01/01/0100.
  return std::isfinite(serial) && std::trunc(serial) >= kFirst && serial < kEnd;
}

void CheckSerial(double serial) {
  if (!IsSerialInRange(serial)) DateOutOfRange();
}

DateParts SplitSerial(double serial) {
  const double whole = std::trunc(serial);
  auto days = static_cast<std::int64_t>(whole);
  // The distance from the whole part is the time on both sides of zero, so -1.25 is day -1 at
  // 06:00. Rounding can reach a full day: 0.999999 is 86399.91 seconds and becomes day 1 at 00:00.
  auto seconds = static_cast<std::int64_t>(std::round(std::fabs(serial - whole) * kSecondsPerDay));
  if (seconds >= 86400) {
    // The time of day runs forwards on both sides of serial 0, so 24:00 is
    // always the start of the following calendar day.
    seconds -= 86400;
    days += 1;
  }
  return {days, static_cast<int>(seconds)};
}

double JoinSerial(std::int64_t days, double secondsOfDay) {
  const double fraction = secondsOfDay / kSecondsPerDay;
  const auto whole = static_cast<double>(days);
  // Mirrors SplitSerial: before day 0 the time is subtracted, so day -1 at 21600 seconds is -1.25.
  return days < 0 ? whole - fraction : whole + fraction;
}

double DateSerial(int year, int month, int day) {
  if (!IsValidDay(year, month, day)) {
    Raise(ErrorCode::InvalidProcedureCall, "Invalid procedure call or argument: no day " + std::to_string(day) + "/" +
                                               std::to_string(month) + "/" + std::to_string(year));
  }
  return static_cast<double>(DaysFromCivil(year, month, day));
}

int Year(double date) {
  CheckSerial(date);
  return CivilFromDays(SplitSerial(date).days).year;
}

int Month(double date) {
  CheckSerial(date);
  return CivilFromDays(SplitSerial(date).days).month;
}

int Day(double date) {
  CheckSerial(date);
  return CivilFromDays(SplitSerial(date).days).day;
}

double AddMonths(double date, int months) {
  CheckSerial(date);
  // Takes the day from the whole part, not from SplitSerial, so a time that rounds up to midnight
  // does not move the day first.
  const CivilDay from = CivilFromDays(static_cast<std::int64_t>(std::trunc(date)));
  // Months counted from January of year 0, in 64 bits so that no value of months overflows.
  // 31/01/1998 plus 1 gives 23977, hence year 1998, month 2 and day 28.
  const std::int64_t index = std::int64_t{from.year} * 12 + (from.month - 1) + months;
  const std::int64_t year = index >= 0 ? index / 12 : (index - 11) / 12;
  const int month = static_cast<int>(index - year * 12) + 1;
  if (year < kMinYear || year > kMaxYear) DateOutOfRange();
  const int y = static_cast<int>(year);
  const int day = from.day < DaysInMonth(y, month) ? from.day : DaysInMonth(y, month);
  // The time of day is kept as it was given.
  const double fraction = std::fabs(date - std::trunc(date));
  // JoinSerial takes the sign from the new day, so crossing day 0 keeps the time: -1.25 plus one
  // month is 30.25.
  return JoinSerial(DaysFromCivil(y, month, day), fraction * 86400.0);
}

}  // namespace kiv::oleaut
