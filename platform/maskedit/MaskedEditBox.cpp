#include "platform/maskedit/MaskedEditBox.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/oleaut/Errors.h"
#include "platform/oleaut/NumberText.h"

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

}  // namespace

MaskedEditBox::MaskedEditBox() : font_(MakeDefaultFont()) {}

void MaskedEditBox::PutText(const Text& text) {
  if (!mask_.Empty()) {
    const std::size_t at = mask_.Misfit(text, kPrompt);
    if (at != EditMask::npos) {
      Raise(ErrorCode::InvalidPropertyValue, "Invalid property value: the text \"" + ToUtf8(text) +
                                                 "\" does not fit the mask \"" + ToUtf8(mask_.Source()) +
                                                 "\" at position " + std::to_string(at + 1));
    }
  }
  Commit(text, 0);
}

void MaskedEditBox::PutMask(const Text& mask) {
  EditMask compiled(mask);  // a bad mask fails here, before anything changes
  Text shown = text_;
  if (!compiled.Empty() && compiled.Misfit(shown, kPrompt) != EditMask::npos) shown = compiled.EmptyLayout(kPrompt);
  mask_ = std::move(compiled);
  Commit(std::move(shown), 0);
}

Text MaskedEditBox::GetClipText() {
  if (mask_.Empty()) return text_;
  Text out;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (mask_[i].IsInput() && text_[i] != kPrompt) out += text_[i];
  }
  return out;
}

void MaskedEditBox::PutSelStart(std::int32_t v) {
  if (v < 0) RefuseNegative("SelStart", v);
  Collapse(std::min(static_cast<std::size_t>(v), text_.size()));
}

void MaskedEditBox::PutSelLength(std::int32_t v) {
  if (v < 0) RefuseNegative("SelLength", v);
  selLength_ = std::min(static_cast<std::size_t>(v), text_.size() - selStart_);
  anchor_ = selStart_;
}

void MaskedEditBox::PutSelText(const Text& v) {
  if (mask_.Empty()) {
    Text t = text_;
    t.replace(selStart_, selLength_, v);
    Commit(std::move(t), selStart_ + v.size());
    return;
  }
  const Text before = text_;
  std::size_t caret = selStart_;
  ClearMaskedRange(selStart_, selStart_ + selLength_);
  for (const char16_t c : v) PlaceMasked(caret, c);
  const bool changed = text_ != before;
  Collapse(caret);
  if (changed) RaiseChange();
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
  mousePointer_ = v;
}

void MaskedEditBox::PutRefFont(FontRef font) {
  if (!font) Raise(ErrorCode::ObjectRequired, "Object required: the box's Font cannot be set to no font");
  font_ = std::move(font);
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
  if (focusRequester_) focusRequester_();
}

void MaskedEditBox::RaiseGotFocus() {
  focused_ = true;
  if (sink_ != nullptr) sink_->OnGotFocus();
}

void MaskedEditBox::RaiseLostFocus() {
  focused_ = false;
  if (sink_ != nullptr) sink_->OnLostFocus();
}

// --- keys ---------------------------------------------------------------------

void MaskedEditBox::PressKey(std::int16_t keyCode, std::int16_t shift, char16_t ch) {
  if (!enabled_) return;
  std::int16_t downCode = keyCode;
  std::int16_t downShift = shift;
  if (sink_ != nullptr) sink_->OnKeyDown(downCode, downShift);
  HandleKeyCode(downCode, downShift);
  if (ch != 0) {
    std::int16_t keyAscii = ToKeyAscii(ch);
    if (sink_ != nullptr) sink_->OnKeyPress(keyAscii);
    if (keyAscii != 0) EnterChar(FromKeyAscii(keyAscii));
  }
  std::int16_t upCode = keyCode;
  std::int16_t upShift = shift;
  if (sink_ != nullptr) sink_->OnKeyUp(upCode, upShift);
}

void MaskedEditBox::TypeText(TextView text) {
  for (const char16_t c : text) PressKey(KeyCodeFor(c), 0, c);
}

