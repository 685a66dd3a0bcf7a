#include <kivinput/platform/maskedit/MaskedEditBox.h>

#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/platform/oleaut/NumberText.h>

namespace kiv {

namespace {

[[noreturn]] void RefuseNegative(const char* property, std::int64_t v) {
  Raise(ErrorCode::InvalidPropertyValue,
        std::string("Invalid property value: ") + property + " cannot be negative (" + std::to_string(v) + ")");
}

// A place or size in twips: a finite number, and for a size not negative.
void CheckPlace(const char* property, float v, bool isSize) {
  if (std::isfinite(v) && !(isSize && v < 0.0F)) return;
  const char* problem = std::isfinite(v) ? " cannot be negative (" : " must be a finite number (";
  Raise(ErrorCode::InvalidPropertyValue, std::string("Invalid property value: ") + property + problem +
                                             ToUtf8(oleaut::FormatNumber(static_cast<double>(v), 7, u'.')) + ")");
}

// The position of the first half of a surrogate pair on its own; npos when
// there is none.
std::size_t LoneSurrogateAt(TextView text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (!U16_IS_SURROGATE(c)) continue;
    if (U16_IS_LEAD(c) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) {
      ++i;
      continue;
    }
    return i;
  }
  return TextView::npos;
}

// A text for the box holds no half of a surrogate pair on its own.
void RefuseLoneSurrogate(const char* what, TextView text) {
  const std::size_t i = LoneSurrogateAt(text);
  if (i != TextView::npos) {
    const char16_t c = text[i];
    char code[8];
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(c));
    Raise(ErrorCode::InvalidPropertyValue, std::string("Invalid property value: the ") + what + " \"" +
                                               Excerpt(ToUtf8(text)) + "\" holds a lone surrogate U+" + code +
                                               " at position " + std::to_string(i + 1));
  }
}

bool IsControlChar(char16_t c) { return c < 0x20 || c == 0x7F; }

}  // namespace

// One operation on the box, from the call that starts it to its end. The
// changes it makes are marked on it; Commit raises Change for its own text
// changes since the last Commit (a key commits after its key-down part and
// after its character) and keeps its step of the history. The outermost
// operation tells the observer, when it ends, of everything changed inside it.
class MaskedEditBox::Operation {
 public:
  explicit Operation(MaskedEditBox& box) : box_(box), outer_(box.operation_) { box.operation_ = this; }
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;
  ~Operation() {
    box_.operation_ = outer_;
    if (changes_.Any()) box_.unseen_ |= changes_;
    if (outer_ == nullptr) box_.TellObserver();
  }

  void Mark(EditChanges what) {
    changes_ |= what;
    if (what.Has(EditChanges::Text)) textChanged_ = true;
  }
  // The state before this operation's edit, for the history.
  void Record(EditHistory::Kind kind) {
    begun_ = box_.History().Begin(kind, box_.anchor_, box_.caret_);
  }
  void Commit() {
    if (!textChanged_) return;
    textChanged_ = false;
    if (begun_) box_.History().Commit();
    begun_ = false;
    if (box_.sink_ != nullptr) box_.sink_->OnChange();
  }

 private:
  MaskedEditBox& box_;
  Operation* outer_;
  EditChanges changes_;
  bool textChanged_ = false;  // since the last Commit
  bool begun_ = false;
};

// An edit of text_ inside [from, to), for the history: the step being
// recorded keeps what the range held before, and learns its new length
// after.
class MaskedEditBox::Touch {
 public:
  Touch(MaskedEditBox& box, std::size_t from, std::size_t to) : box_(box), before_(box.text_.size()) {
    if (box_.history_) box_.history_->Touch(box_.text_, from, to);
  }
  Touch(const Touch&) = delete;
  Touch& operator=(const Touch&) = delete;
  ~Touch() {
    if (box_.history_) box_.history_->Resized(before_, box_.text_.size());
  }

 private:
  MaskedEditBox& box_;
  std::size_t before_;
};

