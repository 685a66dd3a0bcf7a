#pragma once
// The masked edit engine: a model of a single-line edit box with an optional
// input mask (see EditMask.h for the mask characters). It draws nothing; a
// front end renders Text and the selection and feeds it keys.
//
// A new box has no mask, the prompt "_", Tahoma 8.25 pt regular, the window
// background and window text system colours, Left 0, Top 0, Width 1275,
// Height 285 (twips), Enabled true, MaxLength 64 and the pointer 0.
//
// Editing rules:
// - Without a mask the text is free; typing inserts at the caret, replacing
//   the selection, as long as MaxLength (0 = no limit) allows.
// - Under a mask the text always has the layout's length. A typed character
//   goes into the first input position at or after the caret (literals are
//   skipped), replacing the selection; one that position refuses is
//   discarded and nothing changes. Backspace and Delete clear input positions
//   back to the prompt; literals are never removed. MaxLength plays no part.
// - Change is raised once inside every operation that alters Text or
//   ClipText, after the new text is in place, and never when nothing changed.
// - A put of Text or Mask collapses the selection to the caret position 0.

#include <cstdint>
#include <functional>

#include "platform/EditBox.h"
#include "platform/maskedit/EditMask.h"

namespace kiv {

class MaskedEditBox final : public IEditBox {
 public:
  static constexpr char16_t kPrompt = u'_';
  static constexpr std::int16_t kDefaultMaxLength = 64;

  MaskedEditBox();

  void SetEventSink(IEditBoxEvents* sink) override { sink_ = sink; }

  Text GetText() override { return text_; }
  void PutText(const Text& text) override;
  Text GetMask() override { return mask_.Source(); }
  // A mask ending in a lone "\" is InvalidPropertyValue and changes nothing.
  // The current text stays when it fits the new layout; otherwise the box
  // shows the empty layout. Removing the mask keeps the text as shown.
  void PutMask(const Text& mask) override;
  Text GetClipText() override;

  // SelStart beyond the end clamps to the end and collapses the selection;
  // SelLength is clamped to what follows the caret. Negative values are
  // InvalidPropertyValue.
  std::int32_t GetSelStart() override { return static_cast<std::int32_t>(selStart_); }
  void PutSelStart(std::int32_t v) override;
  std::int32_t GetSelLength() override { return static_cast<std::int32_t>(selLength_); }
  void PutSelLength(std::int32_t v) override;
  Text GetSelText() override { return text_.substr(selStart_, selLength_); }
  // Without a mask a plain replacement of the selection; under a mask the
  // selected input positions are cleared and the characters entered as if
  // typed from the selection's start. The caret ends after what was entered.
  void PutSelText(const Text& v) override;
  // Negative is InvalidPropertyValue.
  std::int16_t GetMaxLength() override { return maxLength_; }
  void PutMaxLength(std::int16_t v) override;
  // 0 to 15 and 99 (a custom pointer); others are InvalidPropertyValue.
  std::int32_t GetMousePointer() override { return mousePointer_; }
  void PutMousePointer(std::int32_t v) override;
  OleColor GetBackColor() override { return backColor_; }
  void PutBackColor(OleColor v) override { backColor_ = v; }
  OleColor GetForeColor() override { return foreColor_; }
  void PutForeColor(OleColor v) override { foreColor_ = v; }
  FontRef GetFont() override { return font_; }
  void PutRefFont(FontRef font) override;

  // Supplied by the container: each read and write first passes the check
  // the container installs (SetContainerCheck), which may fail.
  bool GetEnabled() override { Held(); return enabled_; }
  void PutEnabled(bool v) override { Held(); enabled_ = v; }
  // A place or size that is not a finite number, and a negative size, are
  // InvalidPropertyValue.
  float GetLeft() override { Held(); return left_; }
  void PutLeft(float v) override;
  float GetTop() override { Held(); return top_; }
  void PutTop(float v) override;
  float GetWidth() override { Held(); return width_; }
  void PutWidth(float v) override;
  float GetHeight() override { Held(); return height_; }
  void PutHeight(float v) override;
  // Asks the container to move the focus here; nothing without a container.
  void SetFocus() override;

