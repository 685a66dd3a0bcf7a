#include "records/StoredValue.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

#include <kivinput/platform/oleaut/CivilDate.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/records/Decimal.h>

namespace kiv::records {

namespace {

constexpr int kSecondsPerDay = 86400;

[[noreturn]] void Refuse(const Place& place, const Variant& value, ColumnType type, const std::string& why) {
  throw RecordsError(ErrorKind::BadValue, Describe(place) + ": " + std::string(VarTypeName(value.type())) +
                                              " is not a value of a " + std::string(ColumnTypeName(type)) +
                                              " column (" + why + ")");
}

[[noreturn]] void Unreadable(const Place& place, ColumnType type, const std::string& stored) {
  std::string shown = stored.size() > 40 ? stored.substr(0, 40) + "..." : stored;
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  throw RecordsError(ErrorKind::Storage, Describe(place) + ": the store holds \"" + shown + "\", which is not a " +
                                             std::string(ColumnTypeName(type)) + " value");
}

std::string TextToStored(const Text& text, const Place& place, const Variant& value) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == 0) Refuse(place, value, ColumnType::Text, "it holds a NUL character at position " + std::to_string(i + 1));
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      Refuse(place, value, ColumnType::Text, "it holds half of a surrogate pair at position " + std::to_string(i + 1));
    }
  }
  return ToUtf8(text);
}

// Reads `count` digits at `text[at]`.
std::optional<int> DigitsAt(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int n = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

}  // namespace

void PutDigits(char* at, int n, int width) {
  for (int i = width - 1; i >= 0; --i, n /= 10) at[i] = static_cast<char>('0' + n % 10);
}

std::string Describe(const Place& place) {
  std::string out = "table \"" + std::string(place.table) + "\", column \"" + std::string(place.column) + "\"";
  if (place.key != 0) out += ", record " + std::to_string(place.key);
  return out;
}

std::optional<std::string> ToStored(const Variant& value, ColumnType type, const Place& place) {
  std::optional<std::string> out;
  ToStored(value, type, place, out);
  return out;
}

void ToStored(const Variant& value, ColumnType type, const Place& place, std::optional<std::string>& out) {
  if (value.IsEmpty() || value.IsNull()) {
    out.reset();
    return;
  }
  // Short texts go through `put` into the room `out` has already.
  char text[24];
  std::size_t length = 0;
  const auto put = [&] {
    if (out) {
      out->assign(text, length);
    } else {
      out.emplace(text, length);
    }
  };
  switch (type) {
    case ColumnType::Text:
      if (!value.IsString()) Refuse(place, value, type, "a text column takes a String");
      out = TextToStored(value.AsString(), place, value);
      return;
    case ColumnType::Integer: {
      std::int32_t n = 0;
      if (value.type() == VarType::Integer) {
        n = value.AsInteger();
      } else if (value.type() == VarType::Long) {
        n = value.AsLong();
      } else {
        Refuse(place, value, type, "an integer column takes an Integer or a Long");
      }
      length = static_cast<std::size_t>(std::to_chars(text, text + sizeof text, n).ptr - text);
      put();
      return;
    }
    case ColumnType::Real: {
      if (value.IsNumber() && value.type() != VarType::Boolean) {
        if (std::optional<std::string> d = DecimalOf(value)) {
          out = std::move(d);
          return;
        }
        Refuse(place, value, type, "not a finite number");
      }
      if (value.IsString()) {
        if (std::optional<std::string> d = DecimalOf(value)) {
          out = std::move(d);
          return;
        }
        Refuse(place, value, type, "the text is not a decimal number written with \".\"");
      }
      Refuse(place, value, type, "a real column takes a number or a decimal text");
    }
    case ColumnType::Date: {
      if (value.type() != VarType::Date) Refuse(place, value, type, "a date column takes a Date");
      const double serial = value.AsDate();
      if (!std::isfinite(serial) || std::floor(serial) != serial) Refuse(place, value, type, "it has a time of day");
      // One split of the serial into its calendar day.
      oleaut::CivilDay civil{0, 0, 0};
      if (oleaut::IsSerialInRange(serial)) civil = oleaut::CivilFromDays(oleaut::SplitSerial(serial).days);
      if (civil.year < 100 || civil.year > 9999) Refuse(place, value, type, "outside the years 100 to 9999");
      PutDigits(text, civil.year, 4);
      text[4] = '-';
      PutDigits(text + 5, civil.month, 2);
      text[7] = '-';
      PutDigits(text + 8, civil.day, 2);
      length = 10;
      put();
      return;
    }
    case ColumnType::Time: {
      if (value.type() != VarType::Date) Refuse(place, value, type, "a time column takes a Date holding a time of day");
      const double serial = value.AsDate();
      if (!(serial >= 0.0 && serial < 1.0)) Refuse(place, value, type, "it has a date besides the time of day");
      long long seconds = std::llround(serial * kSecondsPerDay);
      if (seconds >= kSecondsPerDay) seconds = kSecondsPerDay - 1;
      const int s = static_cast<int>(seconds);
      PutDigits(text, s / 3600, 2);
      text[2] = ':';
      PutDigits(text + 3, s / 60 % 60, 2);
      text[5] = ':';
      PutDigits(text + 6, s % 60, 2);
      length = 8;
      put();
      return;
    }
  }
  Refuse(place, value, type, "unknown column type");
}

