#include <gtest/gtest.h>

#include <kivinput/platform/oleaut/Conversions.h>
#include "LocaleFixtures.h"

namespace kiv::oleaut {
namespace {

using testing_oleaut::English;
using testing_oleaut::Spanish;

TEST(CaseMappingTest, OneCharacterByTheLocaleRules) {
  struct Row {
    char16_t lower;
    char16_t upper;
  };
  const Row rows[] = {
      {u'a', u'A'},      {u'q', u'Q'},      {u'ñ', u'Ñ'},  // 241 and 209
      {u'á', u'Á'},      {u'é', u'É'},      {u'ü', u'Ü'},      {u'ç', u'Ç'},
      {u'ø', u'Ø'},      {u'α', u'Α'},      {u'ж', u'Ж'},
  };
  for (const auto& r : rows) {
    for (const auto* rs : {&Spanish(), &English()}) {
      EXPECT_EQ(ToUpper(r.lower, *rs), r.upper) << int(r.lower);
      EXPECT_EQ(ToLower(r.upper, *rs), r.lower) << int(r.upper);
    }
  }
}

TEST(CaseMappingTest, CharactersWithoutAOneUnitCaseFormStay) {
  for (const char16_t c : {u'1', u' ', u',', u'-', u'ß', char16_t{0xD83D}}) {  // ß has "SS"; half a pair
    EXPECT_EQ(ToUpper(c, Spanish()), c) << int(c);
  }
  EXPECT_EQ(ToUpper(u'A', Spanish()), u'A');
  EXPECT_EQ(ToLower(u'a', Spanish()), u'a');
}

TEST(CaseMappingTest, FollowsTheLocaleOfTheSettings) {
  // Turkish has a dotted capital I.
  const RegionalSettings turkish = RegionalSettings::ForLocale("tr_TR");
  EXPECT_EQ(ToUpper(u'i', turkish), char16_t{0x130});
  EXPECT_EQ(ToUpper(u'i', Spanish()), u'I');
}

}  // namespace
}  // namespace kiv::oleaut
