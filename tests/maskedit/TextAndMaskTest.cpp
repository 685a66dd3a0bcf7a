// Text, Mask and ClipText puts, and the Change event they raise.

#include <gtest/gtest.h>

#include <functional>

#include <kivinput/platform/maskedit/MaskedEditBox.h>
#include "RecordingSink.h"

namespace kiv {
namespace {

using testing_maskedit::ErrorOf;
using testing_maskedit::RecordingSink;

TEST(TextAndMaskTest, WithoutAMaskTextIsStoredUnchangedAndIsTheClipText) {
  MaskedEditBox box;
  for (const Text& t : {Text(u"12/05/1998"), Text(u"  spaced  "), Text(u"__"), Text(u"")}) {
    box.PutText(t);
    EXPECT_EQ(box.GetText(), t);
    EXPECT_EQ(box.GetClipText(), t);
    EXPECT_EQ(box.IsClipTextEmpty(), t.empty());
  }
}

TEST(TextAndMaskTest, UnderAMaskAFittingTextIsShownWithPromptsAsUnfilledPositions) {
  MaskedEditBox box;
  box.PutMask(u"##/##/####");
  box.PutText(u"12/__/1998");
  EXPECT_EQ(box.GetText(), u"12/__/1998");
  EXPECT_EQ(box.GetClipText(), u"121998");
  EXPECT_FALSE(box.IsClipTextEmpty());
  box.PutText(u"__/__/____");
  EXPECT_EQ(box.GetClipText(), u"");
  EXPECT_TRUE(box.IsClipTextEmpty());
}

TEST(TextAndMaskTest, ATextThatDoesNotFitTheMaskFailsAndChangesNothing) {
  const Text misfits[] = {
      u"",             // shorter than the layout
      u"12/05/19981",  // longer
      u"12-05-1998",   // literals out of place
      u"1a/05/1998",   // a letter at a digit position
      u"1 /05/1998",   // a blank at a required digit
  };
  MaskedEditBox box;
  box.PutMask(u"##/##/####");
  box.TypeText(u"1003");
  box.PutSelStart(1);
  box.PutSelLength(3);
  RecordingSink sink;
  box.SetEventSink(&sink);
  for (const Text& t : misfits) {
    EXPECT_EQ(ErrorOf([&] { box.PutText(t); }), ErrorCode::InvalidPropertyValue) << ToUtf8(t);
    EXPECT_EQ(box.GetText(), u"10/03/____");
    EXPECT_EQ(box.GetSelStart(), 1);
    EXPECT_EQ(box.GetSelLength(), 3);
  }
  EXPECT_TRUE(sink.log.empty());
}

TEST(TextAndMaskTest, AnyCharacterPositionTakesNoControlCharacter) {
  MaskedEditBox box;
  box.PutMask(u"&&&");
  box.PutText(u"a b");
  for (const Text& t : {Text(u"a\tb"), Text(u"a\x7F" u"b"), Text(u"\r\n_")}) {
    EXPECT_EQ(ErrorOf([&] { box.PutText(t); }), ErrorCode::InvalidPropertyValue) << ToUtf8(t);
    EXPECT_EQ(box.GetText(), u"a b");
  }
}

TEST(TextAndMaskTest, TheRefusalSaysWhatAndWhere) {
  MaskedEditBox box;
  box.PutMask(u"##:##");
  try {
    box.PutText(u"12-34");
    FAIL() << "no error";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.code(), ErrorCode::InvalidPropertyValue);
    EXPECT_NE(e.description().find("12-34"), std::string::npos) << e.description();
    EXPECT_NE(e.description().find("##:##"), std::string::npos) << e.description();
    EXPECT_NE(e.description().find("position 3"), std::string::npos) << e.description();
  }
}

TEST(TextAndMaskTest, AMaskSetOverAFittingTextKeepsIt) {
  MaskedEditBox box;
  box.PutText(u"12/05/1998");
  RecordingSink sink;
  box.SetEventSink(&sink);
  box.PutMask(u"##/##/####");
  EXPECT_EQ(box.GetText(), u"12/05/1998");
  EXPECT_EQ(box.GetClipText(), u"12051998");
  EXPECT_EQ(sink.Changes(), 0);  // the text shown did not change
}

TEST(TextAndMaskTest, AMaskSetOverANonFittingTextShowsTheEmptyLayout) {
  const Text nonFitting[] = {u"", u"1/05/1998", u"hello", u"12.05.1998"};
  for (const Text& t : nonFitting) {
    MaskedEditBox box;
    box.PutText(t);
    RecordingSink sink;
    box.SetEventSink(&sink);
    box.PutMask(u"##/##/####");
    EXPECT_EQ(box.GetText(), u"__/__/____") << ToUtf8(t);
    EXPECT_EQ(box.GetClipText(), u"") << ToUtf8(t);
    EXPECT_EQ(sink.Changes(), 1) << ToUtf8(t);
  }
}

TEST(TextAndMaskTest, RemovingTheMaskKeepsTheTextSoItComesBackUnderTheMask) {
  // The control rewrites its text by taking the mask away, putting the text
  // and giving the mask back.
  MaskedEditBox box;
  box.PutMask(u"##/##/####");
  box.TypeText(u"100398");
  RecordingSink sink;
  box.SetEventSink(&sink);
  box.PutMask(u"");
  EXPECT_EQ(box.GetText(), u"10/03/98__");
  box.PutText(u"12/05/1998");
  box.PutMask(u"##/##/####");
  EXPECT_EQ(box.GetText(), u"12/05/1998");
  EXPECT_EQ(box.GetClipText(), u"12051998");
  EXPECT_EQ(box.GetMask(), u"##/##/####");
  EXPECT_EQ(sink.Changes(), 1);  // only the put changed what is shown
}

TEST(TextAndMaskTest, AMaskEndingInAnEscapeIsRefusedAndChangesNothing) {
  MaskedEditBox box;
  box.PutMask(u"##");
  box.TypeText(u"1");
  EXPECT_EQ(ErrorOf([&] { box.PutMask(u"##\\"); }), ErrorCode::InvalidPropertyValue);
  EXPECT_EQ(box.GetMask(), u"##");
  EXPECT_EQ(box.GetText(), u"1_");
}

TEST(TextAndMaskTest, ChangeIsRaisedOnceForEachChangeAndNeverWithoutOne) {
  struct Row {
    const char* what;
    const char16_t* mask;  // set before, with the text "1"
    std::function<void(MaskedEditBox&)> act;
    int changes;
  } const rows[] = {
      {"a different text", u"", [](MaskedEditBox& b) { b.PutText(u"2"); }, 1},
      {"the same text", u"", [](MaskedEditBox& b) { b.PutText(u"1"); }, 0},
      {"the same text under a mask", u"#", [](MaskedEditBox& b) { b.PutText(u"1"); }, 0},
      {"a refused text", u"#", [](MaskedEditBox& b) { (void)ErrorOf([&] { b.PutText(u"x"); }); }, 0},
      {"the same mask again", u"#", [](MaskedEditBox& b) { b.PutMask(u"#"); }, 0},
      {"a mask that keeps the text", u"", [](MaskedEditBox& b) { b.PutMask(u"#"); }, 0},
      {"a mask that empties it", u"", [](MaskedEditBox& b) { b.PutMask(u"##"); }, 1},
      {"a typed character", u"", [](MaskedEditBox& b) { b.TypeText(u"x"); }, 1},
      {"a refused character", u"#", [](MaskedEditBox& b) { b.TypeText(u"x"); }, 0},
      {"the same character over itself", u"#", [](MaskedEditBox& b) { b.PressKey(vk::Home, 0, 0); b.TypeText(u"1"); }, 0},
      {"the same character over itself without a mask", u"",
       [](MaskedEditBox& b) { b.PutSelStart(0); b.PutSelLength(1); b.TypeText(u"1"); }, 0},
      {"Backspace onto an unfilled position", u"###", [](MaskedEditBox& b) { b.PutSelStart(2); b.TypeText(u"\b"); },
       0},
      {"Backspace over a selection of unfilled positions", u"###",
       [](MaskedEditBox& b) { b.PutSelLength(2); b.TypeText(u"\b"); }, 0},
      {"Backspace over a selection with a digit", u"###",
       [](MaskedEditBox& b) { b.PutSelStart(0); b.PutSelLength(2); b.TypeText(u"\b"); }, 1},
      {"a caret key", u"", [](MaskedEditBox& b) { b.PressKey(vk::Left, 0, 0); }, 0},
      {"Backspace at the start", u"", [](MaskedEditBox& b) { b.PutSelStart(0); b.TypeText(u"\b"); }, 0},
      {"three keys", u"", [](MaskedEditBox& b) { b.TypeText(u"abc"); }, 3},
      {"an empty SelText over nothing", u"", [](MaskedEditBox& b) { b.PutSelText(u""); }, 0},
      {"a SelText of two characters", u"", [](MaskedEditBox& b) { b.PutSelText(u"ab"); }, 1},
      {"a SelText under a mask", u"###", [](MaskedEditBox& b) { b.PutSelText(u"23"); }, 1},
      {"selection and caret puts", u"", [](MaskedEditBox& b) { b.PutSelStart(1); b.PutSelLength(0); }, 0},
  };
  for (const Row& r : rows) {
    MaskedEditBox box;
    box.PutMask(r.mask);
    Text start(u"1");  // "1" and then unfilled positions for the rest of the mask
    if (!box.GetMask().empty()) start.append(box.GetMask().size() - 1, u'_');
    box.PutText(start);
    box.PutSelStart(1);
    RecordingSink sink;
    box.SetEventSink(&sink);
    r.act(box);
    EXPECT_EQ(sink.Changes(), r.changes) << r.what << ": text now " << ToUtf8(box.GetText());
  }
}

TEST(TextAndMaskTest, ChangeArrivesWithTheNewTextInPlace) {
  MaskedEditBox box;
  RecordingSink sink;
  Text seen;
  sink.change = [&] { seen = box.GetText() + u"|" + box.GetClipText(); };
  box.SetEventSink(&sink);
  box.PutMask(u"##:##");
  EXPECT_EQ(seen, u"__:__|");
  box.TypeText(u"1");
  EXPECT_EQ(seen, u"1_:__|1");
}

}  // namespace
}  // namespace kiv
