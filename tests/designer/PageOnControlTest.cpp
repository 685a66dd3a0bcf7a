// The page Custom on real controls, reached through their dispatch binding on
// a headless form: the coupled rules of the property surface act on every
// write the page makes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <kivinput/binding/KivInputDispatch.h>
#include <kivinput/control/KivInput.h>
#include <kivinput/designer/PropertyPageCustom.h>
#include <kivinput/persistence/ControlPersistence.h>
#include <kivinput/persistence/MemoryPropertyBag.h>
#include <kivinput/platform/container/FormRuntime.h>
#include <kivinput/platform/container/PropertyPageSite.h>
#include <kivinput/platform/oleaut/Conversions.h>

namespace kiv::designer {
namespace {

using ::testing::ElementsAre;

// One control on the form, with its slot and its binding.
struct PlacedControl {
  PlacedControl(FormRuntime& form, const char16_t* name, const Platform& platform)
      : slot(form.AddEdit(name)), control(slot.Box(), slot.Site(), platform) {
    control.UserControl_InitProperties();
  }
  HeadlessEditSlot& slot;
  KivInput control;
  DispatchRef dispatch = std::make_shared<KivInputDispatch>(control);
};

class PageOnControlTest : public ::testing::Test {
 protected:
  PageOnControlTest() { site.Attach(&page); }

