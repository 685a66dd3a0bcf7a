#pragma once
// The user's regional settings as a value, and the providers that give the
// settings in force at the moment of a call. Nothing about the locale is
// cached by callers: every conversion asks its provider again.

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <kivinput/platform/oleaut/Export.h>

namespace kiv {

enum class DateOrder { DMY, MDY, YMD };

struct KIVINPUT_OLEAUT_EXPORT RegionalSettings {
  std::string localeName = "en_US";  // ICU locale id, also used for case rules
  char16_t decimalSeparator = u'.';
  char16_t groupingSeparator = u',';
  DateOrder dateOrder = DateOrder::MDY;
  char16_t dateSeparator = u'/';
  // Two-digit years fall into [twoDigitYearStart, twoDigitYearStart + 99].
  int twoDigitYearStart = 1930;

  // The settings of an ICU locale ("es_ES", "en-US", "de_DE"), read from ICU's
  // data. An unknown name gives ICU's root settings.
  static RegionalSettings ForLocale(std::string_view name);

  // Whether ICU knows the locale a name gives: a well-formed BCP 47 tag or
  // ICU id ("es-ES", "es_ES", "de") whose language ICU holds data for and
  // whose region, when it names one, ICU knows. "root", "und", "xx-YY" and
  // "es-QQ" are not known.
  static bool IsKnown(std::string_view name);

  friend bool operator==(const RegionalSettings&, const RegionalSettings&) = default;
};

class KIVINPUT_OLEAUT_EXPORT ILocaleProvider {
 public:
  virtual ~ILocaleProvider() = default;
  virtual RegionalSettings Current() const = 0;
};

// The user's environment: LC_ALL, then LC_NUMERIC (numbers), LC_TIME (dates)
// and LC_CTYPE (the locale name used for case rules), then LANG, read at every
// call; a variable set to the empty text counts as not set. "es_ES.UTF-8@euro"
// is taken as "es_ES"; "C", "POSIX" or nothing set give en_US. The ICU data of
// each locale name is looked up once and kept, keyed by that name.
class KIVINPUT_OLEAUT_EXPORT EnvironmentLocaleProvider final : public ILocaleProvider {
 public:
  RegionalSettings Current() const override;

 private:
  // The values of the variables at the previous call and what they gave, so
  // that an unchanged environment costs only its reading.
  struct Previous {
    std::string numeric, time, ctype;
    RegionalSettings settings;
  };

  mutable std::mutex mutex_;
  mutable std::unordered_map<std::string, RegionalSettings> byName_;
  mutable std::unique_ptr<Previous> previous_;
  const RegionalSettings& Lookup(const std::string& name) const;  // with mutex_ held
};

// Settings given explicitly; tests and hosts change them while controls run.
class KIVINPUT_OLEAUT_EXPORT FixedLocaleProvider final : public ILocaleProvider {
 public:
  explicit FixedLocaleProvider(RegionalSettings settings = RegionalSettings::ForLocale("en_US"))
      : settings_(std::move(settings)) {}
  RegionalSettings Current() const override { return settings_; }
  void Set(RegionalSettings settings) { settings_ = std::move(settings); }

 private:
  RegionalSettings settings_;
};

}  // namespace kiv
