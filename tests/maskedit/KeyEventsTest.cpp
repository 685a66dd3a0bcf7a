// The key events a box raises and how it acts on what their handlers leave.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <kivinput/platform/maskedit/MaskedEditBox.h>
#include "RecordingSink.h"

namespace kiv {
namespace {

using testing_maskedit::RecordingSink;
using Log = std::vector<std::string>;

class KeyEventsTest : public ::testing::Test {
 protected:
  KeyEventsTest() { box.SetEventSink(&sink); }
  MaskedEditBox box;
  RecordingSink sink;
};

TEST_F(KeyEventsTest, AKeyRaisesKeyDownKeyPressAndKeyUpWithChangeBeforeKeyUp) {
  box.PressKey(65, 1, u'A');
  EXPECT_EQ(sink.log, (Log{"KeyDown 65 1", "KeyPress 65", "Change", "KeyUp 65 1"}));
  sink.log.clear();
  box.PressKey(vk::Left, 0, 0);  // no character: no KeyPress
  EXPECT_EQ(sink.log, (Log{"KeyDown 37 0", "KeyUp 37 0"}));
}

TEST_F(KeyEventsTest, KeyAsciiLeftByTheHandlerIsWhatTheBoxEnters) {
  struct Row {
    const char* what;
    std::int16_t replacement;
    const char16_t* text;
  } const rows[] = {
      {"0 discards the key", 0, u"ab"},
      {"another code is entered instead", u'Z', u"abZ"},
      {"8 is a Backspace", 8, u"a"},
      {"13 is ignored", 13, u"ab"},
      {"a code above 32767 is a code unit", MaskedEditBox::ToKeyAscii(u'Ａ'), u"abＡ"},
  };
  for (const Row& r : rows) {
    MaskedEditBox b;
    b.PutText(u"ab");
    b.PutSelStart(2);
    RecordingSink s;
    s.keyPress = [&](std::int16_t& k) { k = r.replacement; };
    b.SetEventSink(&s);
    b.PressKey(88, 0, u'x');
    EXPECT_EQ(b.GetText(), r.text) << r.what;
  }
}

TEST_F(KeyEventsTest, ADiscardedKeyStillEndsWithKeyUp) {
  sink.keyPress = [](std::int16_t& k) { k = 0; };
  box.PressKey(88, 0, u'x');
  EXPECT_EQ(sink.log, (Log{"KeyDown 88 0", "KeyPress 120", "KeyUp 88 0"}));
}

TEST_F(KeyEventsTest, TheBoxsOwnKeyHandlingSeesTheKeyCodeTheHandlerLeft) {
  box.PutText(u"abc");
  box.PutSelStart(1);
  sink.keyDown = [](std::int16_t& code, std::int16_t&) {
    if (code == vk::Left) code = vk::Right;
  };
  box.PressKey(vk::Left, 0, 0);
  EXPECT_EQ(box.GetSelStart(), 2);

  sink.keyDown = [](std::int16_t& code, std::int16_t&) { code = vk::Delete; };
  box.PressKey(vk::Home, 0, 0);  // Home turned into Delete: deletes after the caret
  EXPECT_EQ(box.GetText(), u"ab");
  EXPECT_EQ(box.GetSelStart(), 2);

  // KeyUp reports the key as it was pressed.
  EXPECT_EQ(sink.log.back(), "KeyUp 36 0");
}

TEST_F(KeyEventsTest, KeyAsciiIsTheCharactersUtf16CodeUnit) {
  struct Row {
    char16_t ch;
    std::int16_t keyAscii;
  } const rows[] = {
      {u'a', 97},        {u'ñ', 241},      {u'Ñ', 209},
      {u'€', 8364},      {u'\u7FFF', 32767},       // the largest that fits as it is
      {u'\u8000', -32768}, {u'\uFFFF', -1},        // above it the code wraps to negative
  };
  for (const Row& r : rows) {
    MaskedEditBox b;
    RecordingSink s;
    std::int16_t seen = 0;
    s.keyPress = [&](std::int16_t& k) { seen = k; };
    b.SetEventSink(&s);
    b.PressKey(0, 0, r.ch);
    EXPECT_EQ(seen, r.keyAscii) << int(r.ch);
    EXPECT_EQ(MaskedEditBox::FromKeyAscii(seen), r.ch) << int(r.ch);
    EXPECT_EQ(b.GetText(), Text(1, r.ch)) << int(r.ch);
  }
}

TEST_F(KeyEventsTest, TypeTextGivesEachCharacterTheKeyCodeOfItsKey) {
  box.TypeText(u"aZ5 ñ");
  EXPECT_EQ(sink.log[0], "KeyDown 65 0");
  EXPECT_EQ(sink.log[1], "KeyPress 97");
  const std::vector<std::int16_t> codes = {MaskedEditBox::KeyCodeFor(u'Z'), MaskedEditBox::KeyCodeFor(u'5'),
                                           MaskedEditBox::KeyCodeFor(u' '), MaskedEditBox::KeyCodeFor(u'ñ'),
                                           MaskedEditBox::KeyCodeFor(u'\b'), MaskedEditBox::KeyCodeFor(u'-')};
  EXPECT_EQ(codes, (std::vector<std::int16_t>{90, 53, 32, 0, 8, 0}));
  EXPECT_EQ(box.GetText(), u"aZ5 ñ");
}

TEST_F(KeyEventsTest, FocusEventsAndSetFocusGoThroughTheContainer) {
  struct Container final : IBoxContainer {
    int requests = 0;
    void RequestFocus() override { ++requests; }
  } container;
  box.SetFocus();  // no container: nothing happens
  box.SetContainer(&container);
  box.SetFocus();
  EXPECT_EQ(container.requests, 1);
  EXPECT_TRUE(sink.log.empty());  // the container decides; the box raises nothing itself

  box.RaiseGotFocus();
  EXPECT_TRUE(box.Focused());
  box.RaiseLostFocus();
  EXPECT_FALSE(box.Focused());
  EXPECT_EQ(sink.log, (Log{"GotFocus", "LostFocus"}));
}

}  // namespace
}  // namespace kiv
