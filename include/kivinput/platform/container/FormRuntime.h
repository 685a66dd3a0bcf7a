#pragma once
/// \class kiv::FormRuntime
/// A headless form: controls in tab order, the active control, focus moves,
/// the keyboard and queued keystrokes, as a form runtime handles them. The
/// rules are FocusCoordinator's (FocusCoordinator.h); the form's controls are
/// its participants and the form is its front end, with no toolkit focus of
/// its own.
///
/// Keys. PressKey sends one key to the focused control, except Tab, which the
/// form keeps for itself (Shift+Tab goes backwards). Keys sent with SendKeys
/// are queued and handled only when the current key (or focus move) is done;
/// with `wait` they are handled before SendKeys returns. "{TAB}" moves the
/// focus to the next control that can take it, in tab order, wrapping.
///
/// Failures. A failure inside a key or a focus event goes to the caller of the
/// form's operation; keys still queued are handled at the next operation. The
/// two entries that act out a toolkit (ToolkitMovedFocus, Idle) record their
/// failures in Failures() instead.

#include <cstddef>
#include <memory>
#include <vector>

#include <kivinput/platform/container/HeadlessControl.h>
#include <kivinput/platform/container/HeadlessEditSlot.h>
#include <kivinput/platform/container/HostRecords.h>
#include <kivinput/platform/container/KeySequence.h>
#include <kivinput/platform/focus/FocusCoordinator.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv {

class KIVINPUT_CONTAINER_EXPORT FormRuntime final : public IFormView, private IFocusFrontEnd, private IFailureReport {
 public:
  explicit FormRuntime(Text name = u"Form1");
  ~FormRuntime() override;
  FormRuntime(const FormRuntime&) = delete;
  FormRuntime& operator=(const FormRuntime&) = delete;

  const Text& FormName() const { return name_; }
  /// The caption of a message box shown without one.
  const Text& DefaultCaption() const { return defaultCaption_; }
  void SetDefaultCaption(Text caption) { defaultCaption_ = std::move(caption); }

  /// Controls are appended to the tab order; references stay valid as long as
  /// the form. Names need not be unique (control arrays share one).
  HeadlessEditSlot& AddEdit(Text name, Text tag = u"");
  HeadlessButton& AddButton(Text name, Text tag = u"");
  std::size_t ControlCount() const { return controls_.size(); }
  HeadlessControl& ControlAt(std::size_t tabIndex);
  /// The first control in tab order with that name; InvalidProcedureCall
  /// when there is none (or, for Edit, when it is not an edit control).
  HeadlessControl& Control(TextView name);
  HeadlessEditSlot& Edit(TextView name);

  /// The control that has the focus; nullptr when none has.
  HeadlessControl* Active() const { return static_cast<HeadlessControl*>(focus_.Active()); }
  /// IFormView: fails with ObjectRequired when no control has the focus.
  IControlView& ActiveControl() override;

  /// Moves the focus (see above). A control that cannot take the focus (a
  /// disabled one) is InvalidProcedureCall. Queued keys are handled after.
  void Focus(HeadlessControl& control);
  void Focus(TextView name) { Focus(Control(name)); }
  /// A Tab key as the form handles it: the focused control sees no key. With
  /// no control focused the first one that can take the focus gets it.
  void Tab(bool backwards = false);
  /// The form's window loses the keyboard to another window: the focused
  /// control gets LostFocus while it stays the form's ActiveControl. Focus
  /// moves meanwhile only change the ActiveControl; Activate gives the window
  /// the keyboard back and the ActiveControl its GotFocus.
  void Deactivate();
  void Activate();

  /// One key into the focused control (InvalidProcedureCall when none has the
  /// focus or the window is not active), then the queued keys.
  void PressKey(std::int16_t keyCode, std::int16_t shift, char16_t ch);
  /// One key for each code unit, as MaskedEditBox::TypeText derives them.
  void Type(TextView text);

  /// Queues keys in SendKeys notation (KeySequence.h); with `wait` they are
  /// handled at once.
  void SendKeys(TextView keys, bool wait);
  /// Handles queued keys now (as a message loop does when it is idle).
  void ProcessPendingKeys();
  std::size_t PendingKeyCount() const { return focus_.QueuedKeyCount(); }

  // --- as a toolkit's event loop delivers ----------------------------------
  /// The user has put the focus on the control (a click): the toolkit's focus
  /// is there already. Its focus events follow; a failure in them is recorded
  /// (a control of another form is InvalidProcedureCall, to the caller).
  void ToolkitMovedFocus(HeadlessControl& control);
  /// The message loop is idle: queued keys are handled; a failure is recorded.
  void Idle() { focus_.ToolkitIdle(); }
  /// Runs `event` (keys, focus moves of this form) as one event the toolkit
  /// delivers: keys queued meanwhile are handled after it, and a failure of
  /// either is recorded instead of reaching the caller.
  template <class Event>
  void ToolkitEvent(Event&& event) {
    focus_.ToolkitEvent(std::forward<Event>(event));
  }

  /// The focus events delivered, in order: every one of the last
  /// kFocusLogKept at least. Older ones are dropped, so that a form open for
  /// a long session (every submit moves the focus) does not grow with it.
  static constexpr std::size_t kFocusLogKept = 4096;
  const std::vector<FocusEvent>& FocusLog() const { return focusLog_; }
  void ClearFocusLog() { focusLog_.clear(); }
  /// Failures reported from events no caller could receive, in order (the
  /// form's failure report service, also reached through each slot's site).
  const std::vector<PlatformError>& Failures() const { return failures_; }
  void ClearFailures() { failures_.clear(); }
  IFailureReport& FailureReport() { return *this; }

 private:
  /// IFocusFrontEnd
  IFocusParticipant* NextInTabOrder(const IFocusParticipant* from, bool backwards) override;
  void FocusDelivering(const FocusEvent& event) override;
  /// IFailureReport
  void Report(const PlatformError& failure) override { failures_.push_back(failure); }

  void CheckOnForm(const HeadlessControl& control) const;

  Text name_;
  Text defaultCaption_ = u"KivInput";
  std::vector<std::unique_ptr<HeadlessControl>> controls_;
  FocusCoordinator focus_{*this, *this, name_};
  std::vector<FocusEvent> focusLog_;
  std::vector<PlatformError> failures_;
};

}  // namespace kiv
