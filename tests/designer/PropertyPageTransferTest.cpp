// The page's transfers against a recording stand-in: order, fresh access to
// the selection, conversions, and where a failure stops them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <kivinput/designer/PropertyPageCustom.h>
#include <kivinput/platform/container/PropertyPageSite.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include "tests/designer/RecordingControl.h"

namespace kiv::designer {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing_designer::RecordingControl;

class PageTransferTest : public ::testing::Test {
 protected:
  PageTransferTest() {
    site.Attach(&page);
    site.SetAccessObserver([this](std::size_t index) { log.push_back("site " + std::to_string(index)); });
    first->Set(u"Mask", u"");
    first->Set(u"MaxLength", Variant::Integer(0));
    first->Set(u"AllowMsgBox", Variant::Boolean(true));
    first->Set(u"SelectWhenFocus", Variant::Boolean(false));
    first->Set(u"Dec", Variant::Integer(2));
    first->Set(u"AllowEmpty", Variant::Boolean(true));
    first->Set(u"MaxDate", u"");
    first->Set(u"MinDate", u"");
    first->Set(u"MaxNum", Variant::Double(100));
    first->Set(u"MinNum", Variant::Double(0));
  }

  std::vector<std::string> log;
  FixedLocaleProvider locale{RegionalSettings::ForLocale("es_ES")};
  HeadlessPropertyPageSite site;
  PropertyPageCustom page{site, locale};
  std::shared_ptr<RecordingControl> first = std::make_shared<RecordingControl>("first", log);
};

TEST_F(PageTransferTest, LoadAsksForTheFirstControlAfreshBeforeEachOfTheTenReads) {
  site.Select({first});
  EXPECT_THAT(log, ElementsAre("site 0", "first: get Mask", "site 0", "first: get MaxLength", "site 0",
                               "first: get AllowMsgBox", "site 0", "first: get SelectWhenFocus", "site 0",
                               "first: get Dec", "site 0", "first: get AllowEmpty", "site 0", "first: get MaxDate",
                               "site 0", "first: get MinDate", "site 0", "first: get MaxNum", "site 0",
                               "first: get MinNum"));
}

TEST_F(PageTransferTest, ApplyWritesAllTenInTheSameOrderEvenUnedited) {
  site.Select({first});
  log.clear();
  site.Apply();
  EXPECT_THAT(log, ElementsAre("site 0", "first: put Mask = String \"\"", "site 0", "first: put MaxLength = Integer 0",
                               "site 0", "first: put AllowMsgBox = Boolean True", "site 0",
                               "first: put SelectWhenFocus = Boolean False", "site 0", "first: put Dec = Integer 2",
                               "site 0", "first: put AllowEmpty = Boolean True", "site 0",
                               "first: put MaxDate = String \"\"", "site 0", "first: put MinDate = String \"\"",
                               "site 0", "first: put MaxNum = String \"100\"", "site 0",
                               "first: put MinNum = String \"0\""));
}

TEST_F(PageTransferTest, OnlyTheFirstOfSeveralSelectedControlsIsLoadedAndChanged) {
  auto second = std::make_shared<RecordingControl>("second", log);
  second->Set(u"Mask", u"##");
  site.Select({first, second});
  page.SetFieldText(u"txtMask", u"(###)");
  site.Apply();
  for (const std::string& line : log) EXPECT_THAT(line, ::testing::Not(::testing::StartsWith("second")));
  EXPECT_EQ(first->Get(u"Mask"), Variant(u"(###)"));
  EXPECT_EQ(second->Get(u"Mask"), Variant(u"##"));
}

struct LoadedText {
  const char* why;
  const char* locale;
  Variant value;
  const char16_t* text;
};
void PrintTo(const LoadedText& row, std::ostream* os) { *os << row.why; }

class LoadedTextTest : public PageTransferTest, public ::testing::WithParamInterface<LoadedText> {};

TEST_P(LoadedTextTest, TextBoxShowsThePropertyAsText) {
  const LoadedText& c = GetParam();
  locale.Set(RegionalSettings::ForLocale(c.locale));
  first->Set(u"MaxNum", c.value);
  site.Select({first});
  EXPECT_EQ(ToUtf8(page.FieldText(u"txtMaxNum")), ToUtf8(c.text)) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, LoadedTextTest,
    ::testing::Values(
        LoadedText{"decimal comma of the locale", "es_ES", Variant::Double(12.5), u"12,5"},
        LoadedText{"decimal point of the locale", "en_US", Variant::Double(12.5), u"12.5"},
        LoadedText{"a negative number has its sign and no leading blank", "es_ES", Variant::Double(-3), u"-3"},
        LoadedText{"an Integer bound in plain form", "es_ES", Variant::Integer(-32768), u"-32768"},
        LoadedText{"an empty bound is the empty text", "es_ES", Variant(u""), u""},
        LoadedText{"a date in the short date form, day first", "es_ES", Variant::Date(35855), u"01/03/1998"},
        LoadedText{"a date in the short date form, month first", "en_US", Variant::Date(35855), u"03/01/1998"}));

TEST_F(PageTransferTest, ZeroMaxLengthLoadsAsZero) {
  site.Select({first});
  EXPECT_EQ(page.FieldText(u"txtMaxLength"), u"0");
  EXPECT_EQ(page.FieldText(u"txtDec"), u"2");
}

TEST_F(PageTransferTest, CheckBoxTakesThePropertyAndOne) {
  struct Row {
    Variant value;
    int checked;
  };
  // Integer 2 would be "true" to a test for non-zero; the bitwise and says 0.
  for (const Row& r : {Row{Variant::Boolean(true), 1}, Row{Variant::Boolean(false), 0}, Row{Variant::Integer(3), 1},
                       Row{Variant::Integer(2), 0}}) {
    first->Set(u"AllowEmpty", r.value);
    site.Select({first});
    EXPECT_EQ(page.CheckValue(u"chkAllowEmpty"), r.checked) << Describe(r.value);
  }
}

TEST_F(PageTransferTest, ApplyConvertsIntegersByLocaleAndChecksByValue) {
  site.Select({first});
  page.SetFieldText(u"txtMaxLength", u"2,5");  // half to the even neighbour under a decimal comma
  page.SetFieldText(u"txtDec", u" 4 ");
  page.SetCheckValue(u"chkAllowMsgBox", kGrayed);  // only a checked box writes true
  page.SetCheckValue(u"chkSelectWhenFocus", kChecked);
  page.SetFieldText(u"txtMask", u" ##/##");       // the mask goes as typed
  page.SetFieldText(u"txtMinNum", u"abc");         // a bound goes as text, for its setter to judge
  site.Apply();
  EXPECT_EQ(first->Get(u"MaxLength"), Variant::Integer(2));
  EXPECT_EQ(first->Get(u"Dec"), Variant::Integer(4));
  EXPECT_EQ(first->Get(u"AllowMsgBox"), Variant::Boolean(false));
  EXPECT_EQ(first->Get(u"SelectWhenFocus"), Variant::Boolean(true));
  EXPECT_EQ(first->Get(u"Mask"), Variant(u" ##/##"));
  EXPECT_EQ(first->Get(u"MinNum"), Variant(u"abc"));
}

TEST_F(PageTransferTest, NonNumericIntegerTextEndsTheApplyAtThatProperty) {
  struct Row {
    const char16_t* field;
    const char16_t* text;
    const char* lastWrite;
    const char* where;
  };
  for (const Row& r : {Row{u"txtMaxLength", u"", "first: put Mask", "MaxLength: "},
                       Row{u"txtMaxLength", u"doce", "first: put Mask", "MaxLength: "},
                       Row{u"txtDec", u"", "first: put SelectWhenFocus", "Dec: "}}) {
    site.Select({first});
    page.SetFieldText(r.field, r.text);
    log.clear();
    try {
      site.Apply();
      ADD_FAILURE() << "apply of " << ToUtf8(r.text) << " succeeded";
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.code(), ErrorCode::TypeMismatch);
      EXPECT_THAT(e.what(), ::testing::StartsWith(r.where));
    }
    std::vector<std::string> puts;
    for (const std::string& line : log) {
      if (line.starts_with("first: put")) puts.push_back(line.substr(0, line.find(" =")));
    }
    ASSERT_FALSE(puts.empty());
    EXPECT_EQ(puts.back(), r.lastWrite) << ToUtf8(r.field);
  }
}

