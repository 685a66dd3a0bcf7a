// The date order in force, in words, read from each locale's ICU data: the
// order and the separator both come from the settings.

#include <kivinput/values/DateOrder.h>

#include <gtest/gtest.h>

#include <string>

namespace kiv {
namespace {

TEST(DateOrderWords, FollowTheLocalesShortDate) {
  const struct {
    const char* locale;
    const char16_t* words;
  } table[] = {
      {"es_ES", u"día/mes/año"},
      {"en_US", u"mes/día/año"},  // the C locale's settings: month first
      {"de_DE", u"día.mes.año"},  // another separator
      {"ja_JP", u"año/mes/día"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.locale);
    EXPECT_EQ(values::DateOrderWords(RegionalSettings::ForLocale(row.locale)), Text(row.words));
  }
}

TEST(DateOrderWords, SettingsChangedByAHostAreTheOnesRead) {
  RegionalSettings rs = RegionalSettings::ForLocale("es_ES");
  rs.dateOrder = DateOrder::YMD;
  rs.dateSeparator = u'-';
  EXPECT_EQ(values::DateOrderWords(rs), Text(u"año-mes-día"));
}

}  // namespace
}  // namespace kiv
