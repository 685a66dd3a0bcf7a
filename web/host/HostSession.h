#pragma once
// The scripted host in the browser: the host's own command language
// (apps/host/Script.h) on a page whose fields are <kiv-input> elements.
//
// A driver outside the page (kivinput-host --front web, over the DevTools
// protocol) hands it one script line at a time. Every command runs here as
// it runs on the headless front end, except the input a person gives: focus
// (delivered as a toolkit's), tab, key, type and press stop at their request
// (Pending), which the driver then gives the page as trusted input. The
// elements hand that input back through the WebForm-like calls below
// (pressKey, tab, focusField, ...), and Finish ends the command: the failures
// reported meanwhile are written, as at the end of any command.
//
//   HostSession s;
//   s.RunLine("add kivinput txtA", 1);     // "" or the line's ScriptError
//   s.RunLine("type \"12\"", 2);           // Pending() now names the text
//   ... trusted keys reach pressKey(0, 49, 0, '1') ...
//   s.Finish();
//   s.TakeOutput();                        // the transcript lines so far
//
// Field indexes are positions among the form's KivInputs in tab order.

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <emscripten/val.h>

#include "apps/host/Script.h"

namespace kiv::web {

class HostSession {
 public:
  HostSession();
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  /// Runs one line; returns "" or the message of its ScriptError.
  std::string RunLine(const std::string& line, int number);
  /// The trusted input the last line asks for, as JSON: null when none;
  /// {"kind":"tab","back":B}; {"kind":"keys","keys":[{"keyCode":N,
  /// "shift":N,"ch":N}, ...]} (key, type); {"kind":"focus","field":N}.
  std::string Pending() const;
  /// The command's trusted input has been given: its failures are written.
  void Finish();
  /// The transcript written since the last call.
  std::string TakeOutput();
  /// Whether the form's fields changed (added, or a form loaded) since the last call.
  bool TakeStructureChanged();
  /// The FILE of a `save` or `load` line (as the host reads it), "" for any
  /// other line: the driver carries that file in or out.
  std::string FileArgument(const std::string& line);
  /// Where the page writes and reads `save` and `load` files (the module's
  /// file system mirrors the machine's working folder).
  void SetWorkingFolder(const std::string& folder);

  // --- what <kiv-input> calls (the WebForm calls it uses; the page gives
  // each element its index, the script having added the field) -----------
  void SetHandler(emscripten::val handler) { handler_ = std::move(handler); }
  /// The key the page's key event gives (keyDown, the character, keyUp at
  /// once, as the form's PressKey takes them); `ch` 0 when it types none.
  int FieldCount();
  std::string FieldName(int field);
  int Active();
  void FocusField(int field);
  void Tab(bool backwards);
  /// The page's window losing or getting back the keyboard: the form's
  /// deactivation or activation (the form runner's; see form-runner.js).
  void ActivateWindow(bool active);
  void PressKey(int field, int keyCode, int shift, int ch);
  void Paste(int field, const std::string& text);
  bool Run(int field, const std::string& command);
  bool CanRun(int field, const std::string& command);
  void Click(int field, int pos, bool extend);
  void DragTo(int field, int pos);
  std::string FieldText(int field);
  int Anchor(int field);
  int Caret(int field);
  bool Focused(int field);
  bool Enabled(int field);
  std::string Clipboard();
  void SetClipboard(const std::string& text);
  std::string Get(int field, const std::string& name);
  std::string Put(int field, const std::string& name, const std::string& value);
  bool Acceptable(int field);
  /// What the field accepts, in words (its accessible description).
  std::string Accepts(int field);
  /// The page's clipboard is not the form's (the host's own, `clipboard`):
  /// no copy writes it and no paste key asks it. Always false.
  bool TakeClipboardWritten() { return false; }
  bool TakePasteAsked() { return false; }
  std::string TakeFailure();
  std::string Caption();
  /// The form as a page lays it out, as JSON: {"caption", "locale",
  /// "controls": [{"kind": "field" (with "field": its index, "font",
  /// "foreColor", "backColor", "enabled") | "button" (with "enabled") |
  /// "label" (with "caption", "font"), "name", "left", "top", "width",
  /// "height"}]}, in tab order with the labels where they stand; places in
  /// twips, colours as the control stores them (OLE colours), fonts as
  /// {"name","size","bold","italic","underline","strikethrough"}.
  std::string Layout();
  /// A click on the button `name` (the focus goes to it first).
  void PressButton(const std::string& name);

 private:
  class Front;
  struct Request;
  host::ScriptedForm::Field& At(int field);
  // Gives the page each new field's message boxes and Change events.
  void HookMessageBoxes();
  bool TakeClipboardKey(std::int16_t keyCode, std::int16_t shift);
  template <class Operation>
  void Deliver(Operation&& operation);

  std::ostringstream out_;
  host::ScriptHost host_{out_};
  Front* front_ = nullptr;  // owned by host_
  std::unique_ptr<Request> pending_;
  // The fields as the page numbers them, from the end of the last command
  // (or page call that may reorder them) on.
  std::vector<host::FrontField*> hooked_;
  emscripten::val handler_ = emscripten::val::undefined();
  bool structureChanged_ = true;
  bool inCommand_ = false;  // a script line is running (RunLine)
};

}  // namespace kiv::web
