#pragma once
// The masked edit engine: a model of a single-line edit box with an optional
// input mask (see EditMask.h for the mask characters). It draws nothing; a
// front end renders Text and the selection, feeds it keys, and learns through
// an observer (EditObserver.h) when to draw again.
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
//   An operation that a handler starts inside another (the control's sign
//   flip puts Text inside KeyPress) raises its own Change when it ends.
// - The observer is told once after each outermost operation that changed
//   anything it draws, host and control puts included, with every kind of
//   change the operation and the operations inside it made. The calls
//   between BeginOperation and EndOperation are one operation for the
//   observer (the control's text put is one); each raises its own Change.
// - A put of Text or Mask collapses the selection to the caret position 0.
//
// The selection has a fixed end, the anchor, and a moving end, the caret:
// SelStart is the smaller of the two, SelLength the distance between them.
//
// Characters outside the Basic Multilingual Plane are two UTF-16 code units,
// and no lone surrogate ever enters the text:
// - A front end delivers such a character as two Char calls, high surrogate
//   first. Each unit raises its own KeyPress with KeyAscii = the unit (so the
//   host sees two negative codes). The high unit waits until the low one
//   arrives; the pair is entered as one character only when both come back
//   from their handlers unchanged. A unit changed or cancelled by a handler,
//   a low unit with no high one before it, a high unit followed by anything
//   else, or any edit or caret move in between, enters nothing of the pair.
// - Without a mask MaxLength counts code units: the pair needs room for two.
//   Under a mask a position holds one code unit, so no input position takes
//   such a character (a mask may show one as a literal).
// - Caret keys, Backspace and Delete step over a pair whole; a caret position
//   put or selected between its units goes to the pair's start.
// - A put of Text, SelText or Mask holding a lone surrogate fails with
//   InvalidPropertyValue naming its position, and changes nothing.
//
// Editing history: Undo and Redo go back and forth over the edits made by
// keys, Paste, Cut and DeleteSelection. A run of typed characters with no
// caret move between them is one step, and so is a run of Backspaces or of
// Deletes; a paste, a cut or a deletion of the selection is a step of its own;
// at most 100 steps are kept. A put of Text, Mask or SelText (the control's
// text protocol and the host write through these) forgets the history.
//
// A disabled box takes no keys, and Paste, Cut, DeleteSelection, Undo and
// Redo do nothing in it.

#include <cstdint>
#include <functional>
#include <memory>

#include <kivinput/platform/interfaces/Clipboard.h>
#include <kivinput/platform/interfaces/EditBox.h>
#include <kivinput/platform/maskedit/EditHistory.h>
#include <kivinput/platform/maskedit/EditMask.h>
#include <kivinput/platform/maskedit/EditObserver.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv {

// What a box asks of the container that holds it (MaskedEditBox::SetContainer).
class KIVINPUT_INTERFACE IBoxContainer {
 public:
  virtual ~IBoxContainer() = default;
  // The box's SetFocus: the form's focus is to move to the box.
  virtual void RequestFocus() = 0;
  // Runs before every use of Enabled, Left, Top, Width and Height (the
  // properties the container supplies); a failure fails that use.
  virtual void CheckHeld() {}
};

class KIVINPUT_MASKEDIT_EXPORT MaskedEditBox final : public IEditBox {
 public:
  static constexpr char16_t kPrompt = u'_';
  static constexpr std::int16_t kDefaultMaxLength = 64;

  MaskedEditBox();

  void SetEventSink(IEditBoxEvents* sink) override { sink_ = sink; }
  // The view to tell about changes; nullptr for none.
  void SetObserver(IEditObserver* observer) { observer_ = observer; }
  // The clipboard the copy, cut and paste keys use; without one they do
  // nothing.
  void SetClipboard(IClipboard* clipboard) { clipboard_ = clipboard; }

