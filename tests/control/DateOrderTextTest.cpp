// The date order a hint states follows the regional settings read from ICU.

#include <gtest/gtest.h>

#include "values/DateOrderText.h"

namespace kiv {
namespace {

TEST(DateOrderText, TellsTheOrderOfTheLocaleInForce) {
  struct Row {
    const char* locale;
    const char16_t* text;
  };
  for (const Row& r : {Row{"es_ES", u"día/mes/año"}, Row{"en_GB", u"día/mes/año"}, Row{"de_DE", u"día/mes/año"},
                       Row{"en_US", u"mes/día/año"}, Row{"ja_JP", u"año/mes/día"}, Row{"sv_SE", u"año/mes/día"}}) {
    SCOPED_TRACE(r.locale);
    EXPECT_EQ(values::DateOrderText(RegionalSettings::ForLocale(r.locale)), r.text);
  }
}

}  // namespace
}  // namespace kiv