namespace {

// The font every new box shows until it is given another: one object for
// them all, never changed (a box copies it before giving it out).
const FontRef& SharedDefaultFont() {
  static const FontRef font = MakeDefaultFont();
  return font;
}

}  // namespace

MaskedEditBox::MaskedEditBox() : font_(SharedDefaultFont()) {}

void MaskedEditBox::TellObserver() noexcept {
  if (operation_ != nullptr || opened_ > 0 || !unseen_.Any()) return;
  const EditChanges what = unseen_;
  unseen_ = EditChanges();
  if (observer_ != nullptr) observer_->EditChanged(what);
}

void MaskedEditBox::BeginOperation() { ++opened_; }

void MaskedEditBox::EndOperation() noexcept {
  if (opened_ == 0) return;
  --opened_;
  TellObserver();
}

inline void MaskedEditBox::Mark(EditChanges what) {
  pendingHigh_ = 0;  // anything that changes in between splits a pair
  if (operation_ != nullptr) {
    operation_->Mark(what);
  } else {
    unseen_ |= what;
  }
}

bool MaskedEditBox::Fits(const Text& text) const {
  return LoneSurrogateAt(text) == TextView::npos && (mask_.Empty() || mask_.Misfit(text, kPrompt) == EditMask::npos);
}

void MaskedEditBox::CheckUnmaskedText(const Text& text) const { RefuseLoneSurrogate("text", text); }

void MaskedEditBox::PutText(const Text& text) {
  CheckUnmaskedText(text);
  if (!mask_.Empty()) {
    const std::size_t at = mask_.Misfit(text, kPrompt);
    if (at != EditMask::npos) {
      Raise(ErrorCode::InvalidPropertyValue, "Invalid property value: the text \"" + Excerpt(ToUtf8(text)) +
                                                 "\" does not fit the mask \"" + Excerpt(ToUtf8(mask_.Source())) +
                                                 "\" at position " + std::to_string(at + 1));
    }
  }
  Operation op(*this);
  if (history_) history_->Clear();
  ReplaceText(text);
  Collapse(0);
  op.Commit();
}

void MaskedEditBox::PutMask(const Text& mask) {
  RefuseLoneSurrogate("mask", mask);
  EditMask compiled(mask);  // a bad mask fails here, before anything changes
  const bool fits = compiled.Empty() || compiled.Misfit(text_, kPrompt) == EditMask::npos;
  Operation op(*this);
  if (history_) history_->Clear();
  if (compiled.Source() != mask_.Source()) Mark(EditChanges::Mask);
  mask_ = std::move(compiled);
  if (!fits) ReplaceText(mask_.EmptyLayout(kPrompt));
  Collapse(0);
  op.Commit();
}

// The puts of no mask, of the text and of the mask again, as they would
// change the box one after the other: the mask marked as changed twice (off
// and on) when there is one, the text set and then, when it does not fit the
// mask, replaced by the empty layout, a Change after each of those two puts
// that changed the text, the history cleared and the caret at the start.
void MaskedEditBox::PutTextThroughMask(const Text& text) {
  CheckUnmaskedText(text);
  Operation op(*this);
  if (history_) history_->Clear();
  const bool masked = !mask_.Source().empty();
  if (masked) Mark(EditChanges::Mask);
  ReplaceText(text);
  Collapse(0);
  op.Commit();
  if (masked) Mark(EditChanges::Mask);
  if (!mask_.Empty() && mask_.Misfit(text_, kPrompt) != EditMask::npos) {
    // The empty layout over the text, in its storage: a change, since the
    // layout fits the mask and the text did not.
    mask_.WriteEmptyLayout(text_, kPrompt);
    Mark(EditChanges::Text);
  }
  op.Commit();
}

Text MaskedEditBox::GetClipText() {
  if (mask_.Empty()) return text_;
  Text out;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (mask_[i].IsInput() && text_[i] != kPrompt) out += text_[i];
  }
  return out;
}