TEST_F(PageTransferTest, FailingWriteKeepsEarlierWritesAndSkipsLaterOnes) {
  site.Select({first});
  page.SetFieldText(u"txtMask", u"###");
  page.SetFieldText(u"txtMinNum", u"7");
  first->FailOn("put AllowEmpty", ErrorCode::InvalidPropertyValue);
  log.clear();
  EXPECT_THROW(site.Apply(), PlatformError);
  EXPECT_EQ(first->Get(u"Mask"), Variant(u"###"));
  EXPECT_EQ(first->Get(u"MinNum"), Variant::Double(0));
  EXPECT_EQ(log.back(), "first: put AllowEmpty = Boolean True");
}

TEST_F(PageTransferTest, FailingReadStopsTheLoadAndLaterFieldsKeepTheirText) {
  page.SetFieldText(u"txtMaxNum", u"antes");
  page.SetFieldText(u"txtMinNum", u"antes");
  first->Set(u"MaxDate", Variant::Date(35855));
  first->FailOn("get MaxNum", ErrorCode::Overflow);
  try {
    site.Select({first});
    FAIL() << "the load went through";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.code(), ErrorCode::Overflow);
    EXPECT_THAT(e.what(), ::testing::HasSubstr("MaxNum"));
  }
  EXPECT_EQ(page.FieldText(u"txtMaxDate"), u"01/03/1998");
  EXPECT_EQ(page.FieldText(u"txtMaxNum"), u"antes");
  EXPECT_EQ(page.FieldText(u"txtMinNum"), u"antes");
  EXPECT_EQ(log.back(), "first: get MaxNum");
}

TEST_F(PageTransferTest, FailingAccessToTheSelectionEndsTheTransfer) {
  site.Select({first});
  log.clear();
  site.FailAccess(3);  // before the third write, AllowMsgBox
  EXPECT_THROW(site.Apply(), PlatformError);
  EXPECT_THAT(log, ElementsAre("site 0", "first: put Mask = String \"\"", "site 0",
                               "first: put MaxLength = Integer 0", "site 0"));
}

TEST_F(PageTransferTest, AnEmptySelectionFailsWithoutTouchingAnything) {
  EXPECT_THROW(site.Select({}), PlatformError);
  EXPECT_EQ(log, std::vector<std::string>({"site 0"}));
}

TEST_F(PageTransferTest, TransfersRunInTheFixedOrder) {
  std::vector<std::u16string_view> properties;
  for (const PageTransfer& t : CustomPageTransfers()) {
    properties.push_back(t.property);
    const PageField* f = FindCustomField(t.field);
    ASSERT_NE(f, nullptr) << ToUtf8(t.field);
    EXPECT_EQ(f->property, t.property);
  }
  EXPECT_THAT(properties, ElementsAreArray<std::u16string_view>({u"Mask", u"MaxLength", u"AllowMsgBox",
                                                                 u"SelectWhenFocus", u"Dec", u"AllowEmpty",
                                                                 u"MaxDate", u"MinDate", u"MaxNum", u"MinNum"}));
}

}  // namespace
}  // namespace kiv::designer
