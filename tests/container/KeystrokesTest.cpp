// Keys on the headless form: queued "{TAB}" handled after the current key,
// typing through the form, and the SendKeys notation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <kivinput/platform/container/FormRuntime.h>
#include <kivinput/platform/container/KeySequence.h>
#include "StandIn.h"

namespace kiv {
namespace {

using testing_container::StandIn;
using testing_maskedit::ErrorOf;
using Log = std::vector<std::string>;

class KeystrokesTest : public ::testing::Test {
 protected:
  KeystrokesTest() { form.Focus(a); inA.log.clear(); }
  FormRuntime form;
  HeadlessEditSlot& a = form.AddEdit(u"txtA");
  HeadlessEditSlot& b = form.AddEdit(u"txtB");
  StandIn inA{a};
  StandIn inB{b};
};

TEST_F(KeystrokesTest, ATabSentDuringAKeyIsHandledAfterTheKeyEnds) {
  form.PressKey(vk::Return, 0, u'\r');
  EXPECT_EQ(inA.log, (Log{
                         "KeyDown 13 0",
                         "KeyPress 13",
                         "sent {TAB}, active txtA",  // the focus has not moved yet
                         "KeyUp 13 0",
                         "active at KeyUp txtA",
                         "LostFocus, active txtB",
                     }));
  EXPECT_EQ(form.Active(), &b);
  EXPECT_EQ(a.Box().GetText(), u"");  // the Enter itself typed nothing
  EXPECT_EQ(a.SentKeys(), (std::vector<Text>{u"{TAB}"}));
  EXPECT_EQ(form.PendingKeyCount(), 0U);
}

TEST_F(KeystrokesTest, AFocusMovedByAHandlerDuringTheKeyLeavesTheQueuedTabForAfterTheKey) {
  HeadlessEditSlot& c = form.AddEdit(u"txtC");
  std::string activeAfterFocus;
  inA.keyUp = [&](std::int16_t&, std::int16_t&) {
    form.Focus(b);  // nested in the key: the queued "{TAB}" must wait
    activeAfterFocus = inA.Active();
  };
  form.PressKey(vk::Return, 0, u'\r');
  EXPECT_EQ(activeAfterFocus, "txtB");
  EXPECT_EQ(form.Active(), &c);  // the TAB, handled after the key, went on from txtB
  EXPECT_EQ(form.PendingKeyCount(), 0U);
}

TEST_F(KeystrokesTest, TypingThroughTheFormFollowsTheFocus) {
  form.Type(u"12\r34\t5");
  EXPECT_EQ(a.Box().GetText(), u"125");  // Enter and Tab each moved on; Tab wrapped back
  EXPECT_EQ(b.Box().GetText(), u"34");
}

TEST_F(KeystrokesTest, KeysSentWithWaitAreHandledBeforeSendKeysReturns) {
  inA.keyPress = [&](std::int16_t& k) {
    if (k == u'x') inA.site.keystrokes->SendKeys(u"{TAB}", true);
  };
  form.PressKey(88, 0, u'x');
  EXPECT_EQ(inA.log.at(inA.log.size() - 2), "KeyUp 88 0");
  EXPECT_EQ(inA.log.back(), "active at KeyUp txtB");
  // The box entered the "x" after the focus had gone: what a real box does
  // with its own key.
  EXPECT_EQ(a.Box().GetText(), u"x");
}

TEST_F(KeystrokesTest, KeysSentOutsideAnyKeyWaitUntilTheFormIsIdle) {
  inA.site.keystrokes->SendKeys(u"ab{TAB}c", false);
  EXPECT_EQ(form.PendingKeyCount(), 4U);
  EXPECT_EQ(a.Box().GetText(), u"");
  form.ProcessPendingKeys();
  EXPECT_EQ(a.Box().GetText(), u"ab");
  EXPECT_EQ(b.Box().GetText(), u"c");
}

TEST_F(KeystrokesTest, AKeyWithNoControlFocusedIsRefused) {
  FormRuntime empty;
  EXPECT_EQ(ErrorOf([&] { empty.PressKey(65, 0, u'a'); }), ErrorCode::InvalidProcedureCall);
  EXPECT_EQ(ErrorOf([&] { empty.Type(u"a"); }), ErrorCode::InvalidProcedureCall);
  empty.PressKey(vk::Tab, 0, u'\t');  // the form's own key: nothing to move to
  EXPECT_EQ(empty.Active(), nullptr);
}

TEST_F(KeystrokesTest, AButtonIsClickedBySpaceOrEnter) {
  HeadlessButton& ok = form.AddButton(u"cmdOk");
  int clicks = 0;
  ok.onClick = [&] { ++clicks; };
  form.Focus(ok);
  form.Type(u" x\r");
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(a.Box().GetText(), u"");
}

TEST(KeySequenceTest, KeysAreReadFromTheirNotation) {
  struct Row {
    const char16_t* keys;
    std::vector<KeyStroke> strokes;
  } const rows[] = {
      {u"{TAB}", {{vk::Tab, 0, 0}}},
      {u"{tab}", {{vk::Tab, 0, 0}}},
      {u"+{TAB}", {{vk::Tab, 1, 0}}},
      {u"~{ENTER}", {{vk::Return, 0, u'\r'}, {vk::Return, 0, u'\r'}}},
      {u"{BS}{DEL}{LEFT}{HOME}", {{vk::Back, 0, 8}, {vk::Delete, 0, 0}, {vk::Left, 0, 0}, {vk::Home, 0, 0}}},
      {u"a1 ", {{65, 0, u'a'}, {49, 0, u'1'}, {32, 0, u' '}}},
      {u"\t\r\b", {{vk::Tab, 0, u'\t'}, {vk::Return, 0, u'\r'}, {vk::Back, 0, 8}}},  // as the form types them
      {u"^%x", {{88, 6, u'x'}}},
      {u"{{}{}}{+}{~}", {{0, 0, u'{'}, {0, 0, u'}'}, {0, 0, u'+'}, {0, 0, u'~'}}},
      {u"ñ", {{0, 0, u'ñ'}}},
      {u"", {}},
  };
  for (const Row& r : rows) EXPECT_EQ(ParseKeys(r.keys), r.strokes) << ToUtf8(r.keys);
}

TEST(KeySequenceTest, MalformedKeysAreRefusedWithTheirPosition) {
  struct Row {
    const char16_t* keys;
    const char* says;
  } const rows[] = {
      {u"ab{FOO}", "unknown key {FOO} at position 3"},
      {u"{TAB", "at position 1"},
      {u"{}", "empty key name"},
      {u"x}", "at position 2"},
      {u"a+", "at position 2"},
      {u"a+^%", "no key after it at position 2"},  // the first of the modifiers held in vain
      {u"+(ab)", "parentheses"},
  };
  for (const Row& r : rows) {
    try {
      ParseKeys(r.keys);
      ADD_FAILURE() << ToUtf8(r.keys) << " was accepted";
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.code(), ErrorCode::InvalidProcedureCall) << ToUtf8(r.keys);
      EXPECT_NE(e.description().find(r.says), std::string::npos) << e.description();
    }
  }
}

TEST_F(KeystrokesTest, AMalformedSendKeysQueuesNothing) {
  EXPECT_EQ(ErrorOf([&] { inA.site.keystrokes->SendKeys(u"ab{NOPE}", false); }),
            ErrorCode::InvalidProcedureCall);
  EXPECT_EQ(form.PendingKeyCount(), 0U);
}

}  // namespace
}  // namespace kiv
