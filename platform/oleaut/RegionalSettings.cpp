#include "platform/oleaut/RegionalSettings.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace kiv {

namespace {

// ICU ids use "_"; BCP 47 tags ("en-US") are accepted too.
icu::Locale MakeLocale(std::string_view name) {
  std::string id(name);
  for (char& c : id) {
    if (c == '-') c = '_';
  }
  return icu::Locale(id.c_str());
}

// Whether ICU holds data for the locale's language. For a language it does not
// know ICU would use the process default locale; we want the root settings.
bool HasData(const icu::Locale& locale) {
  static const std::set<std::string> languages = [] {
    std::set<std::string> found;
    int32_t count = 0;
    const icu::Locale* available = icu::Locale::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i) found.insert(available[i].getLanguage());
    return found;
  }();
  return !locale.isBogus() && languages.count(locale.getLanguage()) > 0;
}

void ReadNumberSymbols(const icu::Locale& locale, RegionalSettings& rs) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::DecimalFormatSymbols symbols(locale, status);
  if (U_FAILURE(status)) return;  // keep the built-in "." and ","
  const icu::UnicodeString& decimal = symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
  const icu::UnicodeString& group = symbols.getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
  if (decimal.length() > 0) rs.decimalSeparator = static_cast<char16_t>(decimal.charAt(0));
  if (group.length() > 0) rs.groupingSeparator = static_cast<char16_t>(group.charAt(0));
}

// The order of day, month and year and the first separator of a short date
// pattern such as "d/M/yy", "M/d/yy", "dd.MM.yy" or "y-MM-dd". Quoted
// literals are skipped; blanks and direction marks are no separators.
void ReadDatePattern(const icu::UnicodeString& pattern, RegionalSettings& rs) {
  std::string order;  // "dmy" in the order the fields first appear
  char16_t separator = 0;
  bool quoted = false;
  for (int32_t i = 0; i < pattern.length(); ++i) {
    const auto c = static_cast<char16_t>(pattern.charAt(i));
    if (c == u'\'') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
      const char field = c == u'd' ? 'd' : (c == u'M' || c == u'L') ? 'm' : (c == u'y' || c == u'Y' || c == u'u') ? 'y' : 0;
      if (field != 0 && order.find(field) == std::string::npos) order += field;
    } else if (order.size() == 1 && separator == 0 && c != u' ' && c != 0xA0 && c != 0x200E && c != 0x200F) {
      separator = c;
    }
  }
  if (order == "dmy") rs.dateOrder = DateOrder::DMY;
  else if (order == "mdy") rs.dateOrder = DateOrder::MDY;
  else if (order == "ymd") rs.dateOrder = DateOrder::YMD;
  if (separator != 0) rs.dateSeparator = separator;
}

void ReadDateForm(const icu::Locale& locale, RegionalSettings& rs) {
  std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
  const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(format.get());
  if (simple == nullptr) return;
  icu::UnicodeString pattern;
  simple->toPattern(pattern);
  ReadDatePattern(pattern, rs);
}

// "es_ES.UTF-8@euro" -> "es_ES"; "C", "POSIX" and nothing at all -> "en_US".
std::string LocaleNameOf(const char* value) {
  std::string name = value == nullptr ? std::string() : std::string(value);
  const std::size_t cut = name.find_first_of(".@");
  if (cut != std::string::npos) name.resize(cut);
  if (name.empty() || name == "C" || name == "POSIX") return "en_US";
  return name;
}

// The first of the variables that is set to something.
const char* FirstSet(std::initializer_list<const char*> variables) {
  for (const char* variable : variables) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

}  // namespace

RegionalSettings RegionalSettings::ForLocale(std::string_view name) {
  RegionalSettings rs;
  icu::Locale locale = MakeLocale(name);
  if (!HasData(locale)) locale = icu::Locale::getRoot();
  rs.localeName = locale.getName();
  ReadNumberSymbols(locale, rs);
  ReadDateForm(locale, rs);
  return rs;
}

const RegionalSettings& EnvironmentLocaleProvider::Lookup(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = byName_.find(name);
  if (it == byName_.end()) it = byName_.emplace(name, RegionalSettings::ForLocale(name)).first;
  return it->second;  // nodes of an unordered_map stay where they are
}

RegionalSettings EnvironmentLocaleProvider::Current() const {
  const char* all = FirstSet({"LC_ALL"});
  const char* lang = all != nullptr ? all : FirstSet({"LANG"});
  auto category = [&](const char* variable) {
    if (all != nullptr) return LocaleNameOf(all);
    const char* value = FirstSet({variable});
    return LocaleNameOf(value != nullptr ? value : lang);
  };
  const std::string numeric = category("LC_NUMERIC");
  const std::string time = category("LC_TIME");
  const std::string ctype = category("LC_CTYPE");

  RegionalSettings rs = Lookup(numeric);
  if (time != numeric) {
    const RegionalSettings& dates = Lookup(time);
    rs.dateOrder = dates.dateOrder;
    rs.dateSeparator = dates.dateSeparator;
    rs.twoDigitYearStart = dates.twoDigitYearStart;
  }
  if (ctype != numeric) rs.localeName = Lookup(ctype).localeName;
  return rs;
}

}  // namespace kiv
