// The selection's two ends: the anchor stays, the caret moves; SelStart and
// SelLength are read from them.

#include <gtest/gtest.h>

#include <string>

#include <kivinput/platform/maskedit/MaskedEditBox.h>
#include "RecordingSink.h"

namespace kiv {
namespace {

using testing_maskedit::ErrorOf;

constexpr std::int16_t kShift = keymod::Shift;

struct Ends {
  std::size_t anchor;
  std::size_t caret;
  bool operator==(const Ends&) const = default;
};

std::string Show(const MaskedEditBox& b) {
  return std::to_string(b.Anchor()) + "->" + std::to_string(b.Caret());
}

TEST(SelectionTest, CaretKeysMoveTheCaretEndAndShiftKeepsTheAnchor) {
  struct Row {
    const char* what;
    Ends from;
    std::int16_t key;
    std::int16_t shift;
    Ends to;
  } const rows[] = {
      {"Shift+Left grows to the left", {3, 3}, vk::Left, kShift, {3, 2}},
      {"Shift+Right from a caret left of the anchor shrinks", {4, 1}, vk::Right, kShift, {4, 2}},
      {"Shift+Right crosses the anchor", {3, 3}, vk::Right, kShift, {3, 4}},
      {"Shift+Home keeps the anchor at the right", {2, 4}, vk::Home, kShift, {2, 0}},
      {"Shift+End from a caret at the left", {4, 1}, vk::End, kShift, {4, 6}},
      {"Shift+Left at the start stays", {2, 0}, vk::Left, kShift, {2, 0}},
      {"Shift+Right at the end stays", {2, 6}, vk::Right, kShift, {2, 6}},
      // Without Shift a selection collapses to its left or right end,
      // wherever the caret is.
      {"Left collapses to the start, caret at the right", {1, 4}, vk::Left, 0, {1, 1}},
      {"Left collapses to the start, caret at the left", {4, 1}, vk::Left, 0, {1, 1}},
      {"Right collapses to the end, caret at the left", {4, 1}, vk::Right, 0, {4, 4}},
      {"Home", {4, 1}, vk::Home, 0, {0, 0}},
      {"End", {1, 4}, vk::End, 0, {6, 6}},
      {"Ctrl does not extend", {3, 3}, vk::Left, keymod::Ctrl, {2, 2}},
      {"Up and Down do nothing in one line", {1, 4}, vk::Up, kShift, {1, 4}},
  };
  for (const Row& r : rows) {
    MaskedEditBox box;
    box.PutText(u"abcdef");
    box.Select(r.from.anchor, r.from.caret);
    box.PressKey(r.key, r.shift, 0);
    EXPECT_EQ((Ends{box.Anchor(), box.Caret()}), r.to) << r.what << ": now " << Show(box);
    EXPECT_EQ(box.GetSelStart(), static_cast<std::int32_t>(std::min(r.to.anchor, r.to.caret))) << r.what;
    EXPECT_EQ(box.GetSelLength(), static_cast<std::int32_t>(r.to.anchor > r.to.caret ? r.to.anchor - r.to.caret
                                                                                       : r.to.caret - r.to.anchor))
        << r.what;
    EXPECT_EQ(box.GetText(), u"abcdef") << r.what;
  }
}

TEST(SelectionTest, SelectClampsBothEndsAndSelStartAndSelLengthFollow) {
  struct Row {
    Ends asked;
    Ends got;
    std::int32_t selStart;
    std::int32_t selLength;
    const char16_t* selText;
  } const rows[] = {
      {{1, 3}, {1, 3}, 1, 2, u"bc"},
      {{3, 1}, {3, 1}, 1, 2, u"bc"},   // the caret at the left end reads the same
      {{9, 2}, {4, 2}, 2, 2, u"cd"},   // beyond the end: the end
      {{0, 99}, {0, 4}, 0, 4, u"abcd"},
      {{2, 2}, {2, 2}, 2, 0, u""},
  };
  for (const Row& r : rows) {
    MaskedEditBox box;
    box.PutText(u"abcd");
    box.Select(r.asked.anchor, r.asked.caret);
    EXPECT_EQ((Ends{box.Anchor(), box.Caret()}), r.got) << Show(box);
    EXPECT_EQ(box.GetSelStart(), r.selStart) << Show(box);
    EXPECT_EQ(box.GetSelLength(), r.selLength) << Show(box);
    EXPECT_EQ(box.GetSelText(), r.selText) << Show(box);
    EXPECT_EQ(box.Copy(), r.selText) << Show(box);
  }
}

TEST(SelectionTest, SelStartCollapsesAndSelLengthPutsTheCaretAfterTheStart) {
  MaskedEditBox box;
  box.PutText(u"abcdef");
  box.Select(5, 2);
  box.PutSelLength(2);  // from SelStart 2: the anchor there, the caret 2 further
  EXPECT_EQ((Ends{box.Anchor(), box.Caret()}), (Ends{2, 4}));
  box.PutSelLength(99);
  EXPECT_EQ((Ends{box.Anchor(), box.Caret()}), (Ends{2, 6}));
  box.PutSelStart(3);
  EXPECT_EQ((Ends{box.Anchor(), box.Caret()}), (Ends{3, 3}));
  // Shift+Left after a SelLength put moves the caret, which is the right end.
  box.PutSelLength(2);
  box.PressKey(vk::Left, kShift, 0);
  EXPECT_EQ((Ends{box.Anchor(), box.Caret()}), (Ends{3, 4}));
  EXPECT_EQ(ErrorOf([&] { box.PutSelLength(-1); }), ErrorCode::InvalidPropertyValue);
  EXPECT_EQ((Ends{box.Anchor(), box.Caret()}), (Ends{3, 4}));
}

TEST(SelectionTest, SelectAllPutsTheCaretAtTheEndAndTypingReplacesTheSelection) {
  MaskedEditBox box;
  box.PutText(u"abc");
  box.SelectAll();
  EXPECT_EQ((Ends{box.Anchor(), box.Caret()}), (Ends{0, 3}));
  box.PressKey(vk::Left, kShift, 0);
  EXPECT_EQ(box.GetSelText(), u"ab");
  box.TypeText(u"X");
  EXPECT_EQ(box.GetText(), u"Xc");

  box.PressKey(vk::Letter('A'), keymod::Ctrl, 1);  // Ctrl+A; its character 1 types nothing
  EXPECT_EQ((Ends{box.Anchor(), box.Caret()}), (Ends{0, 2}));
  EXPECT_EQ(box.GetText(), u"Xc");
}

TEST(SelectionTest, UnderAMaskTheCaretKeysWalkEveryPositionLiteralsIncluded) {
  MaskedEditBox box;
  box.PutMask(u"##/##");
  box.TypeText(u"12");
  ASSERT_EQ(box.Caret(), 3U);  // past the literal
  box.PressKey(vk::Left, kShift, 0);
  box.PressKey(vk::Left, kShift, 0);
  EXPECT_EQ(box.GetSelText(), u"2/");
  box.TypeText(u"9");  // clears the selection's input positions, enters at the first
  EXPECT_EQ(box.GetText(), u"19/__");
  EXPECT_EQ((Ends{box.Anchor(), box.Caret()}), (Ends{3, 3}));
}

// What the front ends' shared click table (tests/support/ClickCases.h)
// cannot reach through a view: a position between the units of a pair, a
// position past the end, and Shift.
TEST(SelectionTest, AClickPlacesTheCaretOffPairsAndLiteralsAndShiftExtends) {
  struct Row {
    const char* what;
    const char16_t* mask;
    const char16_t* text;
    Ends before;
    std::size_t at;
    bool extend;
    Ends after;
  } const rows[] = {
      {"between the units of a pair: the pair's start", u"", u"a\U0001F600b", {0, 0}, 2, false, {1, 1}},
      {"past the end: the end", u"", u"hola", {0, 0}, 9, false, {4, 4}},
      {"Shift: from the anchor, onto a literal", u"##/##", u"12/34", {1, 1}, 2, true, {1, 2}},
      {"Shift backwards", u"", u"hola", {3, 3}, 1, true, {3, 1}},
  };
  for (const Row& r : rows) {
    MaskedEditBox box;
    box.PutMask(r.mask);
    box.PutText(r.text);
    box.Select(r.before.anchor, r.before.caret);
    box.Click(r.at, r.extend);
    EXPECT_EQ((Ends{box.Anchor(), box.Caret()}), r.after) << r.what << ": " << Show(box);
  }
}

}  // namespace
}  // namespace kiv
