// The settings of a locale, from ICU's data (the browser build:
// RegionalSettingsIntl.cpp).

#include <kivinput/platform/oleaut/RegionalSettings.h>

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/region.h>
#include <unicode/smpdtfmt.h>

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

bool RegionalSettings::IsKnown(std::string_view name) {
  constexpr std::size_t kLongestTag = 100;
  if (name.empty() || name.size() > kLongestTag) return false;
  std::string tag(name);
  for (char& c : tag) {
    if (c == '_') c = '-';
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
  if (U_FAILURE(status) || locale.isBogus() || *locale.getLanguage() == '\0' || !HasData(locale)) return false;
  if (*locale.getCountry() == '\0') return true;
  status = U_ZERO_ERROR;
  const icu::Region* region = icu::Region::getInstance(locale.getCountry(), status);
  return U_SUCCESS(status) && region != nullptr;
}

}  // namespace kiv