bool MaskedEditBox::IsClipTextEmpty() {
  if (mask_.Empty()) return text_.empty();
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (mask_[i].IsInput() && text_[i] != kPrompt) return false;
  }
  return true;
}

void MaskedEditBox::PutSelStart(std::int32_t v) {
  if (v < 0) RefuseNegative("SelStart", v);
  Operation op(*this);
  if (history_) history_->Break();
  Collapse(Boundary(static_cast<std::size_t>(v)));
}

void MaskedEditBox::PutSelLength(std::int32_t v) {
  if (v < 0) RefuseNegative("SelLength", v);
  Operation op(*this);
  if (history_) history_->Break();
  const std::size_t start = SelBegin();
  SetSelection(start, Boundary(start + static_cast<std::size_t>(v)));
}

void MaskedEditBox::PutSelText(const Text& v) {
  RefuseLoneSurrogate("SelText", v);
  Operation op(*this);
  if (history_) history_->Clear();
  const std::size_t start = SelBegin();
  const std::size_t length = SelEnd() - start;
  if (mask_.Empty()) {
    if (TextView(text_).substr(start, length) != v) {
      text_.replace(start, length, v);
      Mark(EditChanges::Text);
    }
    Collapse(start + v.size());
  } else {
    const Text before = text_;
    std::size_t caret = start;
    ClearMaskedRange(start, start + length);
    for (const char16_t c : v) PlaceMasked(caret, c);
    if (text_ != before) Mark(EditChanges::Text);
    Collapse(caret);
  }
  op.Commit();
}

void MaskedEditBox::PutMaxLength(std::int16_t v) {
  if (v < 0) RefuseNegative("MaxLength", v);
  maxLength_ = v;
}

void MaskedEditBox::PutMousePointer(std::int32_t v) {
  if ((v < 0 || v > 15) && v != 99) {
    Raise(ErrorCode::InvalidPropertyValue,
          "Invalid property value: MousePointer " + std::to_string(v) + " is not a pointer (0 to 15, or 99)");
  }
  if (v == mousePointer_) return;
  Operation op(*this);
  mousePointer_ = v;
  Mark(EditChanges::Appearance);
}

void MaskedEditBox::PutBackColor(OleColor v) {
  if (v == backColor_) return;
  Operation op(*this);
  backColor_ = v;
  Mark(EditChanges::Appearance);
}

void MaskedEditBox::PutForeColor(OleColor v) {
  if (v == foreColor_) return;
  Operation op(*this);
  foreColor_ = v;
  Mark(EditChanges::Appearance);
}

FontRef MaskedEditBox::GetFont() {
  if (fontShared_) {
    font_ = font_->Clone();
    fontShared_ = false;
  }
  return font_;
}

void MaskedEditBox::PutRefFont(FontRef font) { TakeFont(std::move(font), false); }

void MaskedEditBox::ShareFont(FontRef font) { TakeFont(std::move(font), true); }

void MaskedEditBox::TakeFont(FontRef font, bool shared) {
  if (!font) Raise(ErrorCode::ObjectRequired, "Object required: the box's Font cannot be set to no font");
  Operation op(*this);
  font_ = std::move(font);
  fontShared_ = shared;
  Mark(EditChanges::Appearance);
}

void MaskedEditBox::PutEnabled(bool v) {
  Held();
  if (v == enabled_) return;
  Operation op(*this);
  enabled_ = v;
  Mark(EditChanges::Enabled);
}

void MaskedEditBox::PutLeft(float v) {
  Held();
  CheckPlace("Left", v, false);
  left_ = v;
}

void MaskedEditBox::PutTop(float v) {
  Held();
  CheckPlace("Top", v, false);
  top_ = v;
}

void MaskedEditBox::PutWidth(float v) {
  Held();
  CheckPlace("Width", v, true);
  width_ = v;
}

void MaskedEditBox::PutHeight(float v) {
  Held();
  CheckPlace("Height", v, true);
  height_ = v;
}

