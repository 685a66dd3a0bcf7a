// The box's creation settings and the properties it keeps.

#include <gtest/gtest.h>

#include <limits>

#include <kivinput/platform/maskedit/MaskedEditBox.h>
#include "RecordingSink.h"

namespace kiv {
namespace {

using testing_maskedit::ErrorOf;

TEST(PropertiesTest, ANewBoxHasItsCreationSettings) {
  MaskedEditBox box;
  EXPECT_EQ(box.GetText(), u"");
  EXPECT_EQ(box.GetMask(), u"");
  EXPECT_EQ(box.PromptChar(), u'_');
  EXPECT_EQ(box.GetFont()->Name(), u"Tahoma");
  EXPECT_EQ(box.GetFont()->Size(), 8.25);
  EXPECT_FALSE(box.GetFont()->Bold());
  EXPECT_FALSE(box.GetFont()->Italic());
  EXPECT_EQ(box.GetBackColor(), kSysColorWindowBackground);
  EXPECT_EQ(box.GetForeColor(), kSysColorWindowText);
  EXPECT_EQ(box.GetLeft(), 0.0F);
  EXPECT_EQ(box.GetTop(), 0.0F);
  EXPECT_EQ(box.GetWidth(), 1275.0F);
  EXPECT_EQ(box.GetHeight(), 285.0F);
  EXPECT_TRUE(box.GetEnabled());
  EXPECT_EQ(box.GetMaxLength(), 64);
  EXPECT_EQ(box.GetSelStart(), 0);
  EXPECT_EQ(box.GetSelLength(), 0);
}

TEST(PropertiesTest, SelectionIsClampedToTheText) {
  MaskedEditBox box;
  box.PutText(u"abcdef");
  box.PutSelStart(99);
  EXPECT_EQ(box.GetSelStart(), 6);
  box.PutSelStart(2);
  box.PutSelLength(99);
  EXPECT_EQ(box.GetSelLength(), 4);
  EXPECT_EQ(box.GetSelText(), u"cdef");
  box.PutSelStart(1);  // a new caret position collapses the selection
  EXPECT_EQ(box.GetSelLength(), 0);
  EXPECT_EQ(box.GetSelText(), u"");
}

TEST(PropertiesTest, NegativeOrOutOfRangeValuesAreRefused) {
  MaskedEditBox box;
  box.PutText(u"abc");
  box.PutSelStart(1);
  box.PutSelLength(1);
  EXPECT_EQ(ErrorOf([&] { box.PutSelStart(-1); }), ErrorCode::InvalidPropertyValue);
  EXPECT_EQ(ErrorOf([&] { box.PutSelLength(-1); }), ErrorCode::InvalidPropertyValue);
  EXPECT_EQ(ErrorOf([&] { box.PutMaxLength(-1); }), ErrorCode::InvalidPropertyValue);
  EXPECT_EQ(ErrorOf([&] { box.PutMousePointer(16); }), ErrorCode::InvalidPropertyValue);
  EXPECT_EQ(ErrorOf([&] { box.PutMousePointer(-1); }), ErrorCode::InvalidPropertyValue);
  EXPECT_EQ(ErrorOf([&] { box.PutWidth(-1.0F); }), ErrorCode::InvalidPropertyValue);
  EXPECT_EQ(ErrorOf([&] { box.PutHeight(-0.5F); }), ErrorCode::InvalidPropertyValue);
  // A place or size that is no number at all.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(ErrorOf([&] { box.PutWidth(nan); }), ErrorCode::InvalidPropertyValue);
  EXPECT_EQ(ErrorOf([&] { box.PutHeight(inf); }), ErrorCode::InvalidPropertyValue);
  EXPECT_EQ(ErrorOf([&] { box.PutLeft(nan); }), ErrorCode::InvalidPropertyValue);
  EXPECT_EQ(ErrorOf([&] { box.PutTop(-inf); }), ErrorCode::InvalidPropertyValue);
  try {
    box.PutHeight(-0.5F);
  } catch (const PlatformError& e) {
    EXPECT_NE(e.description().find("Height cannot be negative (-0.5)"), std::string::npos) << e.description();
  }
  EXPECT_EQ(ErrorOf([&] { box.PutRefFont(nullptr); }), ErrorCode::ObjectRequired);
  // Nothing was taken.
  EXPECT_EQ(box.GetSelStart(), 1);
  EXPECT_EQ(box.GetSelLength(), 1);
  EXPECT_EQ(box.GetMaxLength(), 64);
  EXPECT_EQ(box.GetMousePointer(), 0);
  EXPECT_EQ(box.GetWidth(), 1275.0F);
  EXPECT_EQ(box.GetHeight(), 285.0F);
  EXPECT_EQ(box.GetLeft(), 0.0F);
  EXPECT_EQ(box.GetTop(), 0.0F);
  ASSERT_NE(box.GetFont(), nullptr);

  box.PutMousePointer(99);  // a custom pointer
  EXPECT_EQ(box.GetMousePointer(), 99);
}

TEST(PropertiesTest, TheFontIsKeptByReference) {
  MaskedEditBox box;
  auto font = std::make_shared<Font>(u"Arial", 10.0);
  box.PutRefFont(font);
  EXPECT_EQ(box.GetFont(), font);
  font->SetBold(true);  // a change through the caller's reference is the box's font
  EXPECT_TRUE(box.GetFont()->Bold());
}

// Boxes that share one font object (a new box's default font, or one given
// with ShareFont) each give out a font of their own: a change through it
// changes that box alone, and the shared object stays as it was.
TEST(PropertiesTest, ASharedFontIsCopiedBeforeItIsGivenOut) {
  const auto shared = std::make_shared<Font>(u"Arial", 10.0);
  struct Case {
    const char* what;
    void (*give)(MaskedEditBox&, const FontRef&);
    std::u16string_view name;  // what both boxes show before the change
  };
  const Case cases[] = {
      {"the default font of new boxes", [](MaskedEditBox&, const FontRef&) {}, u"Tahoma"},
      {"a font given with ShareFont", [](MaskedEditBox& b, const FontRef& f) { b.ShareFont(f); }, u"Arial"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MaskedEditBox first;
    MaskedEditBox second;
    c.give(first, shared);
    c.give(second, shared);
    EXPECT_EQ(first.ShownFont().Name(), c.name);
    const FontRef mine = first.GetFont();
    EXPECT_NE(mine, shared);
    EXPECT_EQ(first.GetFont(), mine);  // once copied, the same object each time
    EXPECT_TRUE(mine->SameAs(second.ShownFont()));
    mine->SetBold(true);
    EXPECT_TRUE(first.ShownFont().Bold());
    EXPECT_FALSE(second.ShownFont().Bold());
    EXPECT_FALSE(second.GetFont()->Bold());
    EXPECT_NE(second.GetFont(), mine);
    EXPECT_FALSE(shared->Bold());
  }
  // A font put by reference afterwards is kept as it is, not copied.
  MaskedEditBox box;
  box.ShareFont(shared);
  const auto own = std::make_shared<Font>(u"Courier", 9.0);
  box.PutRefFont(own);
  EXPECT_EQ(box.GetFont(), own);
  EXPECT_EQ(ErrorOf([&] { box.ShareFont(nullptr); }), ErrorCode::ObjectRequired);
  EXPECT_EQ(box.GetFont(), own);
}

TEST(PropertiesTest, SelTextReplacesTheSelection) {
  MaskedEditBox plain;
  plain.PutText(u"hello world");
  plain.PutSelStart(6);
  plain.PutSelLength(5);
  plain.PutSelText(u"there!");
  EXPECT_EQ(plain.GetText(), u"hello there!");
  EXPECT_EQ(plain.GetSelStart(), 12);

  // Under a mask the characters are entered as if typed: literals skipped,
  // refused characters dropped, the selected positions cleared first.
  MaskedEditBox masked;
  masked.PutMask(u"##/##/####");
  masked.PutSelText(u"12/05");
  EXPECT_EQ(masked.GetText(), u"12/05/____");
  EXPECT_EQ(masked.GetSelStart(), 6);
  masked.PutSelStart(0);
  masked.PutSelLength(5);
  masked.PutSelText(u"9");
  EXPECT_EQ(masked.GetText(), u"9_/__/____");
  EXPECT_EQ(masked.GetClipText(), u"9");
}

}  // namespace
}  // namespace kiv
