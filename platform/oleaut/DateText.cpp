/*
 * Reads dates and times from text and writes them back as text. ReadDateText trims the blanks,
 * splits what is left at its first blank into a day for ReadDay and a time for ReadTime, and joins
 * the two into a serial. The readers return an empty optional for text they refuse, which leaves
 * the choice of error to the caller. FormatShortDate and FormatHourMinute instead raise an error
 * through CheckSerial when the serial is out of range.
 */
#include <kivinput/platform/oleaut/DateText.h>

#include <array>

#include <kivinput/platform/oleaut/CivilDate.h>
#include <kivinput/platform/oleaut/Conversions.h>

namespace kiv::oleaut {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

bool IsDateSeparator(char16_t c, const RegionalSettings& rs) {
  return c == u'/' || c == u'-' || c == u'.' || c == rs.dateSeparator;
}

// Reads a run of 1..maxDigits digits at `i`; fails on none or too many.
bool ReadField(TextView s, std::size_t& i, std::size_t maxDigits, int& value, std::size_t& length) {
  const std::size_t start = i;
  value = 0;
  while (i < s.size() && IsDigit(s[i])) {
    value = value * 10 + (s[i] - u'0');
    ++i;
    // Stopping at the first digit too many also keeps value from overflowing on a long run of
    // digits.
    if (i - start > maxDigits) return false;
  }
  length = i - start;
  return length > 0;
}

int WidenYear(int year, std::size_t digits, int windowStart) {
  if (digits > 2) return year;
  // Puts the year in the century of windowStart, then moves it on by 100 if it falls before the
  // window. With a windowStart of 1930, 30 becomes 1930 and 29 becomes 2029.
  int widened = windowStart - windowStart % 100 + year;
  if (widened < windowStart) widened += 100;
  return widened;
}

std::optional<std::int64_t> ReadDay(TextView s, const RegionalSettings& rs) {
  std::array<int, 3> value{};
  std::array<std::size_t, 3> length{};
  std::size_t i = 0;
  char16_t separator = 0;
  for (std::size_t f = 0; f < 3; ++f) {
    if (f > 0) {
      if (i >= s.size() || !IsDateSeparator(s[i], rs)) return std::nullopt;
      if (f == 1) separator = s[i];
      if (s[i] != separator) return std::nullopt;  // one separator throughout
      ++i;
    }
    // Every field may have four digits here, because which one is the year is not known until the
    // order is chosen; the day and month lengths are tested after that.
    if (!ReadField(s, i, 4, value[f], length[f])) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;

  // A first field of three or four digits must be the year, so "1998-03-01" is read year first
  // under any locale.
  const DateOrder order = length[0] > 2 ? DateOrder::YMD : rs.dateOrder;
  int y = 0, m = 0, d = 0;
  std::size_t yearDigits = 0;
  switch (order) {
    case DateOrder::DMY: d = value[0], m = value[1], y = value[2], yearDigits = length[2]; break;
    case DateOrder::MDY: m = value[0], d = value[1], y = value[2], yearDigits = length[2]; break;
    case DateOrder::YMD: y = value[0], m = value[1], d = value[2], yearDigits = length[0]; break;
  }
  const std::size_t dayDigits = order == DateOrder::DMY ? length[0] : (order == DateOrder::MDY ? length[1] : length[2]);
  const std::size_t monthDigits = order == DateOrder::MDY ? length[0] : length[1];
  if (dayDigits > 2 || monthDigits > 2) return std::nullopt;
  // Widening goes by the digits typed, not by the value: "0098" stays year 98, which IsValidDay
  // then refuses.
  y = WidenYear(y, yearDigits, rs.twoDigitYearStart);
  if (!IsValidDay(y, m, d)) return std::nullopt;
  return DaysFromCivil(y, m, d);
}

// "h:mm" or "h:mm:ss", each field of one or two digits, 24-hour clock.
std::optional<int> ReadTime(TextView s) {
  // Starts at zero, so the seconds are 0 when the text gives only hours and minutes.
  std::array<int, 3> value{};
  std::size_t fields = 0;
  std::size_t i = 0;
  while (fields < 3) {
    std::size_t length = 0;
    if (!ReadField(s, i, 2, value[fields], length)) return std::nullopt;
    ++fields;
    if (i == s.size()) break;
    if (s[i] != u':') return std::nullopt;
    ++i;
  }
  // An hour alone is no time, so "01/03/1998 7" is refused.
  if (i != s.size() || fields < 2) return std::nullopt;
  if (value[0] > 23 || value[1] > 59 || value[2] > 59) return std::nullopt;
  return value[0] * 3600 + value[1] * 60 + value[2];
}

void AppendTwoDigits(Text& out, int v) {
  out += static_cast<char16_t>(u'0' + v / 10 % 10);
  out += static_cast<char16_t>(u'0' + v % 10);
}

}  // namespace

std::optional<double> ReadDateText(TextView text, const RegionalSettings& rs) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  const TextView s = text.substr(b, e - b);
  if (s.empty()) return std::nullopt;

  std::size_t blank = 0;
  while (blank < s.size() && !IsBlank(s[blank])) ++blank;
  if (blank == s.size()) {
    // With no blank inside, a colon marks a time alone, which is placed on day 0: "6:00" gives
    // 0.25.
    if (s.find(u':') != TextView::npos) {
      const auto time = ReadTime(s);
      if (!time) return std::nullopt;
      return JoinSerial(0, *time);
    }
    const auto day = ReadDay(s, rs);
    if (!day) return std::nullopt;
    return static_cast<double>(*day);
  }

  std::size_t timeStart = blank;
  while (timeStart < s.size() && IsBlank(s[timeStart])) ++timeStart;
  const auto day = ReadDay(s.substr(0, blank), rs);
  const auto time = ReadTime(s.substr(timeStart));
  if (!day || !time) return std::nullopt;
  // JoinSerial is needed rather than a plain sum, since before day 0 the time is subtracted:
  // "29/12/1899 6:00" gives -1.25.
  return JoinSerial(*day, *time);
}

Text FormatTimeOfDay(int secondsOfDay) {
  Text out;
  AppendTwoDigits(out, secondsOfDay / 3600);
  out += u':';
  AppendTwoDigits(out, secondsOfDay / 60 % 60);
  out += u':';
  AppendTwoDigits(out, secondsOfDay % 60);
  return out;
}

Text FormatShortDate(double date, const RegionalSettings& rs) {
  CheckSerial(date);
  // SplitSerial may carry a time that rounds to midnight into the next day, so this date agrees
  // with the time ToText writes beside it.
  const CivilDay c = CivilFromDays(SplitSerial(date).days);
  Text day;
  AppendTwoDigits(day, c.day);
  Text month;
  AppendTwoDigits(month, c.month);
  Text year;
  // Two pairs of digits keep the leading zero of early years: 100 gives "0100".
  AppendTwoDigits(year, c.year / 100);
  AppendTwoDigits(year, c.year % 100);
  const char16_t sep = rs.dateSeparator;
  switch (rs.dateOrder) {
    case DateOrder::DMY: return day + sep + month + sep + year;
    case DateOrder::MDY: return month + sep + day + sep + year;
    case DateOrder::YMD: break;
  }
  return year + sep + month + sep + day;
}

Text FormatHourMinute(double date) {
  CheckSerial(date);
  // The seconds are cut off, not rounded: 12:34:59 gives "12:34".
  return FormatTimeOfDay(SplitSerial(date).secondsOfDay).substr(0, 5);  // "HH:MM"
}

}  // namespace kiv::oleaut
