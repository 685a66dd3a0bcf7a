#pragma once
// The front end a script drives: what the commands need of a form, on the
// headless container (HeadlessFront.h, the default) or on a toolkit's real
// widgets (apps/host/qt). Every front end writes the same transcript lines
// (ScriptedForm.h) for the same effects.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <kivinput/binding/KivInputDispatch.h>
#include <kivinput/control/KivInput.h>
#include <kivinput/persistence/FormFile.h>
#include <kivinput/platform/interfaces/Clipboard.h>
#include <kivinput/platform/maskedit/MaskedEditBox.h>
#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/platform/oleaut/Variant.h>
#include "apps/host/KeyNames.h"

namespace kiv::host {

// One KivInput of a front end's form.
class FrontField {
 public:
  // Its name as the form holds it.
  virtual Text ControlName() const = 0;
  // How commands and the property page reach its properties and methods.
  virtual const std::shared_ptr<KivInputDispatch>& SharedDispatch() = 0;
  KivInputDispatch& Dispatch() { return *SharedDispatch(); }
  // The typed access (value, acceptable) and the engine (select).
  virtual KivInput& Control() = 0;
  virtual MaskedEditBox& Box() = 0;
  // A host handler: when `eventDispid` reaches the field, the argument at
  // `argIndex` is assigned `value` (after the event line is written).
  virtual void AddHandler(std::int32_t eventDispid, std::size_t argIndex, Variant value) = 0;

 protected:
  ~FrontField() = default;
};

// What a save does to the form's document, as the front captured it, before
// the file is written: the record commands (RecordCommands.h) give each field
// back its entry as the form file held it while a store keeps the form's
// records. Empty: the document is written as captured.
using DocumentRule = std::function<void(persistence::FormDocument&)>;

// What every front's save ends with: `doc` passed through `rule`, then
// written to `file` (kivinput/headless/FormStorage.h).
void WriteForm(persistence::FormDocument& doc, const std::filesystem::path& file, const DocumentRule& rule);

class HostFront {
 public:
  virtual ~HostFront() = default;

  // "headless" or the toolkit's name, for messages.
  virtual std::string_view Name() const = 0;
  // Writes the form to a form file, its document passed through `rule`
  // first; replaces it with the form of a file's document, read from
  // `fileLabel` (as Script.h says of `load`), and keeps the document's locale
  // and record for the next save. Failures throw PlatformError.
  virtual void Save(const std::filesystem::path& file, const DocumentRule& rule) = 0;
  virtual void Load(const persistence::FormDocument& doc, const std::string& fileLabel) = 0;

  virtual void AddKivInput(const Text& name, const Text& tag) = 0;
  virtual void AddButton(const Text& name, const Text& tag) = 0;
  // Lookups by name, without regard to letter case.
  virtual bool HasControl(std::string_view name) = 0;
  virtual FrontField* FindField(std::string_view name) = 0;
  // A button's Tag and Enabled; nullopt when the control is no button.
  virtual std::optional<Text> ButtonTag(std::string_view name) = 0;
  virtual std::optional<bool> ButtonEnabled(std::string_view name) = 0;
  // False when the control is no button.
  virtual bool SetButtonTag(std::string_view name, const Text& tag) = 0;
  virtual bool SetButtonEnabled(std::string_view name, bool enabled) = 0;

  virtual void SetCaption(const Text& caption) = 0;
  // The answer every following message box gets.
  virtual void SetAnswer(std::int32_t answer) = 0;
  virtual void SetDesignMode(bool design) = 0;
  // The clipboard the fields copy, cut and paste through, which `clipboard`
  // fills and `get clipboard` reads.
  virtual IClipboard& Clipboard() = 0;

  // The input, as a toolkit's events or (`toolkit` false) a host program's
  // calls where the front end tells the two apart. The name is a control's.
  virtual void Focus(std::string_view name, bool toolkit) = 0;
  virtual void Tab(bool backwards, bool toolkit) = 0;
  virtual void PressKey(const KeyChord& key, bool toolkit) = 0;
  virtual void Type(TextView text, bool toolkit) = 0;
  virtual void Idle() = 0;
  // A click on a button: the focus goes to it first (the field it leaves is
  // checked), and only when it has the focus then is it clicked (a refused
  // entry that took the focus back leaves it unclicked). Returns whether it
  // was clicked.
  virtual bool Press(std::string_view name, bool toolkit) = 0;
  // The form's KivInputs in tab order.
  virtual std::vector<FrontField*> Fields() = 0;

  // The failures reported through the form's failure-report service since
  // the last call.
  virtual std::vector<PlatformError> TakeFailures() = 0;
};

// Where a control that a script adds stands on a form, in twips: one column,
// a row for each control in tab order. A field takes its creation size; a
// button the size below.
inline constexpr double kNewControlLeft = 120;
inline constexpr double kNewButtonWidth = 1215;
inline constexpr double kNewButtonHeight = 375;
inline constexpr double NewControlTop(std::size_t tabIndex) { return 120 + 420 * static_cast<double>(tabIndex); }

// The line "event NAME.EVENT ARG=VALUE ..." of an event with its arguments.
std::string EventLine(const Text& control, std::int32_t dispid, std::span<const Variant> args);

}  // namespace kiv::host
