// Editing from keys: typing under masks and without, Backspace and Delete,
// caret movement and selections replaced by typing.

#include <gtest/gtest.h>

#include <kivinput/platform/maskedit/MaskedEditBox.h>
#include "RecordingSink.h"

namespace kiv {
namespace {

using testing_maskedit::RecordingSink;

class EditingTest : public ::testing::Test {
 protected:
  EditingTest() { box.SetEventSink(&sink); }

  void Press(std::int16_t keyCode) { box.PressKey(keyCode, 0, 0); }
  void Backspace() { box.PressKey(vk::Back, 0, 8); }
  void Select(std::int32_t start, std::int32_t length) {
    box.PutSelStart(start);
    box.PutSelLength(length);
  }

  MaskedEditBox box;
  RecordingSink sink;
};

TEST_F(EditingTest, DigitsTypedUnderTheDateMaskFillItsInputPositions) {
  box.PutMask(u"##/##/####");
  sink.log.clear();
  box.TypeText(u"100398");
  EXPECT_EQ(box.GetText(), u"10/03/98__");
  EXPECT_EQ(box.GetClipText(), u"100398");
  EXPECT_EQ(sink.Changes(), 6);
  EXPECT_EQ(box.GetSelStart(), 8);  // on the first unfilled position
}

TEST_F(EditingTest, TypingUnderAMaskSkipsLiteralsAndDiscardsRefusedCharacters) {
  struct Row {
    const char16_t* mask;
    const char16_t* keys;
    const char16_t* text;
    const char16_t* clip;
    int changes;  // one for each key that entered a character
  } const rows[] = {
      {u"##/##/####", u"1a2", u"12/__/____", u"12", 2},          // a letter at a digit position
      {u"##:##", u"12345", u"12:34", u"1234", 4},                // keys after the last position
      {u"(###) ###-####", u"5551234567", u"(555) 123-4567", u"5551234567", 10},
      {u"?\?-##", u"ñ1Ñ23", u"ñÑ-23", u"ñÑ23", 4},               // accented letters are letters
      {u"AAA", u"a1_", u"a1_", u"a1", 2},                        // the prompt is never entered
      {u"&&&", u"- x", u"- x", u"- x", 3},
      {u"&&", u"_x", u"x_", u"x", 1},                            // not even where any character goes
      {u"99", u" 7", u" 7", u" 7", 2},                           // a blank at an optional digit
      {u"#9", u" 7", u"7_", u"7", 1},                            // but not at a required one
      {u"\\##", u"5", u"#5", u"5", 1},                           // an escaped mask character
      {u"#", u"\r\t", u"_", u"", 0},                             // control characters type nothing
  };
  for (const Row& r : rows) {
    MaskedEditBox b;
    RecordingSink s;
    b.PutMask(r.mask);
    b.SetEventSink(&s);
    b.TypeText(r.keys);
    EXPECT_EQ(b.GetText(), r.text) << ToUtf8(r.mask) << " / " << ToUtf8(r.keys);
    EXPECT_EQ(b.GetClipText(), r.clip) << ToUtf8(r.mask) << " / " << ToUtf8(r.keys);
    EXPECT_EQ(b.IsClipTextEmpty(), Text(r.clip).empty()) << ToUtf8(r.mask) << " / " << ToUtf8(r.keys);
    EXPECT_EQ(s.Changes(), r.changes) << ToUtf8(r.mask) << " / " << ToUtf8(r.keys);
  }
}

TEST_F(EditingTest, TypingOverAFilledPositionReplacesIt) {
  box.PutMask(u"##/##");
  box.TypeText(u"1234");
  Press(vk::Home);
  box.TypeText(u"9");
  EXPECT_EQ(box.GetText(), u"92/34");
}

TEST_F(EditingTest, BackspaceStepsOverALiteralAndClearsTheDigitBeforeIt) {
  box.PutMask(u"##/##/####");
  box.TypeText(u"100");
  ASSERT_EQ(box.GetText(), u"10/0_/____");
  ASSERT_EQ(box.GetSelStart(), 4);
  sink.log.clear();

  Backspace();
  EXPECT_EQ(box.GetText(), u"10/__/____");
  EXPECT_EQ(box.GetSelStart(), 3);  // after the literal
  Backspace();
  EXPECT_EQ(box.GetText(), u"1_/__/____");  // the literal stays, the "0" before it goes
  EXPECT_EQ(box.GetSelStart(), 1);
  EXPECT_EQ(box.GetClipText(), u"1");
  EXPECT_EQ(sink.Changes(), 2);

  Press(vk::Home);
  Backspace();  // nothing before the caret
  EXPECT_EQ(box.GetText(), u"1_/__/____");
  EXPECT_EQ(sink.Changes(), 2);
}

TEST_F(EditingTest, BackspaceAndDeleteWithoutAMask) {
  box.PutText(u"abcd");
  box.PutSelStart(2);
  Backspace();
  EXPECT_EQ(box.GetText(), u"acd");
  EXPECT_EQ(box.GetSelStart(), 1);
  Press(vk::Delete);
  EXPECT_EQ(box.GetText(), u"ad");
  EXPECT_EQ(box.GetSelStart(), 1);
  Press(vk::End);
  Press(vk::Delete);  // nothing after the caret
  EXPECT_EQ(box.GetText(), u"ad");
  EXPECT_EQ(sink.Changes(), 3);  // the put and the two deletions
}

TEST_F(EditingTest, DeleteUnderAMaskShowsThePromptAndSkipsLiterals) {
  box.PutMask(u"##/##/####");
  box.TypeText(u"100398");
  box.PutSelStart(2);  // before the "/"
  sink.log.clear();
  Press(vk::Delete);
  EXPECT_EQ(box.GetText(), u"10/_3/98__");
  EXPECT_EQ(box.GetSelStart(), 2);
  EXPECT_EQ(box.GetClipText(), u"10398");
  Press(vk::End);
  Press(vk::Delete);
  box.PutSelStart(8);
  Press(vk::Delete);  // an unfilled position: nothing changes
  EXPECT_EQ(box.GetText(), u"10/_3/98__");
  EXPECT_EQ(sink.Changes(), 1);
}

TEST_F(EditingTest, CaretKeysMoveAndCollapseTheSelection) {
  struct Row {
    std::int32_t selStart;
    std::int32_t selLength;
    std::int16_t key;
    std::int32_t caret;
  } const rows[] = {
      {2, 0, vk::Left, 1},  {0, 0, vk::Left, 0},  {2, 2, vk::Left, 2},  // a selection collapses to its start
      {2, 0, vk::Right, 3}, {5, 0, vk::Right, 5}, {1, 3, vk::Right, 4}, // or to its end
      {3, 1, vk::Home, 0},  {1, 2, vk::End, 5},
  };
  box.PutText(u"abcde");
  for (const Row& r : rows) {
    Select(r.selStart, r.selLength);
    Press(r.key);
    EXPECT_EQ(box.GetSelStart(), r.caret) << "from " << r.selStart << "+" << r.selLength << " key " << r.key;
    EXPECT_EQ(box.GetSelLength(), 0);
  }
  EXPECT_EQ(box.GetText(), u"abcde");
}

TEST_F(EditingTest, ShiftWithCaretKeysExtendsTheSelectionFromItsFixedEnd) {
  struct Step {
    std::int16_t key;
    std::int32_t selStart;
    std::int32_t selLength;
  } const steps[] = {
      {vk::Left, 2, 1},  {vk::Left, 1, 2},   // growing to the left of the caret at 3
      {vk::Right, 2, 1}, {vk::Right, 3, 0},  // shrinking back to the anchor
      {vk::Right, 3, 1},                     // and past it
      {vk::Home, 0, 3},  {vk::End, 3, 3},
  };
  box.PutText(u"abcdef");
  box.PutSelStart(3);
  for (const Step& s : steps) {
    box.PressKey(s.key, 1, 0);
    EXPECT_EQ(box.GetSelStart(), s.selStart) << "key " << s.key;
    EXPECT_EQ(box.GetSelLength(), s.selLength) << "key " << s.key;
  }
  box.TypeText(u"X");
  EXPECT_EQ(box.GetText(), u"abcX");
}

TEST_F(EditingTest, ATypedCharacterReplacesTheSelection) {
  box.PutText(u"hello");
  Select(1, 3);
  sink.log.clear();
  box.TypeText(u"a");
  EXPECT_EQ(box.GetText(), u"hao");
  EXPECT_EQ(box.GetSelStart(), 2);
  EXPECT_EQ(box.GetSelLength(), 0);
  EXPECT_EQ(sink.Changes(), 1);
}

TEST_F(EditingTest, UnderAMaskTheSelectionIsClearedAndTheCharacterGoesToItsFirstPosition) {
  box.PutMask(u"##/##/####");
  box.TypeText(u"100398");
  Select(0, 5);  // "10/03"
  sink.log.clear();
  box.TypeText(u"2");
  EXPECT_EQ(box.GetText(), u"2_/__/98__");
  EXPECT_EQ(box.GetSelStart(), 1);
  EXPECT_EQ(sink.Changes(), 1);

  // A key the position refuses leaves the selection and the text alone.
  Select(6, 2);
  box.TypeText(u"x");
  EXPECT_EQ(box.GetText(), u"2_/__/98__");
  EXPECT_EQ(box.GetSelLength(), 2);
  EXPECT_EQ(sink.Changes(), 1);

  // Backspace over a selection clears its input positions only.
  Select(1, 6);
  Backspace();
  EXPECT_EQ(box.GetText(), u"2_/__/_8__");
  EXPECT_EQ(box.GetSelStart(), 1);
}

TEST_F(EditingTest, MaxLengthLimitsTypingWithoutAMask) {
  box.PutMaxLength(3);
  box.TypeText(u"abcd");
  EXPECT_EQ(box.GetText(), u"abc");
  EXPECT_EQ(sink.Changes(), 3);
  Select(1, 1);
  box.TypeText(u"X");  // replacing keeps the length within the limit
  EXPECT_EQ(box.GetText(), u"aXc");

  box.PutText(u"longer than three");  // a put is not limited
  EXPECT_EQ(box.GetText(), u"longer than three");

  MaskedEditBox unlimited;
  unlimited.PutMaxLength(0);
  const Text many(200, u'7');
  unlimited.TypeText(many);
  EXPECT_EQ(unlimited.GetText(), many);
}

TEST_F(EditingTest, ADisabledBoxTakesNoKeys) {
  box.PutEnabled(false);
  box.TypeText(u"ab");
  box.PressKey(vk::Delete, 0, 0);
  EXPECT_EQ(box.GetText(), u"");
  EXPECT_TRUE(sink.log.empty());
}

}  // namespace
}  // namespace kiv
