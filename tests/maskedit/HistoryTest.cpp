// Undo and Redo: a run of typed characters, of Backspaces or of Deletes is one
// step; a paste, a cut or a deletion is one of its own; a put from outside
// forgets the history.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <kivinput/platform/maskedit/MaskedEditBox.h>
#include "RecordingSink.h"

namespace kiv {
namespace {

using testing_maskedit::RecordingSink;

void Backspace(MaskedEditBox& b) { b.PressKey(vk::Back, 0, 8); }
void Delete(MaskedEditBox& b) { b.PressKey(vk::Delete, 0, 0); }
void Home(MaskedEditBox& b) { b.PressKey(vk::Home, 0, 0); }
void End(MaskedEditBox& b) { b.PressKey(vk::End, 0, 0); }

// The texts that successive Undos show, starting from the edits' end.
std::vector<Text> UndoAll(MaskedEditBox& b) {
  std::vector<Text> out;
  while (b.CanUndo()) {
    b.Undo();
    out.push_back(b.GetText());
  }
  return out;
}

TEST(HistoryTest, StepsAreRunsOfOneKindOfEdit) {
  struct Row {
    const char* what;
    std::function<void(MaskedEditBox&)> edits;  // from "ab", caret at the end
    std::vector<Text> undone;
  } const rows[] = {
      {"a run of typing", [](MaskedEditBox& b) { b.TypeText(u"cde"); }, {u"ab"}},
      {"a caret move splits a run",
       [](MaskedEditBox& b) { b.TypeText(u"cd"); Home(b); b.TypeText(u"x"); }, {u"abcd", u"ab"}},
      {"a caret key that does not move still splits it",
       [](MaskedEditBox& b) { b.TypeText(u"c"); End(b); b.TypeText(u"d"); }, {u"abc", u"ab"}},
      {"a run of Backspaces", [](MaskedEditBox& b) { Backspace(b); Backspace(b); }, {u"ab"}},
      {"typing then Backspace then typing",
       [](MaskedEditBox& b) { b.TypeText(u"cd"); Backspace(b); b.TypeText(u"e"); }, {u"abc", u"abcd", u"ab"}},
      {"a run of Deletes", [](MaskedEditBox& b) { Home(b); Delete(b); Delete(b); }, {u"ab"}},
      {"a paste is its own step",
       [](MaskedEditBox& b) { b.TypeText(u"c"); b.Paste(u"de"); b.TypeText(u"f"); }, {u"abcde", u"abc", u"ab"}},
      {"two pastes are two steps", [](MaskedEditBox& b) { b.Paste(u"c"); b.Paste(u"d"); }, {u"abc", u"ab"}},
      {"a cut", [](MaskedEditBox& b) { b.TypeText(u"c"); b.Select(0, 1); (void)b.Cut(); }, {u"abc", u"ab"}},
      {"refused keys make no step",
       [](MaskedEditBox& b) { b.PutMaxLength(3); b.TypeText(u"cde"); Home(b); b.TypeText(u"x"); }, {u"ab"}},
      {"a paste that takes nothing makes no step", [](MaskedEditBox& b) { b.Paste(u"\n"); }, {}},
      {"Backspace at the start makes no step", [](MaskedEditBox& b) { Home(b); Backspace(b); }, {}},
  };
  for (const Row& r : rows) {
    MaskedEditBox box;
    box.PutText(u"ab");
    box.PutSelStart(2);
    r.edits(box);
    EXPECT_EQ(UndoAll(box), r.undone) << r.what;
  }
}

TEST(HistoryTest, UndoRestoresTextAndSelectionAndRedoGoesForwardAgain) {
  MaskedEditBox box;
  box.PutText(u"hello");
  box.Select(1, 4);  // "ell"
  RecordingSink sink;
  box.SetEventSink(&sink);
  box.TypeText(u"ipp");
  ASSERT_EQ(box.GetText(), u"hippo");
  sink.log.clear();

  box.Undo();
  EXPECT_EQ(box.GetText(), u"hello");
  EXPECT_EQ(box.Anchor(), 1U);
  EXPECT_EQ(box.Caret(), 4U);
  EXPECT_EQ(sink.Changes(), 1);
  EXPECT_FALSE(box.CanUndo());
  EXPECT_TRUE(box.CanRedo());

  box.Redo();
  EXPECT_EQ(box.GetText(), u"hippo");
  EXPECT_EQ(box.Caret(), 4U);  // where it was when Undo came
  EXPECT_EQ(sink.Changes(), 2);
  EXPECT_FALSE(box.CanRedo());

  box.Redo();  // nothing to redo: nothing happens
  box.Undo();
  box.TypeText(u"a");  // a new edit over the restored selection: what was undone cannot come back
  EXPECT_EQ(box.GetText(), u"hao");
  EXPECT_FALSE(box.CanRedo());
  EXPECT_EQ(UndoAll(box), (std::vector<Text>{u"hello"}));
}

TEST(HistoryTest, TheKeysUndoAndRedo) {
  struct Row {
    std::int16_t key;
    std::int16_t shift;
    const char16_t* text;
  } const rows[] = {
      {vk::Letter('Z'), keymod::Ctrl, u"ab"},
      {vk::Letter('Y'), keymod::Ctrl, u"abc"},  // undone first, then redone
      {vk::Letter('Z'), keymod::Ctrl | keymod::Shift, u"abc"},
  };
  for (const Row& r : rows) {
    MaskedEditBox box;
    box.PutText(u"ab");
    box.PutSelStart(2);
    box.TypeText(u"c");
    if (r.key != vk::Letter('Z') || r.shift != keymod::Ctrl) box.PressKey(vk::Letter('Z'), keymod::Ctrl, 26);
    box.PressKey(r.key, r.shift, 0);
    EXPECT_EQ(box.GetText(), r.text) << r.key << " " << r.shift;
  }
}

TEST(HistoryTest, APutFromOutsideForgetsTheHistory) {
  const std::function<void(MaskedEditBox&)> puts[] = {
      [](MaskedEditBox& b) { b.PutText(u"new"); },
      [](MaskedEditBox& b) { b.PutSelText(u"!"); },
      [](MaskedEditBox& b) { b.PutMask(u"&&&&&"); },
  };
  for (const auto& put : puts) {
    MaskedEditBox box;
    box.TypeText(u"abc");
    ASSERT_TRUE(box.CanUndo());
    put(box);
    EXPECT_FALSE(box.CanUndo());
    const Text now = box.GetText();
    box.Undo();
    EXPECT_EQ(box.GetText(), now);
  }
  // A caret or selection put only ends the run.
  MaskedEditBox box;
  box.TypeText(u"ab");
  box.PutSelStart(0);
  box.TypeText(u"x");
  EXPECT_EQ(UndoAll(box), (std::vector<Text>{u"ab", u""}));
}

TEST(HistoryTest, UnderAMaskUndoBringsBackTheFilledPositions) {
  MaskedEditBox box;
  box.PutMask(u"##/##");
  box.TypeText(u"1234");
  box.SelectAll();
  box.PressKey(vk::Delete, 0, 0);
  ASSERT_EQ(box.GetText(), u"__/__");
  box.Undo();
  EXPECT_EQ(box.GetText(), u"12/34");
  EXPECT_EQ(box.GetSelText(), u"12/34");
  box.Undo();
  EXPECT_EQ(box.GetText(), u"__/__");
}

TEST(HistoryTest, TheOldestStepGoesBeyondAHundred) {
  MaskedEditBox box;
  box.PutMaxLength(0);
  for (int i = 0; i < 101; ++i) box.Paste(u"x");  // 101 steps of one character
  int undone = 0;
  while (box.CanUndo()) {
    box.Undo();
    ++undone;
  }
  EXPECT_EQ(undone, 100);
  EXPECT_EQ(box.GetText(), u"x");  // the first paste can no longer be undone
  int redone = 0;
  while (box.CanRedo()) {
    box.Redo();
    ++redone;
  }
  EXPECT_EQ(redone, 100);
  EXPECT_EQ(box.GetText(), Text(101, u'x'));
}

// Random edits of every kind, with and without a mask, then Undo to the
// start and Redo to the end: every state Undo shows is one the box had
// before one of the edits, newest first, the last of them the text before
// the first edit; and Redo walks the same states back to the end. A step
// that kept the wrong part of the text, or put it back at the wrong place,
// shows here as a state the box never had.
TEST(HistoryTest, UndoAndRedoWalkBackAndForthOverStatesTheBoxHad) {
  struct State {
    Text text;
    std::size_t anchor, caret;
    bool operator==(const State&) const = default;
  };
  const auto stateOf = [](const MaskedEditBox& b) { return State{b.TextRef(), b.Anchor(), b.Caret()}; };
  const char16_t* const masks[] = {u"", u"##/##/####", u"(###) AA-&&&", u"##:##"};
  const Text typed = u"a1b2Z9 .\xE9";
  for (const char16_t* mask : masks) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      std::mt19937 rng(seed);
      const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
      MaskedEditBox box;
      box.PutMaxLength(0);
      box.PutMask(mask);
      std::vector<State> before;  // the state before each edit
      const State start = stateOf(box);
      for (int i = 0; i < 60; ++i) {
        before.push_back(stateOf(box));
        const std::size_t size = box.TextRef().size();
        switch (pick(9)) {
          case 0:
          case 1: box.PressKey(0, 0, typed[pick(typed.size())]); break;
          case 2: box.PressKey(vk::Back, 0, 8); break;
          case 3: box.PressKey(vk::Delete, 0, 0); break;
          case 4: box.Select(pick(size + 1), pick(size + 1)); break;
          case 5: box.Paste(Text(1 + pick(3), typed[pick(typed.size())])); break;
          case 6: (void)box.Cut(); break;
          case 7: box.PressKey(pick(2) == 0 ? vk::Left : vk::Right, 0, 0); break;
          default: box.DeleteSelection(); break;
        }
      }
      const State end = stateOf(box);
      std::vector<State> undone;
      while (box.CanUndo()) {
        box.Undo();
        undone.push_back(stateOf(box));
      }
      // Newest first: each undone text is the text before some edit, and
      // they come in the edits' reverse order.
      auto at = before.end();
      for (const State& u : undone) {
        auto found = std::find_if(std::make_reverse_iterator(at), before.rend(),
                                  [&](const State& b) { return b.text == u.text; });
        ASSERT_NE(found, before.rend()) << "mask \"" << ToUtf8(mask) << "\" seed " << seed
                                        << ": Undo showed a text the box never had: " << ToUtf8(u.text);
        at = std::prev(found.base());
      }
      if (!undone.empty()) {
        EXPECT_EQ(undone.back().text, start.text) << "mask \"" << ToUtf8(mask) << "\" seed " << seed;
      }
      std::vector<State> redone;
      while (box.CanRedo()) {
        box.Redo();
        redone.push_back(stateOf(box));
      }
      EXPECT_EQ(stateOf(box), end) << "mask \"" << ToUtf8(mask) << "\" seed " << seed;
      ASSERT_EQ(redone.size(), undone.size());
      for (std::size_t k = 0; k + 1 < undone.size(); ++k) {
        EXPECT_EQ(redone[k], undone[undone.size() - 2 - k]) << "mask \"" << ToUtf8(mask) << "\" seed " << seed;
      }
    }
  }
}

}  // namespace
}  // namespace kiv
