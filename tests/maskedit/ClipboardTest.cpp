// Copy, Cut, Paste and DeleteSelection as text in and out, and the keys that
// reach them through a clipboard service. A paste is typed, character by
// character, through KeyPress, the mask and MaxLength.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <kivinput/platform/interfaces/Clipboard.h>
#include <kivinput/platform/maskedit/MaskedEditBox.h>
#include "RecordingSink.h"

namespace kiv {
namespace {

using testing_maskedit::ErrorOf;
using testing_maskedit::RecordingSink;
using Log = std::vector<std::string>;

class FakeClipboard : public IClipboard {
 public:
  Text text;
  bool failSet = false;
  Text GetText() override { return text; }
  void SetText(const Text& t) override {
    if (failSet) Raise(ErrorCode::AutomationError, "clipboard busy");
    text = t;
  }
};

TEST(ClipboardTest, APasteTypesItsTextUpToTheFirstLineBreak) {
  struct Row {
    const char* what;
    const char16_t* mask;
    std::int16_t maxLength;
    const char16_t* before;  // the text, all of it selected when `selectAll`
    bool selectAll;
    const char16_t* pasted;
    const char16_t* after;
    int changes;
  } const rows[] = {
      {"plain text at the caret", u"", 64, u"ab", false, u"xyz", u"abxyz", 1},
      {"a line feed ends it", u"", 64, u"", false, u"one\ntwo", u"one", 1},
      {"so does a carriage return", u"", 64, u"", false, u"one\r\ntwo", u"one", 1},
      {"a line break first: nothing", u"", 64, u"ab", true, u"\nxyz", u"ab", 0},
      {"a tab is no typed character", u"", 64, u"", false, u"a\tb", u"ab", 1},
      {"it replaces the selection", u"", 64, u"hello", true, u"bye", u"bye", 1},
      {"MaxLength stops it", u"", 4, u"ab", false, u"xyz", u"abxy", 1},
      {"MaxLength counts the selection as room", u"", 4, u"abcd", true, u"wxyz!", u"wxyz", 1},
      {"the mask places digits and skips literals", u"##/##/####", 0, u"__/__/____", false, u"12051998",
       u"12/05/1998", 1},
      {"a date with its own literals", u"##/##/####", 0, u"__/__/____", false, u"12/05/1998", u"12/05/1998", 1},
      {"letters refused by digit positions", u"##:##", 0, u"__:__", false, u"1a2b3", u"12:3_", 1},
      {"nothing the mask takes", u"##:##", 0, u"12:34", true, u"abc", u"12:34", 0},
      {"an empty text", u"", 64, u"ab", true, u"", u"ab", 0},
  };
  for (const Row& r : rows) {
    MaskedEditBox box;
    box.PutMaxLength(r.maxLength);
    box.PutMask(r.mask);
    box.PutText(r.before);
    if (r.selectAll) {
      box.SelectAll();
    } else {
      box.PutSelStart(box.GetMask().empty() ? static_cast<std::int32_t>(box.GetText().size()) : 0);
    }
    const std::size_t anchor = box.Anchor();
    const std::size_t caret = box.Caret();
    RecordingSink sink;
    box.SetEventSink(&sink);
    box.Paste(r.pasted);
    EXPECT_EQ(box.GetText(), r.after) << r.what;
    EXPECT_EQ(sink.Changes(), r.changes) << r.what;
    if (r.changes == 0) {  // nothing taken: the selection stays as it was
      EXPECT_EQ(box.Anchor(), anchor) << r.what;
      EXPECT_EQ(box.Caret(), caret) << r.what;
    }
  }
}

TEST(ClipboardTest, EachPastedCharacterRaisesKeyPressAndTheHandlerDecides) {
  MaskedEditBox box;
  RecordingSink sink;
  sink.keyPress = [](std::int16_t& k) {
    if (k == u'b') k = 0;                   // cancelled
    if (k >= u'a' && k <= u'z') k -= 32;   // upper-cased
  };
  box.SetEventSink(&sink);
  box.Paste(u"abc\nd");
  EXPECT_EQ(box.GetText(), u"AC");
  // No KeyDown or KeyUp, nothing for what follows the line break, one Change.
  EXPECT_EQ(sink.log, (Log{"KeyPress 97", "KeyPress 98", "KeyPress 99", "Change"}));
  EXPECT_EQ(box.Caret(), 2U);
}

TEST(ClipboardTest, CopyCutAndDeleteSelection) {
  MaskedEditBox box;
  box.PutText(u"hello world");
  box.Select(11, 6);
  EXPECT_EQ(box.Copy(), u"world");
  RecordingSink sink;
  box.SetEventSink(&sink);
  EXPECT_EQ(box.Cut(), u"world");
  EXPECT_EQ(box.GetText(), u"hello ");
  EXPECT_EQ(box.Caret(), 6U);
  EXPECT_EQ(box.Cut(), u"");  // nothing selected: nothing cut
  EXPECT_EQ(sink.Changes(), 1);
  box.Select(0, 2);
  box.DeleteSelection();
  EXPECT_EQ(box.GetText(), u"llo ");
  EXPECT_EQ(sink.Changes(), 2);

  // Under a mask a cut clears input positions and keeps the literals.
  MaskedEditBox masked;
  masked.PutMask(u"##/##");
  masked.TypeText(u"1234");
  masked.Select(1, 4);
  EXPECT_EQ(masked.Cut(), u"2/3");
  EXPECT_EQ(masked.GetText(), u"1_/_4");
}

TEST(ClipboardTest, ShortcutKeysUseTheClipboardAndTheirCharactersTypeNothing) {
  struct Row {
    const char* what;
    std::int16_t key;
    std::int16_t shift;
    char16_t ch;  // the character the key types
    const char16_t* text;
    const char16_t* clipboard;
  } const rows[] = {
      {"Ctrl+C copies", vk::Letter('C'), keymod::Ctrl, 3, u"abcd", u"bc"},
      {"Ctrl+Insert copies", vk::Insert, keymod::Ctrl, 0, u"abcd", u"bc"},
      {"Ctrl+X cuts", vk::Letter('X'), keymod::Ctrl, 24, u"ad", u"bc"},
      {"Shift+Delete cuts", vk::Delete, keymod::Shift, 0, u"ad", u"bc"},
      {"Ctrl+V pastes", vk::Letter('V'), keymod::Ctrl, 22, u"aXYd", u"XY"},
      {"Shift+Insert pastes", vk::Insert, keymod::Shift, 0, u"aXYd", u"XY"},
      {"Ctrl+Alt+V is no shortcut (AltGr)", vk::Letter('V'), keymod::Ctrl | keymod::Alt, 0, u"abcd", u"XY"},
  };
  for (const Row& r : rows) {
    MaskedEditBox box;
    FakeClipboard clipboard;
    clipboard.text = u"XY";
    box.SetClipboard(&clipboard);
    box.PutText(u"abcd");
    box.Select(1, 3);
    box.PressKey(r.key, r.shift, r.ch);
    EXPECT_EQ(box.GetText(), r.text) << r.what;
    EXPECT_EQ(clipboard.text, r.clipboard) << r.what;
  }
}

TEST(ClipboardTest, WithoutAClipboardTheKeysDoNothingAndAFailingOneLeavesTheText) {
  MaskedEditBox box;
  box.PutText(u"abcd");
  box.Select(1, 3);
  for (const std::int16_t key : {vk::Letter('C'), vk::Letter('X'), vk::Letter('V')}) {
    box.PressKey(key, keymod::Ctrl, 0);
  }
  box.PressKey(vk::Delete, keymod::Shift, 0);
  EXPECT_EQ(box.GetText(), u"abcd");
  EXPECT_EQ(box.GetSelText(), u"bc");

  FakeClipboard clipboard;
  clipboard.failSet = true;
  box.SetClipboard(&clipboard);
  EXPECT_EQ(ErrorOf([&] { box.PressKey(vk::Letter('X'), keymod::Ctrl, 0); }), ErrorCode::AutomationError);
  EXPECT_EQ(box.GetText(), u"abcd");
}

TEST(ClipboardTest, ADisabledBoxTakesNoPasteOrCut) {
  MaskedEditBox box;
  box.PutText(u"abc");
  box.SelectAll();
  box.PutEnabled(false);
  box.Paste(u"x");
  EXPECT_EQ(box.Cut(), u"");
  box.DeleteSelection();
  EXPECT_EQ(box.GetText(), u"abc");
  EXPECT_EQ(box.Copy(), u"abc");  // reading the selection changes nothing
}

}  // namespace
}  // namespace kiv
