#pragma once
// The browser's form: the fields of one page on a form container (focus,
// tab order, keys, message boxes), each with its control and the control's
// dispatch binding. The page's script drives it through the module's
// bindings (WebBindings.cpp) and receives the control's events and message
// boxes through one handler object.
//
// Events reach the handler as handler.event(field, name, detail), detail an
// object whose members the handler may change (keyCode and shift, keyAscii,
// sCodErr and sMsgErr): what it leaves there goes back to the control, as a
// host's by-reference arguments do. A message box is handler.messageBox(
// field, prompt, style, caption) and answers with its return value (OK, 1,
// when it returns none); the page shows its dialog from there.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <emscripten/val.h>

#include <kivinput/binding/KivInputDispatch.h>
#include <kivinput/control/KivInput.h>
#include <kivinput/platform/container/FormRuntime.h>
#include <kivinput/platform/maskedit/MaskedEditBox.h>

namespace kiv::web {

class WebForm {
 public:
  WebForm();
  ~WebForm();
  WebForm(const WebForm&) = delete;
  WebForm& operator=(const WebForm&) = delete;

  void SetHandler(emscripten::val handler) { handler_ = std::move(handler); }

  /// A new field at the end of the tab order; returns its index.
  int AddField(const std::string& name);
  int FieldCount() const { return static_cast<int>(fields_.size()); }

  // --- focus -----------------------------------------------------------------
  /// The index of the field that has the focus; -1 when none has.
  int Active() const;
  /// The user put the focus on the field (a click or the page's focus).
  void FocusField(int field);
  /// A Tab key as the form handles it.
  void Tab(bool backwards);
  /// The page's focus went to something that is not a field (a native
  /// element, or nothing after a click outside every field): the field that
  /// had it loses it, and its checks run; a refusal brings it back (Active).
  void FocusPage();
  /// The page's window lost the keyboard to another window or application
  /// (false), or has it back (true): the form's deactivation, no focus move.
  /// The field that had the focus gets LostFocus while it stays the active
  /// field (no check runs: Focused is false, Active the same), and GotFocus
  /// when the window is back; keys sent meanwhile wait for it.
  void WindowActivated(bool active);

  // --- keys, as the page's keyboard events deliver them ---------------------
  void KeyDown(int field, int keyCode, int shift);
  void Char(int field, int unit);
  void KeyUp(int field, int keyCode, int shift);
  void Paste(int field, const std::string& text);
  /// A command by name: "copy", "cut", "paste", "undo", "redo", "selectall",
  /// "delete". Run returns false for a name it does not know.
  bool Run(int field, const std::string& command);
  bool CanRun(int field, const std::string& command) const;
  /// The command the key with these modifiers runs in KeyDown (the names of
  /// Run; "" for none): the page lets the browser's clipboard event follow a
  /// copy, cut or paste key.
  static std::string CommandForKey(int keyCode, int shift);
  void Click(int field, int pos, bool extend);
  void DragTo(int field, int pos);

  // --- what the page draws --------------------------------------------------
  std::string FieldText(int field) const;
  int Anchor(int field) const;
  int Caret(int field) const;
  bool Focused(int field) const;
  bool Enabled(int field) const;
  /// The text the clipboard of the page should take after a copy or cut.
  std::string Clipboard() const { return clipboard_; }
  void SetClipboard(const std::string& text) { clipboard_ = text; }
  /// Whether the engine wrote the clipboard since the last call (a copy or
  /// cut that had something selected); clears it.
  bool TakeClipboardWritten() { return std::exchange(clipboardWritten_, false); }
  /// Whether a key's paste asked for the clipboard since the last call;
  /// clears it. A key never reads the page's clipboard (a page cannot read
  /// it then): its text comes with the browser's paste event, through Paste.
  bool TakePasteAsked() { return std::exchange(pasteAsked_, false); }

  // --- properties by name through the control's dispatch binding ------------
  /// The property as text (a Boolean as "true" or "false", an enumerated
  /// value as its member's name); throws the dispatch's failure as text.
  std::string Get(int field, const std::string& name);
  /// Puts a property from text: an enumerated property takes a member's name,
  /// with or without its prefix, in any letter case ("date" or "ccDate"), or
  /// its number; a Boolean "true" or "false". Returns "" or the failure.
  std::string Put(int field, const std::string& name, const std::string& value);
  /// Whether the text is acceptable as the field stands (ValidateText's rules).
  bool Acceptable(int field);
  /// What the field accepts, in words, for its accessible description:
  /// "Fecha, día/mes/año, desde 01/12/2026, obligatorio".
  std::string Accepts(int field);
  /// The last failure of a toolkit event (a key or focus move), "" when none.
  std::string TakeFailure();

 private:
  struct Field;
  Field& At(int field) const;
  class ClipboardBridge;

  FormRuntime form_{u"WebForm"};
  // Everything on the page that is not a field, first in the tab order.
  HeadlessButton& page_;
  std::vector<std::unique_ptr<Field>> fields_;
  std::unique_ptr<ClipboardBridge> clipboardBridge_;
  emscripten::val handler_ = emscripten::val::undefined();
  std::string clipboard_;
  bool clipboardWritten_ = false;
  bool pasteAsked_ = false;
  bool inKey_ = false;
};

// What WebForm's calls of those names do, for any field's binding (the
// scripted host's page serves its own fields with them).
MaskedEditBox::Command EditCommandNamed(const std::string& name);
std::string GetByName(KivInputDispatch& dispatch, const std::string& name);
std::string PutByName(KivInputDispatch& dispatch, const std::string& name, const std::string& value);

}  // namespace kiv::web