  // --- keys, as a front end sends them --------------------------------------
  // One key: KeyDown(keyCode, shift); the box's own handling of the key code
  // the handler left (Left, Right, Home and End move the caret and collapse
  // the selection, or with Shift (bit 1) extend it from its fixed end; Delete
  // deletes the selection or what follows the caret); then, when ch is not 0,
  // KeyPress(KeyAscii = ch) and the entry of what the handler left (0
  // discards, 8 is Backspace, other control characters are ignored, anything
  // else is typed); then KeyUp(keyCode, shift). A disabled box takes no keys.
  void PressKey(std::int16_t keyCode, std::int16_t shift, char16_t ch);
  // One key for each code unit of `text`, with the key code a keyboard gives
  // it: the upper-case letter's code for a-z and A-Z, the digit's code for 0-9,
  // 8, 9, 13 and 32 for themselves, and 0 for every other character.
  void TypeText(TextView text);
  static std::int16_t KeyCodeFor(char16_t ch);

  // KeyAscii is the character's UTF-16 code unit, kept in a 16-bit signed
  // variable: code units above 32767 wrap to negative values and back.
  static std::int16_t ToKeyAscii(char16_t ch) { return static_cast<std::int16_t>(ch); }
  static char16_t FromKeyAscii(std::int16_t keyAscii) {
    return static_cast<char16_t>(static_cast<std::uint16_t>(keyAscii));
  }

  // --- for the container ------------------------------------------------------
  // Called by SetFocus; the container installs it.
  void SetFocusRequester(std::function<void()> requester) { focusRequester_ = std::move(requester); }
  // Called before every use of Enabled, Left, Top, Width and Height.
  void SetContainerCheck(std::function<void()> check) { containerCheck_ = std::move(check); }
  // Enabled as the box itself knows it, passing no check.
  bool IsEnabled() const { return enabled_; }
  // The focus arrives or leaves: raises GotFocus or LostFocus.
  void RaiseGotFocus();
  void RaiseLostFocus();
  bool Focused() const { return focused_; }

  char16_t PromptChar() const { return kPrompt; }

 private:
  void HandleKeyCode(std::int16_t keyCode, std::int16_t shift);
  void EnterChar(char16_t ch);
  void Backspace();
  void DeleteForward();
  // Puts `ch` into the first input position at or after `caret` and moves
  // the caret past it and the literals that follow; nothing when there is no
  // such position or it refuses the character.
  void PlaceMasked(std::size_t& caret, char16_t ch);
  void ClearMaskedRange(std::size_t from, std::size_t to);
  void EraseSelection();
  // Takes the new text and raises Change when it differs from the old one.
  void Commit(Text newText, std::size_t caret);
  // Tells the handler, if there is one, that Text changed.
  void RaiseChange() {
    if (sink_ != nullptr) sink_->OnChange();
  }
  void Collapse(std::size_t caret);
  void Held() const {
    if (containerCheck_) containerCheck_();
  }

  IEditBoxEvents* sink_ = nullptr;
  std::function<void()> focusRequester_;
  std::function<void()> containerCheck_;
  EditMask mask_;
  Text text_;
  std::size_t selStart_ = 0;
  std::size_t selLength_ = 0;
  std::size_t anchor_ = 0;  // the fixed end of the selection
  std::int16_t maxLength_ = kDefaultMaxLength;
  std::int32_t mousePointer_ = 0;
  OleColor backColor_ = kSysColorWindowBackground;
  OleColor foreColor_ = kSysColorWindowText;
  FontRef font_;
  bool enabled_ = true;
  bool focused_ = false;
  float left_ = 0.0F;
  float top_ = 0.0F;
  float width_ = 1275.0F;
  float height_ = 285.0F;
};

}  // namespace kiv
