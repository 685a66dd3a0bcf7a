#pragma once
// Regional settings the tests run under: a decimal-comma and a decimal-point locale.

#include <string>

#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv::testing_oleaut {

inline const RegionalSettings& Spanish() {
  static const RegionalSettings rs = RegionalSettings::ForLocale("es_ES");
  return rs;
}
inline const RegionalSettings& English() {
  static const RegionalSettings rs = RegionalSettings::ForLocale("en_US");
  return rs;
}
inline const RegionalSettings& German() {
  static const RegionalSettings rs = RegionalSettings::ForLocale("de_DE");
  return rs;
}

inline std::string U8(TextView t) { return ToUtf8(t); }

}  // namespace kiv::testing_oleaut