Variant FromStored(const std::optional<std::string>& stored, ColumnType type, Reals reals, const Place& place) {
  if (!stored) return Variant();
  const std::string& s = *stored;
  switch (type) {
    case ColumnType::Text:
      if (!IsValidUtf8(s)) Unreadable(place, type, s);
      return Variant::String(FromUtf8(s));
    case ColumnType::Integer: {
      std::int64_t n = 0;
      const std::from_chars_result r = std::from_chars(s.data(), s.data() + s.size(), n);
      if (r.ec != std::errc() || r.ptr != s.data() + s.size()) Unreadable(place, type, s);
      if (n >= std::numeric_limits<std::int16_t>::min() && n <= std::numeric_limits<std::int16_t>::max()) {
        return Variant::Integer(static_cast<std::int16_t>(n));
      }
      if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max()) {
        return Variant::Long(static_cast<std::int32_t>(n));
      }
      Unreadable(place, type, s);
    }
    case ColumnType::Real: {
      // As written: the scale it was stored with (PostgreSQL's numeric keeps
      // it too), so that "12.50" comes back "12.50".
      if (reals == Reals::Exact) {
        const std::optional<std::string> written = WrittenDecimal(s);
        if (!written) Unreadable(place, type, s);
        return Variant::String(FromUtf8(*written));
      }
      const std::optional<std::string> canonical = CanonicalDecimal(s);
      if (!canonical) Unreadable(place, type, s);
      const std::optional<double> d = DecimalToDouble(*canonical);
      if (!d) Unreadable(place, type, s);
      return Variant::Double(*d);
    }
    case ColumnType::Date: {
      const std::optional<int> year = DigitsAt(s, 0, 4);
      const std::optional<int> month = DigitsAt(s, 5, 2);
      const std::optional<int> day = DigitsAt(s, 8, 2);
      if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !year || !month || !day) Unreadable(place, type, s);
      try {
        return Variant::Date(oleaut::DateSerial(*year, *month, *day));
      } catch (const std::exception&) {
        Unreadable(place, type, s);
      }
    }
    case ColumnType::Time: {
      const std::optional<int> h = DigitsAt(s, 0, 2);
      const std::optional<int> m = DigitsAt(s, 3, 2);
      const std::optional<int> sec = DigitsAt(s, 6, 2);
      if (s.size() != 8 || s[2] != ':' || s[5] != ':' || !h || !m || !sec || *h > 23 || *m > 59 || *sec > 59) {
        Unreadable(place, type, s);
      }
      return Variant::Date(static_cast<double>(*h * 3600 + *m * 60 + *sec) / kSecondsPerDay);
    }
  }
  Unreadable(place, type, s);
}

}  // namespace kiv::records