  Text GetText() override { return text_; }
  // The text without a copy, for readers on the typing path and views.
  const Text& TextRef() const override { return text_; }
  void PutText(const Text& text) override;
  Text GetMask() override { return mask_.Source(); }
  bool Fits(const Text& text) const override;
  void CheckUnmaskedText(const Text& text) const override;
  // A mask ending in a lone "\" is InvalidPropertyValue and changes nothing.
  // The current text stays when it fits the new layout; otherwise the box
  // shows the empty layout. Removing the mask keeps the text as shown.
  void PutMask(const Text& mask) override;
  Text GetClipText() override;
  bool IsClipTextEmpty() override;
  // The three puts in one step, on the mask already compiled.
  void PutTextThroughMask(const Text& text) override;

  // SelStart beyond the end clamps to the end and collapses the selection;
  // SelLength keeps SelStart as the anchor and puts the caret SelLength
  // further, clamped to the end. Negative values are InvalidPropertyValue.
  std::int32_t GetSelStart() override { return static_cast<std::int32_t>(SelBegin()); }
  void PutSelStart(std::int32_t v) override;
  std::int32_t GetSelLength() override { return static_cast<std::int32_t>(SelEnd() - SelBegin()); }
  void PutSelLength(std::int32_t v) override;
  Text GetSelText() override { return Copy(); }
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
  void PutBackColor(OleColor v) override;
  OleColor GetForeColor() override { return foreColor_; }
  void PutForeColor(OleColor v) override;
  // The box's own font object: one it shares with other boxes (ShareFont,
  // and the default font of a new box) is copied first, so that a change
  // made through the reference given out changes this box alone.
  FontRef GetFont() override;
  // Tells the observer even for the same font object: its attributes may
  // have changed through the caller's reference.
  void PutRefFont(FontRef font) override;
  // As PutRefFont, for a font object that boxes may share (a form's fields
  // showing the same font keep one): the box never changes it and gives out
  // only a copy (GetFont). A null font is ObjectRequired.
  void ShareFont(FontRef font);
  // The font the box shows, for its view (reading it gives nothing out).
  const Font& ShownFont() const { return *font_; }

  // Supplied by the container: each read and write first passes the check
  // of the box's container (SetContainer), which may fail.
  bool GetEnabled() override { Held(); return enabled_; }
  void PutEnabled(bool v) override;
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
  // An operation around other calls (IEditBox): the observer is told once,
  // when the outermost operation ends.
  void BeginOperation() override;
  void EndOperation() noexcept override;

  // --- the selection as a view draws it ---------------------------------------
  std::size_t Caret() const { return caret_; }
  std::size_t Anchor() const { return anchor_; }
  // Both ends clamped to the text (and off the middle of a pair). Ends a run
  // of typing for the history.
  void Select(std::size_t anchor, std::size_t caret);
  // Anchor at 0, caret at the end.
  void SelectAll();

  // --- clipboard operations, as text in and out ---------------------------------
  // The selected text as shown (under a mask with literals and prompts).
  Text Copy() const { return text_.substr(SelBegin(), SelEnd() - SelBegin()); }
  // The selected text, which is then deleted (under a mask its input
  // positions are cleared): one step of the history. Empty and nothing
  // changes when nothing is selected.
  Text Cut();
  // Types `text` up to its first line break (CR or LF): each code unit
  // raises KeyPress and is entered as the handler leaves it, exactly as a
  // typed one (the mask, MaxLength and pairs of surrogates as for keys;
  // 8 left by a handler is a Backspace). Other control characters of the
  // text are not characters a user types: they raise nothing and are left
  // out. The whole paste is one edit: one Change at most, one notification,
  // one step of the history. When the box takes none of it, nothing changes,
  // the selection included. A failing handler ends the paste; what was
  // entered before stays and is announced.
  void Paste(TextView text);
  // Deletes the selection as the Delete key does: one step of the history.
  void DeleteSelection();
  bool CanUndo() const { return history_ && history_->CanUndo(); }
  bool CanRedo() const { return history_ && history_->CanRedo(); }
  // Back to the text and selection before the last step (or forward again):
  // one Change when the text differs.
  void Undo();
  void Redo();

