// Case conversion of one character by the locale's rules, and letter tests,
// from ICU (the browser build: CaseMappingIntl.cpp).

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <string>

#include <kivinput/platform/oleaut/Conversions.h>

namespace kiv::oleaut {

namespace {

enum class Case { Upper, Lower };

// The ICU locale of the settings' name: made again only when the name differs
// from the last one asked for on this thread (a field upper-cases each
// character typed, and making a locale from its name costs more than the
// mapping). An empty name is ICU's root locale, not the process default.
const icu::Locale& LocaleOf(const std::string& name) {
  thread_local std::string lastName;
  thread_local icu::Locale last = icu::Locale::getRoot();
  if (name != lastName) {
    last = name.empty() ? icu::Locale::getRoot() : icu::Locale(name.c_str());
    lastName = name;
  }
  return last;
}

char16_t MapCase(char16_t c, const RegionalSettings& rs, Case which) {
  if (c >= 0xD800 && c <= 0xDFFF) return c;  // half of a pair has no case of its own
  icu::UnicodeString s(static_cast<UChar>(c));
  const icu::Locale& locale = LocaleOf(rs.localeName);
  if (which == Case::Upper) {
    s.toUpper(locale);
  } else {
    s.toLower(locale);
  }
  // "ß" becomes "SS": a form longer than one character leaves it as it was.
  return s.length() == 1 ? static_cast<char16_t>(s.charAt(0)) : c;
}

}  // namespace

char16_t ToUpper(char16_t c, const RegionalSettings& rs) { return MapCase(c, rs, Case::Upper); }
char16_t ToLower(char16_t c, const RegionalSettings& rs) { return MapCase(c, rs, Case::Lower); }

bool IsLetter(char16_t c) { return u_isalpha(c) != 0; }

}  // namespace kiv::oleaut
