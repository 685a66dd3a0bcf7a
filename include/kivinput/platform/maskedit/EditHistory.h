#pragma once
// The undo history of an edit box: a bounded list of steps, each holding
// what lies on the other side of one edit: the part of the text the edit
// changed, as it was there, and the selection. Undo and Redo exchange that
// part of the box's text and its selection with a step's, so a step costs
// what its edit touched, never a copy of the whole text.
//
// Edits of one kind that follow each other with no caret move between them
// (a run of typed characters, of Backspaces, of Deletes) are one step: only
// the first begins one, and the later ones widen it. Every other edit is a
// step of its own. The box tells the history of every change to its text
// while a step is being recorded: Touch before it changes a range, Resized
// after.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv {

// One side of a step: where the texts of the two sides differ, from `pos`,
// the text on this side holds `length` code units where the other side
// holds `other`; and the other side's selection.
struct KIVINPUT_MASKEDIT_EXPORT EditStep {
  std::size_t pos = 0;
  std::size_t length = 0;
  Text other;
  std::size_t anchor = 0;
  std::size_t caret = 0;
  bool touched = false;  // whether `pos`, `length` and `other` say anything yet
};

class KIVINPUT_MASKEDIT_EXPORT EditHistory {
 public:
  static constexpr std::size_t kMaxSteps = 100;  // the oldest step goes first

  enum class Kind : std::uint8_t { Typing, Backspace, Delete, Single };

  // Before an edit of `kind` changes the text: true when the edit is to open
  // a new step (with the selection before it), false when it goes on with
  // the open run. Then Commit once the edit changed something, or nothing
  // when it did not: the open run and what can be redone stay.
  bool Begin(Kind kind, std::size_t anchor, std::size_t caret);
  // Before the edit under way changes text[from, to) (and nothing outside
  // it), and after, with the text's length before and after: the step being
  // recorded, or the open run's, keeps what the range held. Nothing when no
  // step is being recorded.
  void Touch(const Text& text, std::size_t from, std::size_t to);
  void Resized(std::size_t before, std::size_t after);
  // The edit begun changed the text: a new step holds what Begin and Touch
  // kept, and what could be redone goes.
  void Commit();
  // The caret moved: the next edit opens a new step.
  void Break() { open_ = kNone; }
  // Forgets every step, and a step begun (a write from outside the box's own
  // editing).
  void Clear();

  bool CanUndo() const { return undo_ > 0; }
  bool CanRedo() const { return redo_ > 0; }
  // Exchanges the last step's side with the box's text and selection, and
  // makes that step redoable (Redo: the next step's, which becomes undoable
  // again). False, and nothing exchanged, when there is no such step;
  // `textChanged` says whether the text now differs.
  bool Undo(Text& text, std::size_t& anchor, std::size_t& caret, bool& textChanged);
  bool Redo(Text& text, std::size_t& anchor, std::size_t& caret, bool& textChanged);

 private:
  static constexpr std::uint8_t kNone = 0xFF;
  EditStep& Slot(std::size_t i) { return slots_[(first_ + i) % kMaxSteps]; }
  // The step that an edit under way widens; nullptr when none.
  EditStep* Recording();

  std::vector<EditStep> slots_;  // grows to kMaxSteps, then is a ring
  std::size_t first_ = 0;        // the slot of the oldest step
  std::size_t undo_ = 0;         // steps that can be undone, from first_
  std::size_t redo_ = 0;         // steps after them that can be redone
  std::uint8_t open_ = kNone;    // the kind of the run that goes on (the last step)
  std::uint8_t begun_ = kNone;   // the kind of the step begun, not yet committed
  EditStep aside_;               // its side
};

}  // namespace kiv
