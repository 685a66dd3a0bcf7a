#pragma once
// The container services a control uses, each a narrow interface. A failing
// service throws a PlatformError: the failure of the calling step.

#include <cstdint>
#include <memory>

#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Font.h>
#include <kivinput/platform/oleaut/Text.h>
#include <kivinput/platform/oleaut/Variant.h>

namespace kiv {

// Change notification: the container learns that a property changed and saves
// the control again with the form.
class KIVINPUT_INTERFACE IChangeNotifier {
 public:
  virtual ~IChangeNotifier() = default;
  virtual void PropertyChanged(TextView name) = 0;
};

// The control's events raised to the host. Arguments are by reference: when a
// raise returns, the host's handler has run to its end and what it assigned is
// in the caller's variable.
class KIVINPUT_INTERFACE IControlEvents {
 public:
  virtual ~IControlEvents() = default;
  virtual void KeyDown(std::int16_t& keyCode, std::int16_t& shift) = 0;
  virtual void KeyPress(std::int16_t& keyAscii) = 0;
  virtual void KeyUp(std::int16_t& keyCode, std::int16_t& shift) = 0;
  virtual void Change() = 0;
  virtual void Error(Text& sCodErr, Text& sMsgErr) = 0;
};

// Message box styles and answers.
namespace msgbox {
inline constexpr std::int32_t OkOnly = 0;
inline constexpr std::int32_t Information = 64;
inline constexpr std::int32_t AnswerOk = 1;
}  // namespace msgbox

class KIVINPUT_INTERFACE IMessageBox {
 public:
  virtual ~IMessageBox() = default;
  // Modal: returns the answer when the user closes it. An empty caption means
  // the container's default caption.
  virtual std::int32_t Show(const Text& prompt, std::int32_t style, const Text& caption) = 0;
};

class KIVINPUT_INTERFACE IKeystrokes {
 public:
  virtual ~IKeystrokes() = default;
  // Keys such as "{TAB}", queued and handled after the current key when wait
  // is false.
  virtual void SendKeys(const Text& keys, bool wait) = 0;
};

// A control as the form sees it: its extender's Name and Tag. Reads may fail.
class KIVINPUT_INTERFACE IControlView {
 public:
  virtual ~IControlView() = default;
  virtual Text Name() = 0;
  virtual Text Tag() = 0;
};

class KIVINPUT_INTERFACE IFormView {
 public:
  virtual ~IFormView() = default;
  // The control that has the focus on this form; fails when there is none.
  virtual IControlView& ActiveControl() = 0;
};

// This control's extender: its name on its form and that form.
class KIVINPUT_INTERFACE IExtender {
 public:
  virtual ~IExtender() = default;
  virtual Text Name() = 0;
  virtual Text Tag() = 0;
  virtual IFormView& Parent() = 0;
};

class KIVINPUT_INTERFACE IAmbient {
 public:
  virtual ~IAmbient() = default;
  // The font the host proposes (a fresh object each call).
  virtual FontRef Font() = 0;
  // The control's inner size in its scale units (twips).
  virtual float ScaleWidth() = 0;
  virtual float ScaleHeight() = 0;
  // True at run time, false while a form designer edits the form: then the
  // control passes keys to the host unfiltered and checks no entry when it
  // loses the focus. A container without a design time keeps this one.
  virtual bool UserMode() { return true; }
};

class KIVINPUT_INTERFACE IPropertyBag {
 public:
  virtual ~IPropertyBag() = default;
  // The stored value, or the default when the name is absent.
  virtual Variant ReadProperty(TextView name, const Variant& defaultValue) = 0;
  // The bag may leave out a value equal to its default in value and kind.
  virtual void WriteProperty(TextView name, const Variant& value, const Variant& defaultValue) = 0;
};

// A form shown by the container (the about box). The container creates it,
// shows it modally and unloads it.
class KIVINPUT_INTERFACE IModalForm {
 public:
  virtual ~IModalForm() = default;
  virtual Text FormName() const = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Load() = 0;
  virtual void Unload() = 0;  // ends a modal show; nothing when unloaded
};

class KIVINPUT_INTERFACE IFormServices {
 public:
  virtual ~IFormServices() = default;
  // Shows the form modally (style 1); returns when it is closed.
  virtual void ShowModal(IModalForm& form, std::int32_t style) = 0;
  virtual void Unload(IModalForm& form) = 0;
};

// Failures that arise inside an event the toolkit delivers (a focus change,
// a queued key run when the toolkit is idle), where no caller can receive
// them: a front end never lets one escape into the toolkit's event loop and
// reports it here instead. Report itself never fails.
class KIVINPUT_INTERFACE IFailureReport {
 public:
  virtual ~IFailureReport() = default;
  virtual void Report(const PlatformError& failure) = 0;
};

// Everything a control reaches of its container. All pointers are set, except
// `failures` for a container that delivers no toolkit events.
struct KIVINPUT_INTERFACE ControlSite {
  IChangeNotifier* notifier = nullptr;
  IControlEvents* events = nullptr;
  IMessageBox* messageBox = nullptr;
  IKeystrokes* keystrokes = nullptr;
  IExtender* extender = nullptr;
  IAmbient* ambient = nullptr;
  IFormServices* forms = nullptr;
  IFailureReport* failures = nullptr;
};

}  // namespace kiv
