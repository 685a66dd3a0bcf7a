// Characters outside the Basic Multilingual Plane: two code units that enter
// the text together or not at all, and that the caret never splits.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <kivinput/platform/maskedit/MaskedEditBox.h>
#include "RecordingSink.h"

namespace kiv {
namespace {

using testing_maskedit::ErrorOf;
using testing_maskedit::RecordingSink;
using Log = std::vector<std::string>;

// U+1F600, as its two code units; and another one, U+1D400.
constexpr char16_t kHigh = 0xD83D;
constexpr char16_t kLow = 0xDE00;
const Text kFace = u"\U0001F600";
const Text kBoldA = u"\U0001D400";

TEST(SurrogateTest, APairIsOneKeyWithAKeyPressForEachUnitAndOneChange) {
  ASSERT_EQ(kFace, (Text{kHigh, kLow}));
  MaskedEditBox box;
  RecordingSink sink;
  box.SetEventSink(&sink);
  box.TypeText(u"a" + kFace);
  EXPECT_EQ(box.GetText(), u"a" + kFace);
  EXPECT_EQ(box.Caret(), 3U);
  // The units wrap to negative KeyAscii values: 0xD83D is -10179, 0xDE00 -8704.
  EXPECT_EQ(sink.log, (Log{"KeyDown 65 0", "KeyPress 97", "Change", "KeyUp 65 0", "KeyDown 0 0", "KeyPress -10179",
                           "KeyPress -8704", "Change", "KeyUp 0 0"}));
}

TEST(SurrogateTest, APairIsEnteredOnlyWhenBothUnitsArriveTogetherAndUnchanged) {
  struct Row {
    const char* what;
    std::function<void(MaskedEditBox&)> deliver;
    std::function<void(std::int16_t&)> keyPress;  // the host's handler
    Text text;                                    // after "ab", caret at the end
  } const rows[] = {
      {"high then low", [](MaskedEditBox& b) { b.Char(kHigh); b.Char(kLow); }, nullptr, u"ab" + kFace},
      {"each unit as its own key",
       [](MaskedEditBox& b) { b.PressKey(0, 0, kHigh); b.PressKey(0, 0, kLow); }, nullptr, u"ab" + kFace},
      {"the high unit cancelled", [](MaskedEditBox& b) { b.Char(kHigh); b.Char(kLow); },
       [](std::int16_t& k) { if (MaskedEditBox::FromKeyAscii(k) == kHigh) k = 0; }, u"ab"},
      {"the low unit cancelled", [](MaskedEditBox& b) { b.Char(kHigh); b.Char(kLow); },
       [](std::int16_t& k) { if (MaskedEditBox::FromKeyAscii(k) == kLow) k = 0; }, u"ab"},
      {"the high unit changed into a letter", [](MaskedEditBox& b) { b.Char(kHigh); b.Char(kLow); },
       [](std::int16_t& k) { if (MaskedEditBox::FromKeyAscii(k) == kHigh) k = u'x'; }, u"ab"},
      {"the low unit changed into another low one", [](MaskedEditBox& b) { b.Char(kHigh); b.Char(kLow); },
       [](std::int16_t& k) { if (MaskedEditBox::FromKeyAscii(k) == kLow) k = MaskedEditBox::ToKeyAscii(0xDC00); },
       u"ab"},
      {"a letter changed into a high unit", [](MaskedEditBox& b) { b.Char(u'x'); b.Char(kLow); },
       [](std::int16_t& k) { if (k == u'x') k = MaskedEditBox::ToKeyAscii(kHigh); }, u"ab"},
      {"a low unit alone", [](MaskedEditBox& b) { b.Char(kLow); }, nullptr, u"ab"},
      {"a high unit alone", [](MaskedEditBox& b) { b.Char(kHigh); }, nullptr, u"ab"},
      {"a high unit, then a letter", [](MaskedEditBox& b) { b.Char(kHigh); b.Char(u'c'); b.Char(kLow); }, nullptr,
       u"abc"},
      {"two high units: the second pairs", [](MaskedEditBox& b) { b.Char(kHigh); b.Char(kHigh); b.Char(kLow); },
       nullptr, u"ab" + kFace},
      {"a caret move in between", [](MaskedEditBox& b) { b.Char(kHigh); b.PressKey(vk::Left, 0, 0); b.Char(kLow); },
       nullptr, u"ab"},
      {"a key that does nothing in between", [](MaskedEditBox& b) { b.Char(kHigh); b.KeyDown(vk::Shift, 1); b.Char(kLow); },
       nullptr, u"ab" + kFace},
  };
  for (const Row& r : rows) {
    MaskedEditBox box;
    box.PutText(u"ab");
    box.PutSelStart(2);
    RecordingSink sink;
    sink.keyPress = r.keyPress;
    box.SetEventSink(&sink);
    r.deliver(box);
    EXPECT_EQ(box.GetText(), r.text) << r.what;
    EXPECT_EQ(sink.Changes(), box.GetText() == u"ab" ? 0 : 1) << r.what;
  }
}

TEST(SurrogateTest, MaxLengthCountsCodeUnitsSoAPairNeedsRoomForTwo) {
  struct Row {
    const char16_t* text;
    std::int32_t selStart;
    std::int32_t selLength;
    bool entered;
  } const rows[] = {
      {u"a", 1, 0, true},     // 1 + 2 = 3, the limit
      {u"ab", 2, 0, false},   // 2 + 2 = 4: one unit too many, not half of the pair
      {u"abc", 1, 1, false},  // a selected unit makes room for one
      {u"abc", 1, 2, true},   // two selected make room for both
  };
  for (const Row& r : rows) {
    MaskedEditBox box;
    box.PutMaxLength(3);
    box.PutText(r.text);
    box.PutSelStart(r.selStart);
    box.PutSelLength(r.selLength);
    box.TypeText(kFace);
    const bool entered = box.GetText().find(kFace) != Text::npos;
    EXPECT_EQ(entered, r.entered) << ToUtf8(r.text) << " " << r.selStart << "+" << r.selLength;
    EXPECT_LE(box.GetText().size(), 3U) << ToUtf8(r.text);
  }
}

TEST(SurrogateTest, UnderAMaskNoInputPositionTakesAPairButALiteralMayBeOne) {
  MaskedEditBox box;
  box.PutMask(u"&&&");
  RecordingSink sink;
  box.SetEventSink(&sink);
  box.TypeText(u"a" + kFace + u"b");
  EXPECT_EQ(box.GetText(), u"ab_");
  EXPECT_EQ(sink.Changes(), 2);
  EXPECT_EQ(ErrorOf([&] { box.PutText(kFace + u"_"); }), ErrorCode::InvalidPropertyValue);
  EXPECT_EQ(box.GetText(), u"ab_");
  box.PutSelStart(0);
  box.PutSelLength(3);
  box.PutSelText(u"x" + kFace + u"y");  // as if typed: the pair is left out
  EXPECT_EQ(box.GetText(), u"xy_");

  // A pair shown as a literal: the caret steps over it whole and typing skips it.
  MaskedEditBox literal;
  literal.PutMask(u"#" + kBoldA + u"#");
  EXPECT_EQ(literal.GetText(), u"_" + kBoldA + u"_");
  literal.TypeText(u"12");
  EXPECT_EQ(literal.GetText(), u"1" + kBoldA + u"2");
  EXPECT_EQ(literal.GetClipText(), u"12");
  literal.PutSelStart(1);
  literal.PressKey(vk::Right, 0, 0);
  EXPECT_EQ(literal.Caret(), 3U);
  literal.PressKey(vk::Left, 0, 0);
  EXPECT_EQ(literal.Caret(), 1U);
}

TEST(SurrogateTest, CaretKeysBackspaceAndDeleteStepOverAPairWhole) {
  const Text text = u"a" + kFace + u"b";  // units: a, high, low, b
  struct Row {
    const char* what;
    std::size_t caret;
    std::int16_t key;
    std::int16_t shift;
    char16_t ch;
    Text after;
    std::size_t anchor;
    std::size_t caretAfter;
  } const rows[] = {
      {"Right onto the pair", 1, vk::Right, 0, 0, text, 3, 3},
      {"Left back over it", 3, vk::Left, 0, 0, text, 1, 1},
      {"Shift+Left selects it whole", 3, vk::Left, keymod::Shift, 0, text, 3, 1},
      {"Shift+Right too", 1, vk::Right, keymod::Shift, 0, text, 1, 3},
      {"Backspace after it", 3, vk::Back, 0, 8, u"ab", 1, 1},
      {"Delete before it", 1, vk::Delete, 0, 0, u"ab", 1, 1},
  };
  for (const Row& r : rows) {
    MaskedEditBox box;
    box.PutText(text);
    box.PutSelStart(static_cast<std::int32_t>(r.caret));
    box.PressKey(r.key, r.shift, r.ch);
    EXPECT_EQ(box.GetText(), r.after) << r.what;
    EXPECT_EQ(box.Anchor(), r.anchor) << r.what;
    EXPECT_EQ(box.Caret(), r.caretAfter) << r.what;
  }
}

TEST(SurrogateTest, APositionBetweenTheUnitsGoesToThePairsStart) {
  MaskedEditBox box;
  box.PutText(u"a" + kFace + u"b");
  box.PutSelStart(2);
  EXPECT_EQ(box.Caret(), 1U);
  box.Select(2, 4);
  EXPECT_EQ(box.Anchor(), 1U);
  EXPECT_EQ(box.Caret(), 4U);
  box.PutSelStart(0);
  box.PutSelLength(2);  // would end between the units
  EXPECT_EQ(box.GetSelLength(), 1);
  EXPECT_EQ(box.GetSelText(), u"a");
}

TEST(SurrogateTest, APutHoldingALoneSurrogateFailsNamingThePositionAndChangesNothing) {
  struct Row {
    const char* what;
    std::function<void(MaskedEditBox&)> put;
    const char* position;
  } const rows[] = {
      {"Text, a high unit at the end", [](MaskedEditBox& b) { b.PutText(Text(u"xy") + kHigh); }, "position 3"},
      {"Text, a low unit first", [](MaskedEditBox& b) { b.PutText(Text(1, kLow) + u"xy"); }, "position 1"},
      {"Text, the units in the wrong order",
       [](MaskedEditBox& b) { b.PutText(kFace + Text{kLow, kHigh}); }, "position 3"},
      {"SelText", [](MaskedEditBox& b) { b.PutSelText(Text(1, kHigh) + u"z"); }, "position 1"},
      {"Mask", [](MaskedEditBox& b) { b.PutMask(u"##" + Text(1, kLow)); }, "position 3"},
  };
  for (const Row& r : rows) {
    MaskedEditBox box;
    box.PutText(u"abc");
    box.Select(1, 2);
    RecordingSink sink;
    box.SetEventSink(&sink);
    try {
      r.put(box);
      ADD_FAILURE() << r.what << ": no failure";
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.code(), ErrorCode::InvalidPropertyValue) << r.what;
      EXPECT_NE(e.description().find("lone surrogate"), std::string::npos) << e.description();
      EXPECT_NE(e.description().find(r.position), std::string::npos) << e.description();
    }
    EXPECT_EQ(box.GetText(), u"abc") << r.what;
    EXPECT_EQ(box.GetMask(), u"") << r.what;
    EXPECT_EQ(box.GetSelText(), u"b") << r.what;
    EXPECT_TRUE(sink.log.empty()) << r.what;
  }
}

TEST(SurrogateTest, APasteEntersPairsWholeAndLeavesLoneUnitsOut) {
  MaskedEditBox box;
  RecordingSink sink;
  box.SetEventSink(&sink);
  box.Paste(u"a" + kFace + u"b" + Text(1, kHigh) + u"c" + Text(1, kLow) + u"d");
  EXPECT_EQ(box.GetText(), u"a" + kFace + u"bcd");
  EXPECT_EQ(sink.Changes(), 1);
}

}  // namespace
}  // namespace kiv