void MaskedEditBox::SetFocus() {
  if (container_ != nullptr) container_->RequestFocus();
}

void MaskedEditBox::RaiseGotFocus() {
  focused_ = true;
  if (sink_ != nullptr) sink_->OnGotFocus();
}

void MaskedEditBox::RaiseLostFocus() {
  focused_ = false;
  if (sink_ != nullptr) sink_->OnLostFocus();
}

// --- selection ------------------------------------------------------------------

void MaskedEditBox::Select(std::size_t anchor, std::size_t caret) {
  Operation op(*this);
  if (history_) history_->Break();
  SetSelection(Boundary(anchor), Boundary(caret));
}

void MaskedEditBox::SelectAll() {
  Operation op(*this);
  if (history_) history_->Break();
  SetSelection(0, text_.size());
}

void MaskedEditBox::SetSelection(std::size_t anchor, std::size_t caret) {
  if (anchor == anchor_ && caret == caret_) return;
  anchor_ = anchor;
  caret_ = caret;
  Mark(EditChanges::Selection);
}

std::size_t MaskedEditBox::Boundary(std::size_t pos) const {
  pos = std::min(pos, text_.size());
  if (pos > 0 && pos < text_.size() && U16_IS_TRAIL(text_[pos]) && U16_IS_LEAD(text_[pos - 1])) return pos - 1;
  return pos;
}

std::size_t MaskedEditBox::StepBack(std::size_t pos) const {
  if (pos == 0) return 0;
  if (pos >= 2 && U16_IS_TRAIL(text_[pos - 1]) && U16_IS_LEAD(text_[pos - 2])) return pos - 2;
  return pos - 1;
}

std::size_t MaskedEditBox::StepForward(std::size_t pos) const {
  if (pos >= text_.size()) return text_.size();
  if (pos + 1 < text_.size() && U16_IS_LEAD(text_[pos]) && U16_IS_TRAIL(text_[pos + 1])) return pos + 2;
  return pos + 1;
}

// --- clipboard operations and history ------------------------------------------------

Text MaskedEditBox::Cut() {
  if (!enabled_ || !HasSelection()) return Text();
  Operation op(*this);
  Text out = Copy();
  op.Record(EditHistory::Kind::Single);
  EraseSelection();
  op.Commit();
  return out;
}

void MaskedEditBox::DeleteSelection() {
  if (!enabled_ || !HasSelection()) return;
  Operation op(*this);
  op.Record(EditHistory::Kind::Single);
  EraseSelection();
  op.Commit();
}

void MaskedEditBox::Paste(TextView text) {
  if (!enabled_) return;
  text = text.substr(0, text.find_first_of(u"\r\n"));
  Operation op(*this);
  op.Record(EditHistory::Kind::Single);
  pendingHigh_ = 0;  // a pair never joins a typed half to a pasted one
  try {
    for (const char16_t unit : text) {
      if (IsControlChar(unit)) {
        pendingHigh_ = 0;
        continue;
      }
      TypeUnit(unit, false);
    }
  } catch (...) {
    pendingHigh_ = 0;
    op.Commit();
    throw;
  }
  pendingHigh_ = 0;
  op.Commit();
}

void MaskedEditBox::Undo() {
  if (!enabled_) return;
  Operation op(*this);
  SwapWithHistory(true);
  op.Commit();
}

void MaskedEditBox::Redo() {
  if (!enabled_) return;
  Operation op(*this);
  SwapWithHistory(false);
  op.Commit();
}

void MaskedEditBox::SwapWithHistory(bool undo) {
  if (!history_) return;
  const std::size_t anchor = anchor_;
  const std::size_t caret = caret_;
  bool textChanged = false;
  const bool done = undo ? history_->Undo(text_, anchor_, caret_, textChanged)
                         : history_->Redo(text_, anchor_, caret_, textChanged);
  if (!done) return;
  if (textChanged) Mark(EditChanges::Text);
  if (anchor != anchor_ || caret != caret_) Mark(EditChanges::Selection);
}

