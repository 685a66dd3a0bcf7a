// The settings of a locale in the browser build, from the JavaScript Intl API
// (the ICU data of the browser or of Node) in place of ICU's C++ API.

#include <emscripten.h>

#include <string>

#include <kivinput/platform/oleaut/RegionalSettings.h>

namespace {

// Fills out[0..3] with the decimal and grouping marks, the date order (1 DMY,
// 2 MDY, 3 YMD, 0 when not seen) and the short date's separator, and `name` with the canonical
// locale id ("en_GB"). Returns 0 for a name whose language Intl does not know
// (the caller then gives the root settings), 1 otherwise; a setting Intl
// does not show is left at 0.
// NOLINTNEXTLINE
EM_JS(int, kiv_intl_regional_settings, (const char* tagIn, char16_t* out, char* name, int nameSize), {
  let tag = UTF8ToString(tagIn).replace(/_/g, "-");
  let locale;
  try {
    const known = Intl.NumberFormat.supportedLocalesOf([tag], {localeMatcher: "lookup"});
    if (known.length === 0) return 0;
    locale = Intl.getCanonicalLocales(tag)[0];
  } catch (e) {
    return 0;
  }
  const at = out >> 1;
  for (const part of new Intl.NumberFormat(locale, {useGrouping: true}).formatToParts(1234567.5)) {
    if (part.type === "decimal" && HEAPU16[at] === 0) HEAPU16[at] = part.value.charCodeAt(0);
    if (part.type === "group" && HEAPU16[at + 1] === 0) HEAPU16[at + 1] = part.value.charCodeAt(0);
  }
  const parts = new Intl.DateTimeFormat(locale, {dateStyle: "short", timeZone: "UTC"})
                    .formatToParts(new Date(Date.UTC(2001, 10, 22)));
  let order = "";
  let separator = 0;
  for (const part of parts) {
    const field = part.type === "day" ? "d" : part.type === "month" ? "m" :
                  (part.type === "year" || part.type === "relatedYear") ? "y" : "";
    if (field !== "") {
      if (order.indexOf(field) < 0) order += field;
    } else if (part.type === "literal" && order.length === 1 && separator === 0) {
      for (const ch of part.value) {
        const c = ch.charCodeAt(0);
        if (/[A-Za-z]/.test(ch) || c === 0x20 || c === 0xA0 || c === 0x200E || c === 0x200F) continue;
        separator = c;
        break;
      }
    }
  }
  HEAPU16[at + 2] = order === "dmy" ? 1 : order === "mdy" ? 2 : order === "ymd" ? 3 : 0;
  HEAPU16[at + 3] = separator;
  stringToUTF8(locale.replace(/-/g, "_"), name, nameSize);
  return 1;
});

// 1 when the name is a well-formed tag or ICU id whose language Intl holds
// data for and whose region, when it names one, Intl can name; 0 otherwise.
// NOLINTNEXTLINE
EM_JS(int, kiv_intl_is_known, (const char* tagIn), {
  const tag = UTF8ToString(tagIn).replace(/_/g, "-");
  try {
    const locale = new Intl.Locale(Intl.getCanonicalLocales(tag)[0]);
    if (locale.language === "und" || locale.language === "root") return 0;
    if (Intl.NumberFormat.supportedLocalesOf([locale.language], {localeMatcher: "lookup"}).length === 0) return 0;
    if (locale.region === undefined) return 1;
    const regions = new Intl.DisplayNames(["en"], {type: "region", fallback: "none"});
    return regions.of(locale.region) === undefined ? 0 : 1;
  } catch (e) {
    return 0;
  }
});

}  // namespace

namespace kiv {

RegionalSettings RegionalSettings::ForLocale(std::string_view name) {
  RegionalSettings rs;
  char16_t found[4] = {0, 0, 0, 0};
  char canonical[96] = {0};
  if (kiv_intl_regional_settings(std::string(name).c_str(), found, canonical, sizeof canonical) == 0) {
    // The root locale's own settings, as the native build reads them from ICU's root data.
    rs.localeName.clear();
    rs.dateOrder = DateOrder::YMD;
    rs.dateSeparator = u'-';
    return rs;
  }
  rs.localeName = canonical;
  if (found[0] != 0) rs.decimalSeparator = found[0];
  if (found[1] != 0) rs.groupingSeparator = found[1];
  if (found[2] == 1) rs.dateOrder = DateOrder::DMY;
  if (found[2] == 2) rs.dateOrder = DateOrder::MDY;
  if (found[2] == 3) rs.dateOrder = DateOrder::YMD;
  if (found[3] != 0) rs.dateSeparator = found[3];
  return rs;
}

bool RegionalSettings::IsKnown(std::string_view name) {
  constexpr std::size_t kLongestTag = 100;
  if (name.empty() || name.size() > kLongestTag) return false;
  return kiv_intl_is_known(std::string(name).c_str()) != 0;
}

}  // namespace kiv
