#include <kivinput/values/DateBounds.h>

#include <string>

#include <kivinput/platform/oleaut/CivilDate.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/DateText.h>
#include <kivinput/platform/oleaut/Errors.h>

namespace kiv::values {

Variant ToDate(const Variant& v, const RegionalSettings& rs) {
  if (v.type() == VarType::Date) {
    // A date already (a resolved bound): only its range is tested.
    oleaut::CheckSerial(v.AsDate());
    return Variant::Date(v.AsDate());
  }
  if (v.IsEmptyText()) return Variant(Text());
  if (v.IsString()) {
    // One reading of the text for both the test and the date.
    const std::optional<double> serial = oleaut::ReadDateText(v.AsString(), rs);
    if (!serial) return Variant(Text());
    oleaut::CheckSerial(*serial);
    return Variant::Date(*serial);
  }
  if (oleaut::IsDate(v, rs)) return Variant::Date(oleaut::ToDate(v, rs));
  return Variant(Text());
}

namespace {

// The five base bounds from today, t.
double BaseBound(int base, double t) {
  using namespace oleaut;
  switch (base) {
    case vvDate: return t;
    case vvBOM: return t - Day(t) + 1;
    case vvEOM: {
      const double d = AddMonths(t, 1);
      return d - Day(d);
    }
    case vvBOY: {
      const double d = AddMonths(t, 1 - Month(t));
      return d - Day(d) + 1;
    }
    default: {  // vvEOY
      const double d = AddMonths(t, 13 - Month(t));
      return d - Day(d);
    }
  }
}

}  // namespace

Variant ResolveDateVar(const Variant& stored, eMinMaxDateVar code, const Platform& platform) {
  const auto c = static_cast<std::int32_t>(code);
  if (c < 1 || c > 15) return ToDate(stored, platform.Settings());
  // Today is read afresh for every evaluation, but once: parts of two days
  // (at midnight) would make a date that is the bound of neither.
  const double today = platform.Today();
  if (c <= 5) return Variant::Date(BaseBound(c, today));
  // 6..15: the bases vvDate..vvEOY in turn, one day later (_Mas1, even codes)
  // or one day earlier (_Menos1, odd codes).
  const int base = (c - 6) / 2 + 1;
  const double shift = (c % 2 == 0) ? 1.0 : -1.0;
  return Variant::Date(BaseBound(base, today) + shift);
}

std::optional<Text> TryCompleteDate(Text typed, const Text& fallback, const std::function<Text()>& readMask,
                                    const RegionalSettings& rs) {
  std::optional<CompletedDate> done = TryCompleteDateRead(std::move(typed), fallback, readMask, rs);
  if (!done) return std::nullopt;
  return std::move(done->text);
}

std::optional<CompletedDate> TryCompleteDateRead(Text typed, const Text& fallback,
                                                 const std::function<Text()>& readMask, const RegionalSettings& rs) {
  // A text is a date when it reads as one (IsDate of the text, without the
  // Variant's copy of it); a text that reads as one is kept with that reading.
  const auto isDate = [&rs](const Text& t) { return oleaut::ReadDateText(t, rs).has_value(); };
  // Trimmed of its blanks (Trim) in its own storage.
  Text s = std::move(typed);
  const std::size_t firstKept = s.find_first_not_of(u' ');
  if (firstKept == Text::npos) {
    s.clear();
  } else {
    s.erase(s.find_last_not_of(u' ') + 1);
    s.erase(0, firstKept);
  }
  std::optional<double> read = oleaut::ReadDateText(s, rs);
  if (!read && s.find(u'/') == Text::npos) {
    const std::size_t n = s.size();
    const TextView typedText(s);
    TextView day;
    TextView month;
    Text year;
    if (n == 7 || n == 8) {
      year = typedText.substr(n - 4);
      month = typedText.substr(n - 6, 2);
      day = typedText.substr(0, n - 6);
    } else if (n == 5 || n == 6) {
      year = typedText.substr(n - 2);
      month = typedText.substr(n - 4, 2);
      day = typedText.substr(0, n - 4);
      // The part of the mask after its first "/" at or after position 4 holds
      // the year's digits; a two-digit year is widened when it asks for more.
      const Text mask = readMask();
      const std::size_t slash = InStr(mask, u"/", 4);
      const std::size_t yearPart = slash > 0 ? mask.size() - slash : mask.size();
      if (year.size() != yearPart) {
        const Variant first(u"01/01/" + year);
        if (!oleaut::IsDate(first, rs)) return std::nullopt;
        const std::string wide = std::to_string(oleaut::Year(oleaut::ToDate(first, rs)));
        year = Text(wide.begin(), wide.end());
      }
    }
    Text joined;
    joined.reserve(day.size() + month.size() + year.size() + 2);
    joined.append(day).append(1, u'/').append(month).append(1, u'/').append(year);
    s = std::move(joined);
    read = oleaut::ReadDateText(s, rs);
  }
  if (read) return CompletedDate{std::move(s), read};
  if (isDate(fallback)) {
    return CompletedDate{oleaut::FormatShortDate(oleaut::ToDate(Variant(fallback), rs), rs), std::nullopt};
  }
  return CompletedDate{};
}

Text CompleteDate(Text typed, const Text& fallback, const std::function<Text()>& readMask,
                  const RegionalSettings& rs) {
  const std::string shown = ToUtf8(Trim(typed));
  std::optional<Text> done = TryCompleteDate(std::move(typed), fallback, readMask, rs);
  if (!done) {
    Raise(ErrorCode::TypeMismatch,
          "CompleteDate: the last two characters of \"" + shown + "\" are no year to widen to four digits");
  }
  return *std::move(done);
}

}  // namespace kiv::values