  // --- edit commands, the same in every front end ------------------------------
  // What a front end's menu, a platform shortcut or a toolbar asks of the box.
  enum class Command : std::uint8_t { None, Copy, Cut, Paste, Undo, Redo, SelectAll, DeleteSelection };
  // The box's own shortcut table: the command a key with its modifiers asks
  // for in KeyDown (Ctrl+C or Ctrl+Insert Copy, Ctrl+X or Shift+Delete Cut,
  // Ctrl+V or Shift+Insert Paste, Ctrl+Z Undo, Ctrl+Y or Ctrl+Shift+Z Redo,
  // Ctrl+A SelectAll); None for any other key and for Ctrl+Alt (AltGr) chords.
  // A front end runs a shortcut of its platform only when this gives None
  // for the key, since KeyDown runs it already.
  static Command CommandForKey(std::int16_t keyCode, std::int16_t shift);
  // Runs a command as its key would, through the box's clipboard (copy, cut
  // and paste do nothing without one; a cut or copy with nothing selected
  // leaves the clipboard as it is).
  void Run(Command command);
  // Whether a menu should offer the command now: the box enabled (Copy
  // needs only a selection), and something to act on.
  bool CanRun(Command command) const;

  // --- the pointer -------------------------------------------------------------
  // A click at a position of the text as the view measured it (a caret gap,
  // 0 to the text's length): the caret goes there, off the middle of a
  // pair, and under a mask from a literal to the next input position (it
  // stays when no input position follows). With `extend` (Shift held) the
  // selection runs from its anchor to the position, literal or not.
  void Click(std::size_t pos, bool extend);
  // The pointer dragged with the button held to a position: the selection
  // runs from its anchor to there.
  void DragTo(std::size_t pos) { Select(anchor_, pos); }

  // --- keys, as a front end sends them --------------------------------------
  // A key goes down: KeyDown(keyCode, shift), then the box's own handling of
  // the key code and modifiers the handler left:
  // - Left, Right, Home and End move the caret and collapse the selection, or
  //   with Shift extend it by moving the caret (the anchor stays);
  // - Delete deletes the selection or what follows the caret;
  // - Ctrl+C or Ctrl+Insert copies the selection to the clipboard; Ctrl+X or
  //   Shift+Delete cuts it; Ctrl+V or Shift+Insert pastes; Ctrl+Z undoes;
  //   Ctrl+Y or Ctrl+Shift+Z redoes; Ctrl+A selects all. The character such a
  //   key types (22 for Ctrl+V) is a control character and types nothing.
  void KeyDown(std::int16_t keyCode, std::int16_t shift);
  // A character (one UTF-16 code unit; 0 is none): KeyPress(KeyAscii = the
  // unit), then the entry of what the handler left: 0 discards, 8 is
  // Backspace, other control characters are ignored, anything else is typed.
  void Char(char16_t unit);
  // A key goes up: KeyUp(keyCode, shift). A front end with no key-up events
  // sends it right after the key.
  void KeyUp(std::int16_t keyCode, std::int16_t shift);
  // One key: KeyDown, then Char when ch is not 0, then KeyUp with the key as
  // pressed; the observer hears of it once.
  void PressKey(std::int16_t keyCode, std::int16_t shift, char16_t ch);
  // One key for each character of `text` (a surrogate pair is one key with
  // two Char calls), with the key code a keyboard gives it: the upper-case
  // letter's code for a-z and A-Z, the digit's code for 0-9, 8, 9, 13 and 32
  // for themselves, and 0 for every other character.
  void TypeText(TextView text);
  static std::int16_t KeyCodeFor(char16_t ch);

  // KeyAscii is the character's UTF-16 code unit, kept in a 16-bit signed
  // variable: code units above 32767 wrap to negative values and back.
  static std::int16_t ToKeyAscii(char16_t ch) { return static_cast<std::int16_t>(ch); }
  static char16_t FromKeyAscii(std::int16_t keyAscii) {
    return static_cast<char16_t>(static_cast<std::uint16_t>(keyAscii));
  }