void MaskedEditBox::CopyToClipboard() {
  if (clipboard_ != nullptr && HasSelection()) clipboard_->SetText(Copy());
}

void MaskedEditBox::CutToClipboard() {
  if (clipboard_ == nullptr || !HasSelection()) return;
  clipboard_->SetText(Copy());  // a clipboard that fails leaves the text alone
  Cut();
}

// --- keys ---------------------------------------------------------------------

void MaskedEditBox::PressKey(std::int16_t keyCode, std::int16_t shift, char16_t ch) {
  if (!enabled_) return;
  Operation op(*this);
  DoKeyDown(keyCode, shift);
  if (ch != 0) DoChar(ch);
  DoKeyUp(keyCode, shift);
}

void MaskedEditBox::KeyDown(std::int16_t keyCode, std::int16_t shift) {
  if (!enabled_) return;
  Operation op(*this);
  DoKeyDown(keyCode, shift);
}

void MaskedEditBox::Char(char16_t unit) {
  if (!enabled_ || unit == 0) return;
  Operation op(*this);
  DoChar(unit);
}

void MaskedEditBox::KeyUp(std::int16_t keyCode, std::int16_t shift) {
  if (!enabled_) return;
  Operation op(*this);
  DoKeyUp(keyCode, shift);
}

void MaskedEditBox::DoKeyDown(std::int16_t keyCode, std::int16_t shift) {
  if (sink_ != nullptr) sink_->OnKeyDown(keyCode, shift);
  HandleKeyCode(keyCode, shift);
  operation_->Commit();
}

void MaskedEditBox::DoChar(char16_t unit) {
  TypeUnit(unit, true);
  operation_->Commit();
}

void MaskedEditBox::DoKeyUp(std::int16_t keyCode, std::int16_t shift) {
  if (sink_ != nullptr) sink_->OnKeyUp(keyCode, shift);  // the box does nothing on its own
}

void MaskedEditBox::TypeText(TextView text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (U16_IS_LEAD(c) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) {
      if (!enabled_) return;
      Operation op(*this);
      DoKeyDown(0, 0);
      DoChar(c);
      DoChar(text[++i]);
      DoKeyUp(0, 0);
      continue;
    }
    PressKey(KeyCodeFor(c), 0, c);
  }
}