  // Dates are day first; today is pinned to 20/02/1998.
  FixedLocaleProvider locale{RegionalSettings::ForLocale("es_ES")};
  FixedClock clock{oleaut::DateSerial(1998, 2, 20)};
  Platform platform{&locale, &clock};
  FormRuntime form;
  PlacedControl first{form, u"KivInput1", platform};
  HeadlessPropertyPageSite site;
  PropertyPageCustom page{site, locale};
};

TEST_F(PageOnControlTest, RelativeLowerDateShowsTodaysBoundAndAppliesAsAnAbsoluteDate) {
  first.control.PutMinDateVar(vvBOM);
  site.Select({first.dispatch});
  EXPECT_EQ(page.FieldText(u"txtMinDate"), u"01/02/1998");

  site.Apply();
  MemoryPropertyBag bag;
  UserControl_WriteProperties(first.control, bag);
  ASSERT_NE(bag.Find(u"MinDate"), nullptr) << "the absolute lower date is stored";
  EXPECT_EQ(oleaut::ToDate(*bag.Find(u"MinDate"), locale.Current()), oleaut::DateSerial(1998, 2, 1));
  EXPECT_EQ(first.control.GetMinDateVar(), vvBOM);

  clock.Set(oleaut::DateSerial(1998, 3, 15));
  EXPECT_EQ(first.control.GetMinDate(), Variant::Date(oleaut::DateSerial(1998, 3, 1)))
      << "the bound still moves with the calendar";
}

TEST_F(PageOnControlTest, NoBoundsShowFourEmptyFieldsThatApplyAsEmpty) {
  first.control.PutMaxNum(u"");
  first.control.PutMinNum(u"");
  site.Select({first.dispatch});
  for (const char16_t* field : {u"txtMinNum", u"txtMaxNum", u"txtMinDate", u"txtMaxDate"}) {
    EXPECT_EQ(page.FieldText(field), u"") << ToUtf8(field);
  }
  first.slot.ClearLogs();
  site.Apply();
  EXPECT_TRUE(first.control.GetMinNum().IsEmptyText());
  EXPECT_TRUE(first.control.GetMaxNum().IsEmptyText());
  EXPECT_TRUE(first.control.GetMinDate().IsEmptyText());
  EXPECT_TRUE(first.control.GetMaxDate().IsEmptyText());
  EXPECT_THAT(first.slot.Notifications(),
              ElementsAre(u"Mask", u"MaxLength", u"AllowMsgBox", u"SelectWhenFocus", u"Dec", u"AllowEmpty",
                          u"MaxDate", u"MinDate", u"MaxNum", u"MinNum"));
}

TEST_F(PageOnControlTest, LowerNumberAboveTheUpperDragsItAlong) {
  site.Select({first.dispatch});
  page.SetFieldText(u"txtMinNum", u"50");
  page.SetFieldText(u"txtMaxNum", u"10");
  first.slot.ClearLogs();
  site.Apply();
  EXPECT_EQ(first.control.GetMinNum(), Variant::Double(50));
  EXPECT_EQ(first.control.GetMaxNum(), Variant::Double(50));
  // MaxNum takes 10 first; then MinNum's setter drags MaxNum to 50.
  const auto& n = first.slot.Notifications();
  EXPECT_THAT(std::vector<Text>(n.end() - 3, n.end()), ElementsAre(u"MaxNum", u"MaxNum", u"MinNum"));
}

TEST_F(PageOnControlTest, AllowMsgBoxShowsCheckedAndUncheckingItAppliesFalse) {
  site.Select({first.dispatch});
  EXPECT_EQ(page.CheckValue(u"chkAllowMsgBox"), kChecked);
  page.ClickCheck(u"chkAllowMsgBox");
  site.Apply();
  EXPECT_FALSE(first.control.GetAllowMsgBox());
}

TEST_F(PageOnControlTest, OnlyTheFirstOfSeveralSelectedControlsIsLoadedAndChanged) {
  PlacedControl second{form, u"KivInput2", platform};
  second.control.PutDec(5);
  second.control.PutMask(u"##");
  second.slot.ClearLogs();
  site.Select({first.dispatch, second.dispatch});
  EXPECT_EQ(page.FieldText(u"txtDec"), u"2");
  EXPECT_EQ(page.FieldText(u"txtMask"), u"");
  page.SetFieldText(u"txtMask", u"###");
  site.Apply();
  EXPECT_EQ(first.control.GetMask(), u"###");
  EXPECT_EQ(second.control.GetMask(), u"##");
  EXPECT_EQ(second.control.GetDec(), 5);
  EXPECT_TRUE(second.slot.Notifications().empty());
}

TEST_F(PageOnControlTest, LoadingMarksThePageChanged) {
  ASSERT_FALSE(site.Changed());
  site.Select({first.dispatch});
  EXPECT_TRUE(site.Changed()) << "the fields' own change events run while the page loads";
}

TEST_F(PageOnControlTest, ClearedMaxLengthEndsTheApplyAfterMask) {
  first.control.PutAllowEmpty(false);
  site.Select({first.dispatch});
  page.SetFieldText(u"txtMask", u"##/##");
  page.SetFieldText(u"txtMaxLength", u"");
  page.ClickCheck(u"chkAllowEmpty");
  first.slot.ClearLogs();
  try {
    site.Apply();
    FAIL() << "the apply went through";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.code(), ErrorCode::TypeMismatch);
    EXPECT_THAT(e.what(), ::testing::StartsWith("MaxLength: "));
  }
  EXPECT_EQ(first.control.GetMask(), u"##/##");
  EXPECT_FALSE(first.control.GetAllowEmpty()) << "nothing after MaxLength is written";
  EXPECT_THAT(first.slot.Notifications(), ElementsAre(u"Mask"));
}

TEST_F(PageOnControlTest, LoadStopsAtAnIntegerControlsUpperBoundOutOfRange) {
  // A new control's MaxNum, 2147483647, is beyond a 16-bit integer.
  first.control.PutTypeInput(ccInteger);
  first.control.PutMaxDateVar(vvEOM);
  first.control.PutMaxLength(0);
  page.SetFieldText(u"txtMaxNum", u"antes");
  page.SetFieldText(u"txtMinNum", u"antes");
  try {
    site.Select({first.dispatch});
    FAIL() << "the load went through";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.code(), ErrorCode::Overflow);
    EXPECT_THAT(e.what(), ::testing::StartsWith("MaxNum: "));
  }
  EXPECT_EQ(page.FieldText(u"txtMaxLength"), u"0");
  EXPECT_EQ(page.FieldText(u"txtDec"), u"2");
  EXPECT_EQ(page.FieldText(u"txtMaxDate"), u"28/02/1998");
  EXPECT_EQ(page.FieldText(u"txtMaxNum"), u"antes");
  EXPECT_EQ(page.FieldText(u"txtMinNum"), u"antes");
}

TEST_F(PageOnControlTest, LocaleDecimalSeparatorInBothDirections) {
  first.control.PutTypeInput(ccReal);
  first.control.PutMaxNum(Variant::Double(12.5));
  site.Select({first.dispatch});
  EXPECT_EQ(page.FieldText(u"txtMaxNum"), u"12,5");
  page.SetFieldText(u"txtMaxNum", u"99,25");
  site.Apply();
  EXPECT_EQ(first.control.GetMaxNum(), Variant::Double(99.25));
}

}  // namespace
}  // namespace kiv::designer
