// Fuzz target: the locale-aware readers and writers of numbers and dates,
// under a locale the input chooses. Checked:
// - IsNumeric and IsDate agree with the conversions: a text is numeric
//   exactly when ToDouble reads it, with ReadLocaleNumber's value, and a date
//   exactly when ToDate reads it, with ReadDateText's value;
// - a number or a date written under a locale reads back equal under it
//   (Integer and Long exactly; Single and Double to the digits written, so
//   that writing the value read gives the same text; dates to the second).
// Input: a locale byte, a mode byte, then the mode's bytes.

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/DateText.h>
#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/platform/oleaut/NumberText.h>
#include "fuzz/FuzzSupport.h"

namespace {

using namespace kiv;
using namespace kiv::oleaut;

constexpr const char* kLocales[] = {"es_ES", "en_US", "de_DE", "fr_FR", "en_GB", "it_IT", "pt_BR", "de_CH",
                                    "sv_SE", "ja_JP", "ar_EG", "hi_IN", "ru_RU", "fi_FI", "nl_NL", "root"};

const RegionalSettings& Settings(std::uint8_t choice) {
  static std::vector<RegionalSettings> all = [] {
    std::vector<RegionalSettings> v;
    for (const char* name : kLocales) v.push_back(RegionalSettings::ForLocale(name));
    return v;
  }();
  return all[choice % all.size()];
}

std::string Show(TextView t) { return "\"" + ToUtf8(t) + "\""; }

// A text of arbitrary code units, or of characters numbers and dates are made of.
Text TextFrom(FuzzedDataProvider& in, const RegionalSettings& rs) {
  Text t;
  const bool units = in.ConsumeBool();
  const char16_t alphabet[] = {u'0', u'1', u'2', u'5', u'9', u' ', u'+', u'-', u'.', u',', u'/', u':', u'e',
                               u'E', u'\t', u'\u00A0', u'\u202F', u'\'', rs.decimalSeparator,
                               rs.groupingSeparator, rs.dateSeparator, u'\u0663'};
  while (in.remaining_bytes() > 0 && t.size() < 64) {
    if (units) {
      t.push_back(in.ConsumeIntegral<char16_t>());
    } else {
      t.push_back(alphabet[in.ConsumeIntegralInRange<std::size_t>(0, std::size(alphabet) - 1)]);
    }
  }
  return t;
}

// The conversions of one text agree with the tests.
void CheckText(const Text& t, const RegionalSettings& rs) {
  const Variant v = Variant::String(t);
  const NumberReading reading = ReadLocaleNumber(t, rs);
  const bool numeric = IsNumeric(v, rs);
  fuzz::Check(numeric == (reading.status == NumberStatus::Ok), "IsNumeric and ReadLocaleNumber differ on " + Show(t));
  try {
    const double d = ToDouble(v, rs);
    fuzz::Check(numeric, "ToDouble reads " + Show(t) + ", which is not numeric");
    fuzz::Check(d == reading.value || (std::isnan(d) && std::isnan(reading.value)),
                "ToDouble and ReadLocaleNumber read " + Show(t) + " differently");
  } catch (const PlatformError&) {
    fuzz::Check(!numeric, "ToDouble refuses the numeric " + Show(t));
  }
  const std::optional<double> date = ReadDateText(t, rs);
  const bool isDate = IsDate(v, rs);
  fuzz::Check(isDate == date.has_value(), "IsDate and ReadDateText differ on " + Show(t));
  try {
    const double d = ToDate(v, rs);
    fuzz::Check(isDate && d == *date, "ToDate reads " + Show(t) + " other than ReadDateText");
  } catch (const PlatformError&) {
    fuzz::Check(!isDate, "ToDate refuses the date " + Show(t));
  }
  // The rest must only not crash.
  for (auto convert : {+[](const Variant& x, const RegionalSettings& r) { (void)ToInteger(x, r); },
                       +[](const Variant& x, const RegionalSettings& r) { (void)ToLong(x, r); },
                       +[](const Variant& x, const RegionalSettings& r) { (void)ToSingle(x, r); },
                       +[](const Variant& x, const RegionalSettings& r) { (void)ToBoolean(x, r); },
                       +[](const Variant& x, const RegionalSettings&) { (void)Val(x.AsString()); }}) {
    try {
      convert(v, rs);
    } catch (const PlatformError&) {
    }
  }
  try {
    (void)LeadingNumber(t, rs.decimalSeparator);
  } catch (const PlatformError&) {
  }
}

// A number written reads back: the value read writes the same text.
template <class Number>
void CheckNumber(Number x, const RegionalSettings& rs) {
  Variant v;
  if constexpr (std::is_same_v<Number, std::int16_t>) v = Variant::Integer(x);
  if constexpr (std::is_same_v<Number, std::int32_t>) v = Variant::Long(x);
  if constexpr (std::is_same_v<Number, float>) v = Variant::Single(x);
  if constexpr (std::is_same_v<Number, double>) v = Variant::Double(x);
  const Text t = ToText(v, rs);
  fuzz::Check(IsNumeric(Variant::String(t), rs), "the written number " + Show(t) + " is not numeric");
  Variant back;
  if constexpr (std::is_same_v<Number, std::int16_t>) {
    fuzz::Check(ToInteger(Variant::String(t), rs) == x, "the Integer " + Show(t) + " reads back otherwise");
    return;
  }
  if constexpr (std::is_same_v<Number, std::int32_t>) {
    fuzz::Check(ToLong(Variant::String(t), rs) == x, "the Long " + Show(t) + " reads back otherwise");
    return;
  }
  if constexpr (std::is_same_v<Number, float>) back = Variant::Single(ToSingle(Variant::String(t), rs));
  if constexpr (std::is_same_v<Number, double>) back = Variant::Double(ToDouble(Variant::String(t), rs));
  fuzz::Check(ToText(back, rs) == t, "the number " + Show(t) + " writes back as " + Show(ToText(back, rs)));
  const double relative = std::is_same_v<Number, float> ? 1e-6 : 1e-14;
  const double error = std::fabs(back.NumericValue() - static_cast<double>(x));
  fuzz::Check(error <= relative * std::fabs(static_cast<double>(x)), "the number " + Show(t) + " is far from its value");
}

// A date written reads back to the second, and its short form to the day.
void CheckDate(double d, const RegionalSettings& rs) {
  const Text t = ToText(Variant::Date(d), rs);
  fuzz::Check(IsDate(Variant::String(t), rs), "the written date " + Show(t) + " is not a date");
  const double back = ToDate(Variant::String(t), rs);
  fuzz::Check(ToText(Variant::Date(back), rs) == t, "the date " + Show(t) + " writes back otherwise");
  fuzz::Check(std::fabs(back - d) <= 1.0 / 86400, "the date " + Show(t) + " is more than a second off");
  const Text shortForm = FormatShortDate(d, rs);
  fuzz::Check(IsDate(Variant::String(shortForm), rs), "the short date " + Show(shortForm) + " is not a date");
  const double day = ToDate(Variant::String(shortForm), rs);
  fuzz::Check(Year(day) == Year(d) && Month(day) == Month(d) && Day(day) == Day(d),
              "the short date " + Show(shortForm) + " reads back as another day");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const RegionalSettings& rs = Settings(in.ConsumeIntegral<std::uint8_t>());
  switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0: CheckText(TextFrom(in, rs), rs); break;
    case 1: CheckNumber(in.ConsumeIntegral<std::int16_t>(), rs); break;
    case 2: CheckNumber(in.ConsumeIntegral<std::int32_t>(), rs); break;
    case 3: {
      // Any bits, so that subnormal numbers and the ends of the range come too.
      const float f = in.ConsumeBool() ? in.ConsumeFloatingPoint<float>()
                                       : std::bit_cast<float>(in.ConsumeIntegral<std::uint32_t>());
      if (std::isfinite(f)) CheckNumber(f, rs);
      break;
    }
    case 4: {
      const double x = in.ConsumeBool() ? in.ConsumeFloatingPoint<double>()
                                        : std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>());
      if (std::isfinite(x)) CheckNumber(x, rs);
      break;
    }
    default: {
      // A day from 01/01/0100 to 31/12/9999 and a time to the second.
      const double first = DateSerial(100, 1, 1), last = DateSerial(9999, 12, 31);
      const double day = static_cast<double>(in.ConsumeIntegralInRange<std::int32_t>(
          static_cast<std::int32_t>(first), static_cast<std::int32_t>(last)));
      const double time = in.ConsumeIntegralInRange<int>(0, 86399) / 86400.0;
      CheckDate(day < 0 ? day - time : day + time, rs);
      break;
    }
  }
  return 0;
}