std::int16_t MaskedEditBox::KeyCodeFor(char16_t ch) {
  if (ch >= u'a' && ch <= u'z') return static_cast<std::int16_t>(ch - u'a' + u'A');
  if ((ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9')) return static_cast<std::int16_t>(ch);
  if (ch == 8 || ch == 9 || ch == 13 || ch == 32) return static_cast<std::int16_t>(ch);
  return 0;
}

void MaskedEditBox::HandleKeyCode(std::int16_t keyCode, std::int16_t shift) {
  if (keyCode == vk::Delete) {
    DeleteForward();
    return;
  }
  if (keyCode != vk::Left && keyCode != vk::Right && keyCode != vk::Home && keyCode != vk::End) return;
  const std::size_t end = selStart_ + selLength_;
  if ((shift & 1) != 0) {
    // The selection grows or shrinks at its moving end; the anchor stays.
    const std::size_t moving = anchor_ == selStart_ ? end : selStart_;
    std::size_t to = moving;
    switch (keyCode) {
      case vk::Left: to = moving > 0 ? moving - 1 : 0; break;
      case vk::Right: to = std::min(moving + 1, text_.size()); break;
      case vk::Home: to = 0; break;
      default: to = text_.size(); break;
    }
    selStart_ = std::min(anchor_, to);
    selLength_ = std::max(anchor_, to) - selStart_;
    return;
  }
  switch (keyCode) {
    case vk::Left: Collapse(selLength_ > 0 ? selStart_ : (selStart_ > 0 ? selStart_ - 1 : 0)); break;
    case vk::Right: Collapse(selLength_ > 0 ? end : std::min(selStart_ + 1, text_.size())); break;
    case vk::Home: Collapse(0); break;
    default: Collapse(text_.size()); break;
  }
}

void MaskedEditBox::EnterChar(char16_t ch) {
  if (ch == 8) {
    Backspace();
    return;
  }
  if (ch < 0x20 || ch == 0x7F) return;  // Enter and other control characters type nothing
  if (mask_.Empty()) {
    if (maxLength_ > 0 && text_.size() - selLength_ + 1 > static_cast<std::size_t>(maxLength_)) return;
    const bool changed = !(selLength_ == 1 && text_[selStart_] == ch);
    text_.replace(selStart_, selLength_, 1, ch);
    Collapse(selStart_ + 1);
    if (changed) RaiseChange();
    return;
  }
  const std::size_t target = mask_.NextInput(selStart_);
  if (target == EditMask::npos || !mask_.Accepts(target, ch, kPrompt)) return;  // refused: nothing changes
  const Text before = selLength_ > 0 ? text_ : Text();
  const char16_t old = text_[target];
  std::size_t caret = selStart_;
  ClearMaskedRange(selStart_, selStart_ + selLength_);
  PlaceMasked(caret, ch);
  const bool changed = selLength_ > 0 ? text_ != before : old != ch;
  Collapse(caret);
  if (changed) RaiseChange();
}

void MaskedEditBox::Backspace() {
  if (selLength_ > 0) {
    EraseSelection();
    return;
  }
  if (selStart_ == 0) return;
  if (mask_.Empty()) {
    text_.erase(selStart_ - 1, 1);
    Collapse(selStart_ - 1);
    RaiseChange();
    return;
  }
  const std::size_t p = mask_.PreviousInput(selStart_);
  if (p == EditMask::npos) return;
  const bool changed = text_[p] != kPrompt;
  text_[p] = kPrompt;
  Collapse(p);
  if (changed) RaiseChange();
}

void MaskedEditBox::DeleteForward() {
  if (selLength_ > 0) {
    EraseSelection();
    return;
  }
  if (mask_.Empty()) {
    if (selStart_ >= text_.size()) return;
    text_.erase(selStart_, 1);
    RaiseChange();
    return;
  }
  const std::size_t p = mask_.NextInput(selStart_);
  if (p == EditMask::npos || text_[p] == kPrompt) return;
  text_[p] = kPrompt;
  RaiseChange();
}

void MaskedEditBox::EraseSelection() {
  const std::size_t start = selStart_;
  if (mask_.Empty()) {
    text_.erase(start, selLength_);
    Collapse(start);
    RaiseChange();
    return;
  }
  const Text before = text_;
  ClearMaskedRange(start, start + selLength_);
  Collapse(start);
  if (text_ != before) RaiseChange();
}

void MaskedEditBox::PlaceMasked(std::size_t& caret, char16_t ch) {
  const std::size_t p = mask_.NextInput(caret);
  if (p == EditMask::npos || !mask_.Accepts(p, ch, kPrompt)) return;
  text_[p] = ch;
  caret = p + 1;
  while (caret < text_.size() && !mask_[caret].IsInput()) ++caret;
}

void MaskedEditBox::ClearMaskedRange(std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to && i < text_.size(); ++i) {
    if (mask_[i].IsInput()) text_[i] = kPrompt;
  }
}

void MaskedEditBox::Commit(Text newText, std::size_t caret) {
  const bool changed = newText != text_;
  text_ = std::move(newText);
  Collapse(std::min(caret, text_.size()));
  if (changed) RaiseChange();
}

void MaskedEditBox::Collapse(std::size_t caret) {
  selStart_ = caret;
  anchor_ = caret;
  selLength_ = 0;
}

}  // namespace kiv
