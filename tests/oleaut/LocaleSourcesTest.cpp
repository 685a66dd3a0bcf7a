// The locale services as both builds give them: the native one reads ICU, the
// browser one the JavaScript Intl API and String methods. The expected rows
// are what the native build reads from ICU; every row runs on both builds.

#include <gtest/gtest.h>

#include <string>

#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv {
namespace {

struct SettingsRow {
  const char* name;
  const char* localeName;
  char16_t decimal;
  char16_t grouping;
  DateOrder order;
  char16_t dateSeparator;
};

void ExpectSettings(const SettingsRow& r) {
  SCOPED_TRACE(std::string("locale \"") + r.name + "\"");
  const RegionalSettings rs = RegionalSettings::ForLocale(r.name);
  EXPECT_EQ(rs.localeName, r.localeName);
  EXPECT_EQ(int(rs.decimalSeparator), int(r.decimal));
  EXPECT_EQ(int(rs.groupingSeparator), int(r.grouping));
  EXPECT_EQ(rs.dateOrder, r.order);
  EXPECT_EQ(int(rs.dateSeparator), int(r.dateSeparator));
  EXPECT_EQ(rs.twoDigitYearStart, 1930);
}

TEST(LocaleSourcesTest, TheLocalesWeShipGiveTheSettingsOfIcu) {
  const SettingsRow rows[] = {
      {"es-ES", "es_ES", u',', u'.', DateOrder::DMY, u'/'},
      {"en-US", "en_US", u'.', u',', DateOrder::MDY, u'/'},
      {"de-DE", "de_DE", u',', u'.', DateOrder::DMY, u'.'},
      {"fr-FR", "fr_FR", u',', u'\u202F', DateOrder::DMY, u'/'},  // a narrow no-break space groups
      {"pt-BR", "pt_BR", u',', u'.', DateOrder::DMY, u'/'},
      {"en-GB", "en_GB", u'.', u',', DateOrder::DMY, u'/'},
      {"it-IT", "it_IT", u',', u'.', DateOrder::DMY, u'/'},
      {"nl-NL", "nl_NL", u',', u'.', DateOrder::DMY, u'-'},
      {"ja-JP", "ja_JP", u'.', u',', DateOrder::YMD, u'/'},
      {"sv-SE", "sv_SE", u',', u'\u00A0', DateOrder::YMD, u'-'},  // a no-break space groups
      {"pl-PL", "pl_PL", u',', u'\u00A0', DateOrder::DMY, u'.'},
      {"ru-RU", "ru_RU", u',', u'\u00A0', DateOrder::DMY, u'.'},
      {"es-MX", "es_MX", u'.', u',', DateOrder::DMY, u'/'},
      {"pt-PT", "pt_PT", u',', u'\u00A0', DateOrder::DMY, u'/'},
      {"ko-KR", "ko_KR", u'.', u',', DateOrder::YMD, u'.'},
      {"zh-CN", "zh_CN", u'.', u',', DateOrder::YMD, u'/'},
      {"tr-TR", "tr_TR", u',', u'.', DateOrder::DMY, u'.'},
      {"hu-HU", "hu_HU", u',', u'\u00A0', DateOrder::YMD, u'.'},
      {"fr-CA", "fr_CA", u',', u'\u00A0', DateOrder::YMD, u'-'},
  };
  for (const auto& r : rows) ExpectSettings(r);
}

TEST(LocaleSourcesTest, NamesAreReadInEitherFormAndGivenAsIcuIds) {
  const SettingsRow rows[] = {
      {"es_ES", "es_ES", u',', u'.', DateOrder::DMY, u'/'},  // ICU ids
      {"en_US", "en_US", u'.', u',', DateOrder::MDY, u'/'},
      {"de_DE", "de_DE", u',', u'.', DateOrder::DMY, u'.'},
      {"fr_FR", "fr_FR", u',', u'\u202F', DateOrder::DMY, u'/'},
      {"ja_JP", "ja_JP", u'.', u',', DateOrder::YMD, u'/'},
      {"en_gb", "en_GB", u'.', u',', DateOrder::DMY, u'/'},  // the region in any case
      {"en", "en", u'.', u',', DateOrder::MDY, u'/'},        // a language alone
  };
  for (const auto& r : rows) ExpectSettings(r);
}

TEST(LocaleSourcesTest, ANameWithoutDataGivesTheRootSettings) {
  // Not the settings of en-US, the default of the browser and of Node: an
  // unknown locale must not pass for the user's own.
  const SettingsRow rows[] = {
      {"xx-YY", "", u'.', u',', DateOrder::YMD, u'-'},  // a language no one has data for
      {"", "", u'.', u',', DateOrder::YMD, u'-'},       // no name at all
  };
  for (const auto& r : rows) ExpectSettings(r);
}

TEST(LocaleSourcesTest, KnownLocalesAreTheOnesWithDataForTheirLanguageAndRegion) {
  struct Row {
    const char* name;
    bool known;
  };
  const Row rows[] = {
      {"es-ES", true},        {"es_ES", true},   {"de", true},     {"es-419", true},  // a region by number
      {"zh-Hant-TW", true},   {"pt-BR", true},   {"", false},      {"root", false},   {"und", false},
      {"xx-YY", false},       {"es-QQ", false},  // no such region
      {"es ES", false},       {"es--ES", false}, {"españa", false}, {"e", false},
  };
  for (const Row& r : rows) EXPECT_EQ(RegionalSettings::IsKnown(r.name), r.known) << '"' << r.name << '"';
  EXPECT_FALSE(RegionalSettings::IsKnown("es-ES-" + std::string(100, 'a'))) << "longer than any tag";
}

TEST(LocaleSourcesTest, KnownDifferencesAreNewerLocaleDataOnly) {
  // Where the browser's locale data (a newer release of the same data) has
  // changed a setting, a locale gives either ICU 72's setting, which the
  // native build reads, or the newer one, and nothing else.
  struct Row {
    SettingsRow icu72;
    SettingsRow newer;
    const char* why;
  };
  const Row rows[] = {
      {{"de-CH", "de_CH", u'.', u'\u2019', DateOrder::DMY, u'.'},
       {"de-CH", "de_CH", u'.', u'\'', DateOrder::DMY, u'.'},
       "Swiss German groups with a right single quotation mark, newer data with an apostrophe"},
      {{"en-CA", "en_CA", u'.', u',', DateOrder::MDY, u'/'},
       {"en-CA", "en_CA", u'.', u',', DateOrder::YMD, u'-'},
       "Canadian English writes short dates 12/31/99, newer data 1999-12-31"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    const RegionalSettings rs = RegionalSettings::ForLocale(r.icu72.name);
    auto same = [&rs](const SettingsRow& row) {
      return rs.localeName == row.localeName && rs.decimalSeparator == row.decimal &&
             rs.groupingSeparator == row.grouping && rs.dateOrder == row.order &&
             rs.dateSeparator == row.dateSeparator;
    };
    EXPECT_TRUE(same(r.icu72) || same(r.newer)) << "grouping U+" << std::hex << int(rs.groupingSeparator)
                                                << ", date separator U+" << int(rs.dateSeparator);
  }
}

TEST(LocaleSourcesTest, CaseMappingFollowsTheLocaleOfTheSettings) {
  const RegionalSettings english = RegionalSettings::ForLocale("en_US");
  const RegionalSettings turkish = RegionalSettings::ForLocale("tr_TR");
  const RegionalSettings root = RegionalSettings::ForLocale("");
  struct Row {
    char16_t c;
    char16_t upperEnglish, upperTurkish, upperRoot;
    char16_t lowerEnglish, lowerTurkish, lowerRoot;
    const char* why;
  };
  const Row rows[] = {
      {u'i', u'I', u'\u0130', u'I', u'i', u'i', u'i', "Turkish dotted capital I"},
      {u'I', u'I', u'I', u'I', u'i', u'\u0131', u'i', "Turkish dotless small i"},
      {u'\u0130', u'\u0130', u'\u0130', u'\u0130', u'\u0130', u'i', u'\u0130', "lower case of İ is two units but in Turkish"},
      {u'\u00DF', u'\u00DF', u'\u00DF', u'\u00DF', u'\u00DF', u'\u00DF', u'\u00DF', "ß upper is SS: two units, kept"},
      {u'\u00F1', u'\u00D1', u'\u00D1', u'\u00D1', u'\u00F1', u'\u00F1', u'\u00F1', "ñ"},
      {u'\u01C5', u'\u01C4', u'\u01C4', u'\u01C4', u'\u01C6', u'\u01C6', u'\u01C6', "title case Dž"},
      {u'\u00B5', u'\u039C', u'\u039C', u'\u039C', u'\u00B5', u'\u00B5', u'\u00B5', "micro sign upper is Greek Mu"},
      {u'\u03A3', u'\u03A3', u'\u03A3', u'\u03A3', u'\u03C3', u'\u03C3', u'\u03C3', "a lone capital sigma is not final"},
      {u'\uFB00', u'\uFB00', u'\uFB00', u'\uFB00', u'\uFB00', u'\uFB00', u'\uFB00', "ligature ff upper is FF"},
      {char16_t{0xD83D}, char16_t{0xD83D}, char16_t{0xD83D}, char16_t{0xD83D}, char16_t{0xD83D}, char16_t{0xD83D}, char16_t{0xD83D}, "half of a pair"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    EXPECT_EQ(int(oleaut::ToUpper(r.c, english)), int(r.upperEnglish));
    EXPECT_EQ(int(oleaut::ToUpper(r.c, turkish)), int(r.upperTurkish));
    EXPECT_EQ(int(oleaut::ToUpper(r.c, root)), int(r.upperRoot));
    EXPECT_EQ(int(oleaut::ToLower(r.c, english)), int(r.lowerEnglish));
    EXPECT_EQ(int(oleaut::ToLower(r.c, turkish)), int(r.lowerTurkish));
    EXPECT_EQ(int(oleaut::ToLower(r.c, root)), int(r.lowerRoot));
  }
}

TEST(LocaleSourcesTest, LettersAreTheUnicodeLetterCategory) {
  struct Row {
    char16_t c;
    bool letter;
    const char* why;
  };
  const Row rows[] = {
      {u'a', true, "Ll"},           {u'Z', true, "Lu"},          {u'\u01C5', true, "Lt"},
      {u'\u02B0', true, "Lm"},      {u'\u05D0', true, "Lo Hebrew"}, {u'\u4E00', true, "Lo CJK"},
      {u'\u00AA', true, "Lo ª"},    {u'\u0301', false, "Mn combining accent"},
      {u'5', false, "Nd"},          {u'\u2160', false, "Nl Roman numeral (alphabetic, no letter)"},
      {u'_', false, "Pc"},          {u' ', false, "Zs"},         {u'\u00A0', false, "no-break space"},
      {char16_t{0xD835}, false, "lead surrogate"}, {char16_t{0xDC00}, false, "trail surrogate"},
      {u'\uE000', false, "private use"},    {u'\uFFFF', false, "noncharacter"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(oleaut::IsLetter(r.c), r.letter) << r.why;
  }
}

TEST(LocaleSourcesTest, UtfConversionsNeedNoLocaleData) {
  struct Row {
    std::string utf8;
    Text utf16;
  };
  const Row rows[] = {
      {"a\xC3\xB1" "b", u"a\u00F1b"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},  // a pair
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},  // the last code point
      {"\xEF\xBF\xBD", u"\uFFFD"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(ToUtf8(r.utf16), r.utf8);
    EXPECT_EQ(FromUtf8(r.utf8), r.utf16);
  }
  EXPECT_EQ(ToUtf8(Text(1, char16_t{0xD800}) + u"x"), "\xEF\xBF\xBDx") << "a lone surrogate";
  struct Bad {
    std::string utf8;
    const char* at;
    const char* why;
  };
  const Bad bad[] = {
      {"ab\xC0\x80", "byte 2", "overlong NUL"},
      {"\xE0\x9F\xBF", "byte 0", "overlong three-byte form"},
      {"x\xED\xA0\x80", "byte 1", "an encoded surrogate"},
      {"\xF4\x90\x80\x80", "byte 0", "beyond U+10FFFF"},
      {"abc\xE2\x82", "byte 3", "cut short at the end"},
      {"\x80", "byte 0", "a trail byte alone"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.why);
    EXPECT_FALSE(IsValidUtf8(b.utf8));
    try {
      FromUtf8(b.utf8);
      ADD_FAILURE() << "read";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(b.at), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace kiv
