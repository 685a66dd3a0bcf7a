// Case conversion of one character by the locale's rules, and letter tests,
// from ICU (the browser build: CaseMappingIntl.cpp).

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <kivinput/platform/oleaut/Conversions.h>

namespace kiv::oleaut {

namespace {

enum class Case { Upper, Lower };

char16_t MapCase(char16_t c, const RegionalSettings& rs, Case which) {
  if (c >= 0xD800 && c <= 0xDFFF) return c;  // half of a pair has no case of its own
  icu::UnicodeString s(static_cast<UChar>(c));
  // An empty name is ICU's root locale, not the process default.
  const icu::Locale locale = rs.localeName.empty() ? icu::Locale::getRoot() : icu::Locale(rs.localeName.c_str());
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
