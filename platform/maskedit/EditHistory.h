#pragma once
// The undo history of an edit box: a bounded list of steps, each holding the
// state (text and selection) on the other side of one edit. Undo and Redo
// swap the box's state with a step's, so a step is recorded once, before its
// edit, and nothing is copied after it.
//
// Edits of one kind that follow each other with no caret move between them
// (a run of typed characters, of Backspaces, of Deletes) are one step: only
// the first records. Every other edit is a step of its own. Slots are reused,
// so a recording copies the text into storage that is already there.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/oleaut/Export.h"
#include "platform/oleaut/Text.h"

namespace kiv {

struct KIVINPUT_MASKEDIT_EXPORT EditState {
  Text text;
  std::size_t anchor = 0;
  std::size_t caret = 0;

  // Exchanges the texts' storage, copying no character.
  friend void swap(EditState& a, EditState& b) noexcept {
    a.text.swap(b.text);
    std::swap(a.anchor, b.anchor);
    std::swap(a.caret, b.caret);
  }
};

class KIVINPUT_MASKEDIT_EXPORT EditHistory {
 public:
  static constexpr std::size_t kMaxSteps = 100;  // the oldest step goes first

  enum class Kind : std::uint8_t { Typing, Backspace, Delete, Single };

  // Before an edit of `kind` changes the state: true when the edit is to
  // open a new step (the state is kept aside for it), false when it goes on
  // with the open run. Then Commit once the edit changed something, or
  // nothing when it did not: the open run and what can be redone stay.
  bool Begin(Kind kind, const Text& text, std::size_t anchor, std::size_t caret) {
    if (kind != Kind::Single && open_ == static_cast<std::uint8_t>(kind)) {
      begun_ = kNone;
      return false;  // the common case, a key in a run: nothing to keep
    }
    Open(kind, text, anchor, caret);
    return true;
  }
  // The edit begun changed the state: a new step holds the state kept aside,
  // and what could be redone goes.
  void Commit();
  // The caret moved: the next edit opens a new step.
  void Break() { open_ = kNone; }
  // Forgets every step, and a step begun (a write from outside the box's own
  // editing).
  void Clear();

  bool CanUndo() const { return undo_ > 0; }
  bool CanRedo() const { return redo_ > 0; }
  // Swaps `state` with the last step's and makes that step redoable (Redo:
  // with the next step's, which becomes undoable again). Returns the step,
  // which now holds the state given; nullptr, and nothing swapped, when there
  // is none.
  const EditState* Undo(EditState& state);
  const EditState* Redo(EditState& state);

 private:
  static constexpr std::uint8_t kNone = 0xFF;
  void Open(Kind kind, const Text& text, std::size_t anchor, std::size_t caret);
  EditState& Slot(std::size_t i) { return slots_[(first_ + i) % kMaxSteps]; }

  std::vector<EditState> slots_;  // grows to kMaxSteps, then is a ring
  std::size_t first_ = 0;         // the slot of the oldest step
  std::size_t undo_ = 0;          // steps that can be undone, from first_
  std::size_t redo_ = 0;          // steps after them that can be redone
  std::uint8_t open_ = kNone;     // the kind of the run that goes on
  std::uint8_t begun_ = kNone;    // the kind of the step begun, not yet committed
  EditState aside_;               // its state
};

}  // namespace kiv
