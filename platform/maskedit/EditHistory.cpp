#include "platform/maskedit/EditHistory.h"

#include <utility>

namespace kiv {

void EditHistory::Open(Kind kind, const Text& text, std::size_t anchor, std::size_t caret) {
  begun_ = static_cast<std::uint8_t>(kind);
  aside_.text.assign(text);
  aside_.anchor = anchor;
  aside_.caret = caret;
}

void EditHistory::Commit() {
  if (begun_ == kNone) return;
  open_ = begun_ == static_cast<std::uint8_t>(Kind::Single) ? kNone : begun_;
  begun_ = kNone;
  redo_ = 0;
  if (undo_ == kMaxSteps) {
    first_ = (first_ + 1) % kMaxSteps;
    --undo_;
  }
  if (slots_.size() < kMaxSteps && undo_ == slots_.size()) slots_.emplace_back();
  swap(Slot(undo_++), aside_);
}

void EditHistory::Clear() {
  first_ = 0;
  undo_ = 0;
  redo_ = 0;
  open_ = kNone;
  begun_ = kNone;
}

const EditState* EditHistory::Undo(EditState& state) {
  open_ = kNone;
  if (undo_ == 0) return nullptr;
  --undo_;
  ++redo_;
  EditState& step = Slot(undo_);
  swap(state, step);
  return &step;
}

const EditState* EditHistory::Redo(EditState& state) {
  open_ = kNone;
  if (redo_ == 0) return nullptr;
  EditState& step = Slot(undo_);
  swap(state, step);
  ++undo_;
  --redo_;
  return &step;
}

}  // namespace kiv
