#pragma once
// The host of one KivInput field on a form, whatever draws it: it owns the
// field's masked edit box (and the control, when it makes it) and is every
// service of the control's ControlSite. A front end gives it only what its
// toolkit does, through IFieldFront: drawing (it is the box's view
// observer), focus requests, message boxes, keys sent to the form, modal
// forms, the ambient font and size, the field's Name and Tag, the failure
// report, and what it does with the control's events; and, when the host is
// made, the clipboard.
//
// The host keeps what every front end would otherwise keep again: the design
// time (UserMode), the check of a form's show style, the form the control
// asks for (its ActiveControl the front's), and what the services answer
// once the front end of a Detachable host is gone (Detach): events, notifications, keys, focus
// requests and drawing are dropped, a message box gives its style's first
// answer, a modal form is not shown (one unloaded is unloaded), Name and Tag
// are the last ones, the form has no ActiveControl (ObjectRequired), the
// ambient size is 0 and its font the one given to Detach, and a failure goes
// to the report given to Detach.
//
// Hosting a control:
//   FieldHost host(front, &clipboard);
//   KivInput& field = host.MakeControl<KivInput>(platform);

#include <cstdint>
#include <memory>
#include <utility>

#include <kivinput/platform/container/ServiceFailure.h>
#include <kivinput/platform/interfaces/ControlSite.h>
#include <kivinput/platform/maskedit/EditObserver.h>
#include <kivinput/platform/maskedit/MaskedEditBox.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv {

// The answer of a message box style's first button (OK, Abort, Yes, Retry).
KIVINPUT_CONTAINER_EXPORT std::int32_t DefaultAnswer(std::int32_t style);

// What a front end gives the host of a field. It is the box's view
// observer (EditChanged when the box has changed what it shows) and the sink
// of the control's events (their arguments by reference, for the handlers
// to change): the control raises them to it directly unless the front end
// may go before the field (FieldHost::Lifetime::Detachable).
class KIVINPUT_INTERFACE IFieldFront : public IEditObserver, public IControlEvents {
 public:
  void EditChanged(EditChanges) noexcept override {}
  // The services the host answers itself pass here first: the extender's
  // Parent (Service::Extender), UserMode (Ambient), a form's show or
  // unload (Forms) and each use of the box's Enabled, Left, Top, Width and
  // Height (HeldControls). A test container makes them fail; it checks the
  // calls below in them.
  virtual void Serving(Service) {}
  // The control announced a changed property.
  virtual void Announced(TextView property) = 0;
  // The box's SetFocus: the form's focus moves to this field.
  virtual void RequestFocus() = 0;
  // A modal message box; an empty caption is the form's default.
  virtual std::int32_t ShowMessage(const Text& prompt, std::int32_t style, const Text& caption) = 0;
  // Keys for the form ("{TAB}"), queued when wait is false.
  virtual void SendKeys(const Text& keys, bool wait) = 0;
  // The control of the form that has the focus.
  virtual IControlView& ActiveControl() = 0;
  // Shows a form, modally (style 1) or not (0); the style is checked.
  virtual void ShowForm(IModalForm& form, std::int32_t style) = 0;
  virtual void UnloadForm(IModalForm& form) { form.Unload(); }
  // The ambient properties: the font proposed (a fresh object each call)
  // and the inner size in twips.
  virtual FontRef AmbientFont() { return MakeDefaultFont(); }
  virtual float AmbientWidth() = 0;
  virtual float AmbientHeight() = 0;
  // The field as the form sees it (the extender's Name and Tag).
  virtual Text Name() = 0;
  virtual Text Tag() = 0;
  // A failure inside a toolkit event; never fails itself.
  virtual void Report(const PlatformError& failure) = 0;
};

class KIVINPUT_CONTAINER_EXPORT FieldHost final : private IBoxContainer,
                                                  private IChangeNotifier,
                                                  private IControlEvents,
                                                  private IMessageBox,
                                                  private IKeystrokes,
                                                  private IExtender,
                                                  private IAmbient,
                                                  private IFormServices,
                                                  private IFailureReport,
                                                  private IFormView {
 public:
  // Whether the front end may go before the field (Detach).
  enum class Lifetime : std::uint8_t { AsLongAsTheField, Detachable };
  // The box pastes through `clipboard`.
  FieldHost(IFieldFront& front, IClipboard* clipboard, Lifetime lifetime = Lifetime::AsLongAsTheField);
  ~FieldHost() override;
  FieldHost(const FieldHost&) = delete;
  FieldHost& operator=(const FieldHost&) = delete;

  MaskedEditBox& Box() { return box_; }
  const MaskedEditBox& Box() const { return box_; }
  // The services; valid as long as the host.
  ControlSite Site();
  // Makes the field's control, not initialised, as Control(box, site,
  // args...) on this host's box and site (once). The host owns it and
  // releases it before the box and the services it uses.
  template <class Control, class... Args>
  Control& MakeControl(Args&&... args) {
    auto made = std::make_unique<Control>(box_, Site(), std::forward<Args>(args)...);
    Control& control = *made;
    control_ = std::move(made);
    return control;
  }
  // The events of the control MakeControl made.
  IEditBoxEvents& ControlEvents() const { return *control_; }

  // Run time (true) at first; false puts the control in design time.
  void SetUserMode(bool userMode) { userMode_ = userMode; }
  bool IsUserMode() const { return userMode_; }

  // The front end is going away: from now on the host answers for it (see
  // above), its failures going to `afterwards`, its ambient font `font`.
  // Only a Detachable host's front end goes; for any other this does nothing.
  void Detach(IFailureReport& afterwards, FontRef font);
  bool Detached() const { return front_ == nullptr; }
  // The front end, nullptr once detached.
  IFieldFront* Front() const { return front_; }

 private:
  // What the front end last had, once it is gone.
  struct Gone {
    Text name;
    Text tag;
    FontRef font;
    IFailureReport* report;
  };

  // IBoxContainer
  void RequestFocus() override;
  void CheckHeld() override;
  // IChangeNotifier
  void PropertyChanged(TextView name) override;
  // IControlEvents
  void KeyDown(std::int16_t& keyCode, std::int16_t& shift) override;
  void KeyPress(std::int16_t& keyAscii) override;
  void KeyUp(std::int16_t& keyCode, std::int16_t& shift) override;
  void Change() override;
  void Error(Text& sCodErr, Text& sMsgErr) override;
  // IMessageBox
  std::int32_t Show(const Text& prompt, std::int32_t style, const Text& caption) override;
  // IKeystrokes
  void SendKeys(const Text& keys, bool wait) override;
  // IExtender
  Text Name() override;
  Text Tag() override;
  IFormView& Parent() override;
  // IFormView
  IControlView& ActiveControl() override;
  // IAmbient
  FontRef Font() override;
  float ScaleWidth() override;
  float ScaleHeight() override;
  bool UserMode() override;
  // IFormServices
  void ShowModal(IModalForm& form, std::int32_t style) override;
  void Unload(IModalForm& form) override;
  // IFailureReport
  void Report(const PlatformError& failure) override;

  MaskedEditBox box_;
  std::unique_ptr<IEditBoxEvents> control_;
  IFieldFront* front_;  // nullptr once detached
  std::unique_ptr<Gone> gone_;
  bool userMode_ = true;
  bool detachable_;
};

}  // namespace kiv
