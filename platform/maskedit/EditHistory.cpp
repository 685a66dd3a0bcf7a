#include <kivinput/platform/maskedit/EditHistory.h>

#include <utility>

namespace kiv {

namespace {

// Exchanges the step's side with the text's: the range the step covers
// takes the other side's units, and the step keeps what it held.
bool Exchange(EditStep& step, Text& text, std::size_t& anchor, std::size_t& caret) {
  Text here = text.substr(step.pos, step.length);
  const bool changed = here != step.other;
  text.replace(step.pos, step.length, step.other);
  step.length = step.other.size();
  step.other = std::move(here);
  std::swap(step.anchor, anchor);
  std::swap(step.caret, caret);
  return changed;
}

}  // namespace

bool EditHistory::Begin(Kind kind, std::size_t anchor, std::size_t caret) {
  if (kind != Kind::Single && open_ == static_cast<std::uint8_t>(kind) && undo_ > 0) {
    begun_ = kNone;
    return false;  // the common case, a key in a run: its step widens
  }
  begun_ = static_cast<std::uint8_t>(kind);
  aside_.pos = 0;
  aside_.length = 0;
  aside_.other.clear();  // keeps its storage for the next step
  aside_.anchor = anchor;
  aside_.caret = caret;
  aside_.touched = false;
  return true;
}

EditStep* EditHistory::Recording() {
  if (begun_ != kNone) return &aside_;
  if (open_ != kNone && undo_ > 0) return &Slot(undo_ - 1);
  return nullptr;
}

void EditHistory::Touch(const Text& text, std::size_t from, std::size_t to) {
  EditStep* step = Recording();
  if (step == nullptr) return;
  if (!step->touched) {
    step->pos = from;
    step->length = to - from;
    step->other.assign(text, from, to - from);
    step->touched = true;
    return;
  }
  // Widen the step's range to cover [from, to): outside it the text is
  // still as on the other side.
  const std::size_t end = step->pos + step->length;
  if (from < step->pos) {
    step->other.insert(0, text, from, step->pos - from);
    step->length += step->pos - from;
    step->pos = from;
  }
  if (to > end) {
    step->other.append(text, end, to - end);
    step->length += to - end;
  }
}

void EditHistory::Resized(std::size_t before, std::size_t after) {
  EditStep* step = Recording();
  if (step == nullptr || !step->touched) return;
  step->length = step->length + after - before;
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
  std::swap(Slot(undo_++), aside_);
}

void EditHistory::Clear() {
  first_ = 0;
  undo_ = 0;
  redo_ = 0;
  open_ = kNone;
  begun_ = kNone;
}

bool EditHistory::Undo(Text& text, std::size_t& anchor, std::size_t& caret, bool& textChanged) {
  open_ = kNone;
  begun_ = kNone;
  if (undo_ == 0) return false;
  --undo_;
  ++redo_;
  textChanged = Exchange(Slot(undo_), text, anchor, caret);
  return true;
}

bool EditHistory::Redo(Text& text, std::size_t& anchor, std::size_t& caret, bool& textChanged) {
  open_ = kNone;
  begun_ = kNone;
  if (redo_ == 0) return false;
  textChanged = Exchange(Slot(undo_), text, anchor, caret);
  ++undo_;
  --redo_;
  return true;
}

}  // namespace kiv
