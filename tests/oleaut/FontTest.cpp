#include <gtest/gtest.h>

#include <kivinput/platform/oleaut/Font.h>
#include <kivinput/platform/oleaut/Variant.h>
#include "ErrorCodeOf.h"

namespace kiv {
namespace {

using testing_oleaut::CodeOf;

TEST(FontTest, SharedByReferenceThroughVariants) {
  const FontRef font = MakeDefaultFont();
  const Variant held = Variant::Object(font);
  font->SetBold(true);
  const auto* seen = dynamic_cast<const Font*>(held.AsObject().get());
  ASSERT_NE(seen, nullptr);
  EXPECT_TRUE(seen->Bold());                 // the same object, not a copy
  EXPECT_TRUE(font->Clone()->SameAs(*font));
  EXPECT_NE(font->Clone().get(), font.get());
}

TEST(FontTest, SizeKeepsFourDecimalsAndRefusesImpossibleSizes) {
  Font f;
  EXPECT_EQ(f.Name(), u"Tahoma");
  EXPECT_DOUBLE_EQ(f.Size(), 8.25);
  f.SetSize(9.123456);
  EXPECT_DOUBLE_EQ(f.Size(), 9.1235);
  for (const double bad : {0.0, -1.0, 5000.0}) {
    EXPECT_EQ(CodeOf([&] { f.SetSize(bad); }), ErrorCode::InvalidPropertyValue) << bad;
  }
  EXPECT_DOUBLE_EQ(f.Size(), 9.1235);  // a refused size changes nothing
}

TEST(FontTest, BoldIsAWeight) {
  Font f;
  EXPECT_EQ(f.Weight(), 400);
  f.SetWeight(600);
  EXPECT_TRUE(f.Bold());
  f.SetBold(false);
  EXPECT_EQ(f.Weight(), 400);
}

TEST(OleColorTest, RgbAndSystemColours) {
  EXPECT_EQ(Rgb(0x12, 0x34, 0x56), 0x00563412u);
  EXPECT_EQ(kSysColorWindowBackground & 0xFFu, 5u);
  EXPECT_NE(kSysColorWindowText & 0x80000000u, 0u);
}

}  // namespace
}  // namespace kiv
