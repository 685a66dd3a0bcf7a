#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <unicode/locid.h>

#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/Platform.h>
#include "LocaleFixtures.h"

namespace kiv {
namespace {

using testing_oleaut::U8;

TEST(RegionalSettingsTest, EveryIcuLocaleReadsBackItsOwnForms) {
  // Whatever ICU's short date pattern looks like, the order and separator
  // taken from it must give dates and numbers the same settings read back.
  int32_t count = 0;
  const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
  ASSERT_GT(count, 100);
  const double date = oleaut::DateSerial(1998, 3, 1);
  for (int32_t i = 0; i < count; ++i) {
    const RegionalSettings rs = RegionalSettings::ForLocale(locales[i].getName());
    SCOPED_TRACE(locales[i].getName());
    EXPECT_NE(rs.decimalSeparator, rs.groupingSeparator);
    const Text shortDate = oleaut::FormatShortDate(date, rs);
    ASSERT_TRUE(oleaut::IsDate(Variant(shortDate), rs)) << U8(shortDate);
    EXPECT_EQ(oleaut::ToDate(Variant(shortDate), rs), date) << U8(shortDate);
    const Text number = oleaut::ToText(Variant::Double(-1234.5), rs);
    ASSERT_TRUE(oleaut::IsNumeric(Variant(number), rs)) << U8(number);
    EXPECT_EQ(oleaut::ToDouble(Variant(number), rs), -1234.5) << U8(number);
  }
}

TEST(RegionalSettingsTest, UnknownLocaleGivesTheRootSettings) {
  const RegionalSettings rs = RegionalSettings::ForLocale("xx_YY");
  EXPECT_EQ(rs.decimalSeparator, u'.');
  EXPECT_EQ(rs.dateOrder, DateOrder::YMD);
  EXPECT_EQ(rs.dateSeparator, u'-');
  EXPECT_EQ(rs, RegionalSettings::ForLocale(""));
}

TEST(RegionalSettingsTest, DefaultValueIsEnglishUnitedStates) {
  EXPECT_EQ(RegionalSettings{}, RegionalSettings::ForLocale("en_US"));
}

// Sets locale variables for one test and puts the old values back afterwards.
class EnvironmentTest : public ::testing::Test {
 protected:
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LC_CTYPE", "LANG"};

  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) {
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
  }
  static void Set(const char* name, const char* value) { setenv(name, value, 1); }

  EnvironmentLocaleProvider provider_;

 private:
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(EnvironmentTest, FollowsChangesBetweenTwoCalls) {
  Set("LANG", "es_ES.UTF-8");
  const RegionalSettings first = provider_.Current();
  EXPECT_EQ(first.decimalSeparator, u',');
  EXPECT_EQ(U8(oleaut::ToText(Variant::Double(1.5), provider_.Current())), "1,5");

  Set("LANG", "en_US.UTF-8");
  EXPECT_EQ(provider_.Current().decimalSeparator, u'.');
  EXPECT_EQ(U8(oleaut::ToText(Variant::Double(1.5), provider_.Current())), "1.5");

  Set("LC_ALL", "de_DE.UTF-8@euro");  // LC_ALL goes before LANG
  EXPECT_EQ(provider_.Current(), RegionalSettings::ForLocale("de_DE"));
  unsetenv("LC_ALL");
  EXPECT_EQ(provider_.Current(), RegionalSettings::ForLocale("en_US"));
}

TEST_F(EnvironmentTest, NumbersAndDatesFromTheirOwnVariables) {
  Set("LANG", "fr_FR.UTF-8");
  Set("LC_NUMERIC", "en_US.UTF-8");
  Set("LC_TIME", "de_DE.UTF-8");
  const RegionalSettings rs = provider_.Current();
  EXPECT_EQ(rs.decimalSeparator, u'.');
  EXPECT_EQ(rs.groupingSeparator, u',');
  EXPECT_EQ(rs.dateOrder, DateOrder::DMY);
  EXPECT_EQ(rs.dateSeparator, u'.');
  EXPECT_EQ(rs.localeName, "fr_FR");  // case rules follow LC_CTYPE, here through LANG

  // One variable changed alone changes only its part at the next call.
  Set("LC_TIME", "en_US.UTF-8");
  EXPECT_EQ(provider_.Current().dateOrder, DateOrder::MDY);
  EXPECT_EQ(provider_.Current().decimalSeparator, u'.');
  unsetenv("LC_NUMERIC");
  EXPECT_EQ(provider_.Current().decimalSeparator, u',');  // from LANG again
  EXPECT_EQ(provider_.Current().dateOrder, DateOrder::MDY);
  Set("LC_CTYPE", "tr_TR.UTF-8");
  EXPECT_EQ(provider_.Current().localeName, "tr_TR");
}

TEST_F(EnvironmentTest, NamesWithoutLocaleDataMeanEnglishUnitedStates) {
  for (const char* value : {"C", "POSIX", "C.UTF-8", ""}) {
    Set("LANG", value);
    EXPECT_EQ(provider_.Current(), RegionalSettings::ForLocale("en_US")) << "LANG=" << value;
  }
  unsetenv("LANG");
  EXPECT_EQ(provider_.Current(), RegionalSettings::ForLocale("en_US"));
  Set("LC_ALL", "");  // set but empty counts as not set
  Set("LANG", "es_ES");
  EXPECT_EQ(provider_.Current(), RegionalSettings::ForLocale("es_ES"));
}

TEST(FixedLocaleProviderTest, ChangingTheSettingsChangesTheNextCall) {
  FixedLocaleProvider provider(RegionalSettings::ForLocale("es_ES"));
  const Platform platform{&provider, DefaultPlatform().clock};
  const Variant typed(u"1,5");
  EXPECT_TRUE(oleaut::IsNumeric(typed, platform.Settings()));
  EXPECT_EQ(U8(oleaut::FormatShortDate(oleaut::DateSerial(1998, 3, 1), platform.Settings())), "01/03/1998");

  provider.Set(RegionalSettings::ForLocale("en_US"));
  EXPECT_FALSE(oleaut::IsNumeric(typed, platform.Settings()));
  EXPECT_EQ(U8(oleaut::FormatShortDate(oleaut::DateSerial(1998, 3, 1), platform.Settings())), "03/01/1998");
}

TEST(ClockTest, FixedClockIsPinnedAndMovable) {
  FixedClock clock(oleaut::DateSerial(1998, 2, 20));
  EXPECT_EQ(clock.Today(), oleaut::DateSerial(1998, 2, 20));
  clock.Set(oleaut::DateSerial(2000, 2, 29));
  EXPECT_EQ(clock.Today(), oleaut::DateSerial(2000, 2, 29));
}

TEST(ClockTest, SystemClockGivesTodayWithoutTime) {
  const double today = DefaultPlatform().Today();
  EXPECT_EQ(today, std::floor(today));
  // Within a day of the UTC date, whatever the time zone.
  const auto utcDays = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()).time_since_epoch().count();
  const double utcSerial = static_cast<double>(utcDays) + 25569.0;  // 01/01/1970 is serial 25569
  EXPECT_LE(std::fabs(today - utcSerial), 1.0);
}

}  // namespace
}  // namespace kiv
