// The page's layout data, its field state and the changed flag.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include <kivinput/binding/TypeLibrary.h>
#include <kivinput/designer/PropertyPageCustom.h>
#include <kivinput/platform/container/PropertyPageSite.h>
#include "tests/designer/RecordingControl.h"

namespace kiv::designer {
namespace {

struct FieldRow {
  const char16_t* name;
  FieldKind kind;
  const char16_t* caption;
  int left;
  int top;
  int height;
  const char16_t* property;
};

// Two columns, each read top to bottom; the tab order follows the rows.
constexpr FieldRow kExpectedFields[] = {
    {u"lblMinNum", FieldKind::Label, u"MinNum:", 90, 120, 240, u""},
    {u"txtMinNum", FieldKind::TextBox, u"", 90, 370, 330, u"MinNum"},
    {u"lblMaxNum", FieldKind::Label, u"MaxNum:", 90, 770, 240, u""},
    {u"txtMaxNum", FieldKind::TextBox, u"", 90, 1020, 330, u"MaxNum"},
    {u"lblMinDate", FieldKind::Label, u"MinDate:", 90, 1420, 240, u""},
    {u"txtMinDate", FieldKind::TextBox, u"", 90, 1670, 330, u"MinDate"},
    {u"lblMaxDate", FieldKind::Label, u"MaxDate:", 90, 2070, 240, u""},
    {u"txtMaxDate", FieldKind::TextBox, u"", 90, 2320, 330, u"MaxDate"},
    {u"chkAllowEmpty", FieldKind::CheckBox, u"AllowEmpty", 90, 2720, 285, u"AllowEmpty"},
    {u"lblDec", FieldKind::Label, u"Dec:", 3000, 120, 240, u""},
    {u"txtDec", FieldKind::TextBox, u"", 3000, 370, 330, u"Dec"},
    {u"chkSelectWhenFocus", FieldKind::CheckBox, u"SelectWhenFocus", 3000, 770, 285, u"SelectWhenFocus"},
    {u"chkAllowMsgBox", FieldKind::CheckBox, u"AllowMsgBox", 3000, 1420, 285, u"AllowMsgBox"},
    {u"lblMaxLength", FieldKind::Label, u"MaxLength:", 3000, 2070, 240, u""},
    {u"txtMaxLength", FieldKind::TextBox, u"", 3000, 2320, 330, u"MaxLength"},
    {u"lblMask", FieldKind::Label, u"Mask:", 3000, 2720, 240, u""},
    {u"txtMask", FieldKind::TextBox, u"", 3000, 2970, 330, u"Mask"},
};

TEST(CustomPageLayout, FormAndFieldsAsDesigned) {
  const PageForm& form = PropertyPageCustom::Form();
  EXPECT_EQ(form.caption, u"Custom");
  EXPECT_EQ(form.width, 5925);
  EXPECT_EQ(form.height, 3495);
  ASSERT_EQ(form.fields.size(), std::size(kExpectedFields));
  for (std::size_t i = 0; i < form.fields.size(); ++i) {
    const PageField& f = form.fields[i];
    const FieldRow& e = kExpectedFields[i];
    SCOPED_TRACE(ToUtf8(e.name));
    EXPECT_EQ(f.name, e.name);
    EXPECT_EQ(f.kind, e.kind);
    EXPECT_EQ(f.caption, e.caption);
    EXPECT_EQ(f.left, e.left);
    EXPECT_EQ(f.top, e.top);
    EXPECT_EQ(f.width, 2700);
    EXPECT_EQ(f.height, e.height);
    EXPECT_EQ(f.tabIndex, static_cast<int>(i));
    EXPECT_EQ(f.property, e.property);
    EXPECT_EQ(FindCustomField(e.name), &f);
  }
  EXPECT_EQ(FindCustomField(u"txtminnum"), nullptr) << "field names are exact";
}

TEST(CustomPageLayout, FieldsOfAColumnDoNotOverlap) {
  const auto fields = PropertyPageCustom::Form().fields;
  for (const PageField& a : fields) {
    for (const PageField& b : fields) {
      if (&a == &b || a.left != b.left) continue;
      const bool apart = a.top + a.height <= b.top || b.top + b.height <= a.top;
      EXPECT_TRUE(apart) << ToUtf8(a.name) << " and " << ToUtf8(b.name);
    }
    EXPECT_LE(a.left + a.width, PropertyPageCustom::Form().width) << ToUtf8(a.name);
    EXPECT_LE(a.top + a.height, PropertyPageCustom::Form().height) << ToUtf8(a.name);
  }
}

TEST(CustomPageLayout, IsTheFirstOfTheClassPages) {
  const auto pages = typelib::PropertyPages();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(FromUtf8(pages[0]), PropertyPageCustom::Form().name);
  EXPECT_EQ(pages[1], "StandardColor");
  EXPECT_EQ(pages[2], "StandardFont");
}

class PageFieldsTest : public ::testing::Test {
 protected:
  PageFieldsTest() { site.Attach(&page); }
  FixedLocaleProvider locale{RegionalSettings::ForLocale("en_US")};
  HeadlessPropertyPageSite site;
  PropertyPageCustom page{site, locale};
};

TEST_F(PageFieldsTest, EveryEditableFieldMarksThePageChanged) {
  for (const PageField& f : PropertyPageCustom::Form().fields) {
    if (f.kind == FieldKind::Label) continue;
    site.SetChanged(false);
    if (f.kind == FieldKind::TextBox) {
      page.SetFieldText(f.name, u"x");
    } else {
      page.ClickCheck(f.name);
    }
    EXPECT_TRUE(site.Changed()) << ToUtf8(f.name);
  }
}

TEST_F(PageFieldsTest, EveryHandlerMarksThePageChanged) {
  using Handler = void (PropertyPageCustom::*)();
  for (Handler h : {&PropertyPageCustom::txtMask_Change, &PropertyPageCustom::txtMaxLength_Change,
                    &PropertyPageCustom::txtDec_Change, &PropertyPageCustom::txtMaxDate_Change,
                    &PropertyPageCustom::txtMinDate_Change, &PropertyPageCustom::txtMaxNum_Change,
                    &PropertyPageCustom::txtMinNum_Change, &PropertyPageCustom::chkAllowMsgBox_Click,
                    &PropertyPageCustom::chkSelectWhenFocus_Click, &PropertyPageCustom::chkAllowEmpty_Click}) {
    site.SetChanged(false);
    (page.*h)();
    EXPECT_TRUE(site.Changed());
  }
}

TEST_F(PageFieldsTest, OnlyARealChangeRaisesTheFieldEvent) {
  page.SetFieldText(u"txtMask", u"##");
  page.SetCheckValue(u"chkAllowEmpty", kChecked);
  site.SetChanged(false);
  page.SetFieldText(u"txtMask", u"##");
  page.SetCheckValue(u"chkAllowEmpty", kChecked);
  EXPECT_FALSE(site.Changed());
}

TEST_F(PageFieldsTest, ClickTogglesChecked) {
  struct Row {
    int before;
    int after;
  };
  for (const Row& r : {Row{kUnchecked, kChecked}, Row{kChecked, kUnchecked}, Row{kGrayed, kChecked}}) {
    page.SetCheckValue(u"chkAllowMsgBox", r.before);
    page.ClickCheck(u"chkAllowMsgBox");
    EXPECT_EQ(page.CheckValue(u"chkAllowMsgBox"), r.after) << "from " << r.before;
  }
}

TEST_F(PageFieldsTest, BadFieldAccessSaysWhatAndWhere) {
  struct Row {
    std::function<void()> access;
    ErrorCode code;
    const char* says;
  };
  const Row rows[] = {
      {[&] { page.FieldText(u"txtNada"); }, ErrorCode::InvalidProcedureCall, "no field named txtNada"},
      {[&] { page.SetFieldText(u"chkAllowEmpty", u"1"); }, ErrorCode::InvalidProcedureCall,
       "chkAllowEmpty is a check box, not a text box"},
      {[&] { page.CheckValue(u"lblMask"); }, ErrorCode::InvalidProcedureCall, "lblMask is a label"},
      {[&] { page.SetCheckValue(u"chkAllowEmpty", 3); }, ErrorCode::InvalidPropertyValue, "takes 0, 1 or 2, not 3"},
  };
  for (const Row& r : rows) {
    try {
      r.access();
      ADD_FAILURE() << "no failure for: " << r.says;
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.code(), r.code);
      EXPECT_THAT(e.what(), ::testing::HasSubstr(r.says));
    }
  }
}

TEST_F(PageFieldsTest, ApplyClearsTheChangedFlagOnlyWhenItSucceeds) {
  std::vector<std::string> log;
  auto control = std::make_shared<testing_designer::RecordingControl>("c", log);
  for (const PageTransfer& t : CustomPageTransfers()) control->Set(std::u16string(t.property), Variant::Integer(1));
  site.Select({control});
  site.Apply();
  EXPECT_FALSE(site.Changed());
  page.SetFieldText(u"txtDec", u"");
  EXPECT_THROW(site.Apply(), PlatformError);
  EXPECT_TRUE(site.Changed());
}

}  // namespace
}  // namespace kiv::designer