std::int16_t MaskedEditBox::KeyCodeFor(char16_t ch) {
  if (ch >= u'a' && ch <= u'z') return vk::Letter(static_cast<char>(ch - u'a' + 'A'));
  if ((ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9')) return static_cast<std::int16_t>(ch);
  if (ch == vk::Back || ch == vk::Tab || ch == vk::Return || ch == vk::Space) return static_cast<std::int16_t>(ch);
  return 0;
}

void MaskedEditBox::HandleKeyCode(std::int16_t keyCode, std::int16_t shift) {
  if (shift != 0 && HandleShortcut(keyCode, shift)) return;
  switch (keyCode) {
    case vk::Delete:
      operation_->Record(EditHistory::Kind::Delete);
      DeleteForward();
      return;
    case vk::Left:
    case vk::Right:
    case vk::Home:
    case vk::End: MoveCaret(keyCode, (shift & keymod::Shift) != 0); return;
    default: return;
  }
}

MaskedEditBox::Command MaskedEditBox::CommandForKey(std::int16_t keyCode, std::int16_t shift) {
  const bool withShift = (shift & keymod::Shift) != 0;
  const bool ctrl = (shift & keymod::Ctrl) != 0;
  if (ctrl && (shift & keymod::Alt) == 0) {
    switch (keyCode) {
      case vk::Letter('C'):
      case vk::Insert: return Command::Copy;
      case vk::Letter('X'): return Command::Cut;
      case vk::Letter('V'): return Command::Paste;
      case vk::Letter('Z'): return withShift ? Command::Redo : Command::Undo;
      case vk::Letter('Y'): return Command::Redo;
      case vk::Letter('A'): return Command::SelectAll;
      default: break;
    }
  }
  if (withShift && keyCode == vk::Delete) return Command::Cut;
  if (withShift && keyCode == vk::Insert && !ctrl) return Command::Paste;
  return Command::None;
}

void MaskedEditBox::Run(Command command) {
  switch (command) {
    case Command::Copy: CopyToClipboard(); break;
    case Command::Cut: CutToClipboard(); break;
    case Command::Paste:
      if (clipboard_ != nullptr) Paste(clipboard_->GetText());
      break;
    case Command::Undo: Undo(); break;
    case Command::Redo: Redo(); break;
    case Command::SelectAll: SelectAll(); break;
    case Command::DeleteSelection: DeleteSelection(); break;
    case Command::None: break;
  }
}

bool MaskedEditBox::CanRun(Command command) const {
  switch (command) {
    case Command::Copy: return HasSelection();
    case Command::Cut:
    case Command::DeleteSelection: return enabled_ && HasSelection();
    case Command::Paste: return enabled_ && clipboard_ != nullptr;
    case Command::Undo: return enabled_ && CanUndo();
    case Command::Redo: return enabled_ && CanRedo();
    case Command::SelectAll: return !text_.empty();
    case Command::None: return false;
  }
  return false;
}

void MaskedEditBox::Click(std::size_t pos, bool extend) {
  if (extend) {
    Select(anchor_, pos);
    return;
  }
  pos = std::min(pos, text_.size());
  // On a mask literal the caret goes to the next typing position.
  if (!mask_.Empty() && pos < text_.size() && !mask_[pos].IsInput()) {
    const std::size_t next = mask_.NextInput(pos);
    if (next != EditMask::npos) pos = next;
  }
  Select(pos, pos);
}

bool MaskedEditBox::HandleShortcut(std::int16_t keyCode, std::int16_t shift) {
  const Command command = CommandForKey(keyCode, shift);
  if (command == Command::None) return false;
  Run(command);
  return true;
}

void MaskedEditBox::MoveCaret(std::int16_t keyCode, bool extend) {
  if (history_) history_->Break();
  std::size_t to = 0;
  switch (keyCode) {
    case vk::Left: to = !extend && HasSelection() ? SelBegin() : StepBack(caret_); break;
    case vk::Right: to = !extend && HasSelection() ? SelEnd() : StepForward(caret_); break;
    case vk::Home: to = 0; break;
    default: to = text_.size(); break;
  }
  SetSelection(extend ? anchor_ : to, to);
}

void MaskedEditBox::TypeUnit(char16_t unit, bool record) {
  std::int16_t keyAscii = ToKeyAscii(unit);
  if (sink_ != nullptr) sink_->OnKeyPress(keyAscii);
  const char16_t left = FromKeyAscii(keyAscii);
  const char16_t high = std::exchange(pendingHigh_, 0);
  if (U16_IS_LEAD(unit)) {
    if (left == unit) pendingHigh_ = unit;  // waits for its low surrogate
    return;
  }
  if (U16_IS_TRAIL(unit)) {
    if (high == 0 || left != unit) return;
    if (record) operation_->Record(EditHistory::Kind::Typing);
    EnterTyped(high, unit);
    return;
  }
  if (keyAscii == 0 || U16_IS_SURROGATE(left)) return;
  if (left == keychar::Backspace) {
    if (record) operation_->Record(EditHistory::Kind::Backspace);
    Backspace();
    return;
  }
  if (IsControlChar(left)) return;  // Enter and other control characters type nothing
  if (record) operation_->Record(EditHistory::Kind::Typing);
  EnterTyped(left, 0);
}

void MaskedEditBox::EnterTyped(char16_t ch, char16_t low) {
  const std::size_t start = SelBegin();
  const std::size_t length = SelEnd() - start;
  if (mask_.Empty()) {
    const std::size_t n = low != 0 ? 2 : 1;
    if (maxLength_ > 0 && text_.size() - length + n > static_cast<std::size_t>(maxLength_)) return;
    const char16_t units[2] = {ch, low};
    const TextView typed(units, n);
    if (length == 0 && start == text_.size()) {
      const Touch touch(*this, start, start);
      text_.append(units, n);  // typing at the end, the common case
      Mark(EditChanges::Text);
    } else if (TextView(text_).substr(start, length) != typed) {
      const Touch touch(*this, start, start + length);
      text_.replace(start, length, typed.data(), n);
      Mark(EditChanges::Text);
    }
    Collapse(start + n);
    return;
  }
  if (low != 0) return;  // no input position holds a pair
  const std::size_t target = mask_.NextInput(start);
  if (target == EditMask::npos || !mask_.Accepts(target, ch, kPrompt)) return;  // refused: nothing changes
  bool changed = text_[target] != ch;
  std::size_t caret = start;
  {
    const Touch touch(*this, start, std::max(start + length, target + 1));
    if (length > 0 && ClearMaskedRange(start, start + length, target)) changed = true;
    PlaceMasked(caret, ch);
  }
  if (changed) Mark(EditChanges::Text);
  Collapse(caret);
}

void MaskedEditBox::Backspace() {
  if (HasSelection()) {
    EraseSelection();
    return;
  }
  if (caret_ == 0) return;
  if (mask_.Empty()) {
    const std::size_t from = StepBack(caret_);
    {
      const Touch touch(*this, from, caret_);
      text_.erase(from, caret_ - from);
    }
    Mark(EditChanges::Text);
    Collapse(from);
    return;
  }
  const std::size_t p = mask_.PreviousInput(caret_);
  if (p == EditMask::npos) return;
  if (text_[p] != kPrompt) {
    const Touch touch(*this, p, p + 1);
    text_[p] = kPrompt;
    Mark(EditChanges::Text);
  }
  Collapse(p);
}

void MaskedEditBox::DeleteForward() {
  if (HasSelection()) {
    EraseSelection();
    return;
  }
  if (mask_.Empty()) {
    if (caret_ >= text_.size()) return;
    const std::size_t to = StepForward(caret_);
    {
      const Touch touch(*this, caret_, to);
      text_.erase(caret_, to - caret_);
    }
    Mark(EditChanges::Text);
    return;
  }
  const std::size_t p = mask_.NextInput(caret_);
  if (p == EditMask::npos || text_[p] == kPrompt) return;
  const Touch touch(*this, p, p + 1);
  text_[p] = kPrompt;
  Mark(EditChanges::Text);
}

void MaskedEditBox::EraseSelection() {
  const std::size_t start = SelBegin();
  const std::size_t end = SelEnd();
  bool changed = true;
  {
    const Touch touch(*this, start, end);
    if (mask_.Empty()) {
      text_.erase(start, end - start);
    } else {
      changed = ClearMaskedRange(start, end);
    }
  }
  if (changed) Mark(EditChanges::Text);
  Collapse(start);
}

void MaskedEditBox::PlaceMasked(std::size_t& caret, char16_t ch) {
  const std::size_t p = mask_.NextInput(caret);
  if (p == EditMask::npos || !mask_.Accepts(p, ch, kPrompt)) return;
  text_[p] = ch;
  caret = p + 1;
  while (caret < text_.size() && !mask_[caret].IsInput()) ++caret;
}

bool MaskedEditBox::ClearMaskedRange(std::size_t from, std::size_t to, std::size_t except) {
  bool cleared = false;
  for (std::size_t i = from; i < to && i < text_.size(); ++i) {
    if (i == except || !mask_[i].IsInput() || text_[i] == kPrompt) continue;
    text_[i] = kPrompt;
    cleared = true;
  }
  return cleared;
}

void MaskedEditBox::ReplaceText(TextView newText) {
  if (newText == text_) return;
  text_.assign(newText);
  Mark(EditChanges::Text);
}

}  // namespace kiv