  // --- for the container ------------------------------------------------------
  // The container SetFocus asks and each use of the held properties passes
  // (nullptr: none, SetFocus does nothing).
  void SetContainer(IBoxContainer* container) { container_ = container; }
  // Enabled as the box itself knows it, passing no check.
  bool IsEnabled() const { return enabled_; }
  // The focus arrives or leaves: raises GotFocus or LostFocus.
  void RaiseGotFocus();
  void RaiseLostFocus();
  bool Focused() const { return focused_; }

  char16_t PromptChar() const { return kPrompt; }

 private:
  class Operation;
  class Touch;

  std::size_t SelBegin() const { return anchor_ < caret_ ? anchor_ : caret_; }
  std::size_t SelEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool HasSelection() const { return anchor_ != caret_; }

  // The three parts of a key, inside an operation under way, with no check
  // of Enabled.
  void DoKeyDown(std::int16_t keyCode, std::int16_t shift);
  void DoChar(char16_t unit);
  void DoKeyUp(std::int16_t keyCode, std::int16_t shift);
  void HandleKeyCode(std::int16_t keyCode, std::int16_t shift);
  bool HandleShortcut(std::int16_t keyCode, std::int16_t shift);
  void MoveCaret(std::int16_t keyCode, bool extend);
  // KeyPress for one code unit, then its entry (see Char); `record` makes a
  // step of the history for it.
  void TypeUnit(char16_t unit, bool record);
  // Enters one character (`low` is its low surrogate, or 0) as typed.
  void EnterTyped(char16_t ch, char16_t low);
  void Backspace();
  void DeleteForward();
  void EraseSelection();
  // Puts `ch` into the first input position at or after `caret` and moves
  // the caret past it and the literals that follow; nothing when there is no
  // such position or it refuses the character.
  void PlaceMasked(std::size_t& caret, char16_t ch);
  // Clears the input positions in [from, to) but `except`; true when one of
  // them held a character.
  bool ClearMaskedRange(std::size_t from, std::size_t to, std::size_t except = EditMask::npos);
  void ReplaceText(TextView newText);
  void TakeFont(FontRef font, bool shared);
  void SetSelection(std::size_t anchor, std::size_t caret);
  void Collapse(std::size_t caret) { SetSelection(caret, caret); }
  // A caret position clamped to the text and moved off the middle of a pair.
  std::size_t Boundary(std::size_t pos) const;
  std::size_t StepBack(std::size_t pos) const;
  std::size_t StepForward(std::size_t pos) const;
  void CopyToClipboard();
  void CutToClipboard();
  void SwapWithHistory(bool undo);
  // Marks a change on the operation under way.
  void Mark(EditChanges what);
  // Tells the observer what it has not heard of, once no operation is under way.
  void TellObserver() noexcept;
  void Held() const {
    if (container_ != nullptr) container_->CheckHeld();
  }

  // In an order that leaves no padding: a form keeps one box per field.
  IEditBoxEvents* sink_ = nullptr;
  IEditObserver* observer_ = nullptr;
  IClipboard* clipboard_ = nullptr;
  IBoxContainer* container_ = nullptr;
  Operation* operation_ = nullptr;  // the innermost operation under way
  EditMask mask_;
  Text text_;
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
  // Made at the first edit that records a step: a form's many untouched
  // fields keep none.
  std::unique_ptr<EditHistory> history_;
  EditHistory& History() {
    if (!history_) history_ = std::make_unique<EditHistory>();
    return *history_;
  }
  FontRef font_;
  int opened_ = 0;                  // operations begun by BeginOperation and not yet ended
  std::int32_t mousePointer_ = 0;
  OleColor backColor_ = kSysColorWindowBackground;
  OleColor foreColor_ = kSysColorWindowText;
  float left_ = 0.0F;
  float top_ = 0.0F;
  float width_ = 1275.0F;
  float height_ = 285.0F;
  char16_t pendingHigh_ = 0;  // a high surrogate waiting for its low one
  std::int16_t maxLength_ = kDefaultMaxLength;
  EditChanges unseen_;              // changes the observer has not heard of
  bool fontShared_ = true;  // font_ is shared with other boxes: GetFont copies it
  bool enabled_ = true;
  bool focused_ = false;
};

}  // namespace kiv
