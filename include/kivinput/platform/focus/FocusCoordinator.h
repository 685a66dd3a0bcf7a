#pragma once
// The focus rules of one form, for any front end (headless, a widget
// toolkit, a terminal).
//
// Focus moves. The form's ActiveControl becomes the new control first; then
// the old control gets LostFocus, then the new one GotFocus. A move asked for
// while focus events are being delivered (a SetFocus inside LostFocus)
// supersedes the pending one: the control that was about to get the focus
// gets no event at all, and the focus goes where it was last sent. Handlers
// that keep sending the focus on end, after 1,000 focus events in one move,
// with OutOfStackSpace.
//
// The window. Deactivate gives the focused control LostFocus while it stays
// the ActiveControl; moves meanwhile only change the ActiveControl; Activate
// gives the ActiveControl its GotFocus.
//
// Keys. Keys sent without waiting (SendKeys) are queued and run when the
// outermost operation ends: after the current key's KeyUp, after the focus
// move under way; while the window is not active they wait until it is
// again (a message box of a refused entry closing first), and while the
// toolkit says its window has not the keyboard, even before the posted
// deactivation has arrived (IFocusFrontEnd::ToolkitHasKeyboard). A Tab key
// is the form's own: it moves the focus to the next control in tab order
// (backwards with Shift); other keys go to the ActiveControl.
//
// Failures. The entries a program calls (SetFocus, Tab, PressKey, ...) send
// a failure inside a handler to their caller; keys still queued run at the
// next operation. The Toolkit... entries deliver on behalf of a toolkit's
// event loop, where no caller can receive a failure: they catch it and give
// it to the failure report, and never throw.
//
// A toolkit front end (the toolkit has moved its own focus when it tells):
//   FocusCoordinator focus(frontEnd, failures, u"frmCliente");
//   // the toolkit's focus changed; posted, so that it runs after the
//   // toolkit's own focus events, never inside them:
//   post([&, to] { focus.ToolkitMovedFocus(ParticipantOf(to)); });
//   // the window lost or regained the keyboard, also posted:
//   post([&, on] { focus.ToolkitWindowActivated(on); });
//   // a key event; SendKeys during it queue, and run after it:
//   void keyPressEvent(QKeyEvent* e) override { focus.ToolkitEvent([&] { DeliverKey(e); }); }
//   // the box's SetFocus, asked by the control (also inside its LostFocus):
//   void SetFocus() override { focus.SetFocus(*this); }
//   // and IFocusFrontEnd::MoveToolkitFocus(p) sets the toolkit's focus on
//   // p's widget. A SetFocus back from LostFocus moves the toolkit's focus
//   // back at once; when the toolkit then reports it, nothing is delivered
//   // again (the control that had the focus for a moment got no event).
//
// The headless form (FormRuntime) has no toolkit: each operation its host
// calls is one of the entries that throw (Focus is SetFocus, Tab, PressKey,
// ...), its controls are the participants, and its ToolkitMovedFocus and Idle
// act out a toolkit's click and idle time for tests and scripts.

#include <cstddef>
#include <deque>
#include <span>

#include <kivinput/platform/focus/FocusParticipant.h>
#include <kivinput/platform/interfaces/ControlSite.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv {

class KIVINPUT_FOCUS_EXPORT FocusCoordinator {
 public:
  // Focus events in one move beyond this count mean handlers that keep
  // sending the focus on for ever.
  static constexpr int kMaxFocusEvents = 1000;

  // `formName` names the form in failure messages.
  FocusCoordinator(IFocusFrontEnd& frontEnd, IFailureReport& failures, Text formName);
  FocusCoordinator(const FocusCoordinator&) = delete;
  FocusCoordinator& operator=(const FocusCoordinator&) = delete;

  // The form's ActiveControl; nullptr when none.
  IFocusParticipant* Active() const { return active_; }
  // The control whose GotFocus was delivered last and no LostFocus since.
  IFocusParticipant* Focused() const { return focused_; }
  bool WindowActive() const { return windowActive_; }

  // --- entries for a program: failures go to the caller ---------------------
  // SetFocus of a control, asked by the control or its host. A control that
  // cannot take the focus is InvalidProcedureCall. Queued keys run after.
  void SetFocus(IFocusParticipant& target);
  // A Tab key as the form handles it; with no control active the first that
  // can take the focus gets it (the last, backwards).
  void Tab(bool backwards);
  // The form's window loses or regains the keyboard (see above).
  void Deactivate();
  void Activate();
  // One key into the ActiveControl, then the queued keys; a Tab moves the
  // focus instead. InvalidProcedureCall while the window is not active, and
  // for a key other than Tab when no control is active.
  void PressKey(const KeyStroke& key);
  // Queues keys; with `wait` they are handled before SendKeys returns.
  void SendKeys(std::span<const KeyStroke> keys, bool wait);
  // Runs the queued keys now.
  void RunQueuedKeys();
  std::size_t QueuedKeyCount() const { return queued_.size(); }

  // --- entries for a toolkit's events: failures are reported ----------------
  // The toolkit has moved its focus to `to` (nullptr: to nothing of this
  // form). The ActiveControl becomes `to`, then LostFocus and GotFocus are
  // delivered as for any move. A report of a move the coordinator made
  // itself (MoveToolkitFocus) delivers nothing more.
  void ToolkitMovedFocus(IFocusParticipant* to) noexcept;
  void ToolkitWindowActivated(bool active) noexcept;
  // The toolkit is idle (or a key has ended): the queued keys run.
  void ToolkitIdle() noexcept;
  // Runs a toolkit's event (a key) as one operation: keys queued during it
  // run after it, and a failure of either is reported.
  template <class Event>
  void ToolkitEvent(Event&& event) noexcept {
    Operation op(*this);
    try {
      event();
      if (op.Outermost()) RunQueuedKeys();
    } catch (...) {
      ReportCurrentFailure();
    }
  }

 private:
  // Counts nested operations; the outermost one runs queued keys.
  class Operation {
   public:
    explicit Operation(FocusCoordinator& c) : c_(c) { ++c_.depth_; }
    ~Operation() { --c_.depth_; }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;
    bool Outermost() const { return c_.depth_ == 1; }

   private:
    FocusCoordinator& c_;
  };

  // `fromToolkit`: the toolkit's focus is there already.
  void MoveFocus(IFocusParticipant* target, bool fromToolkit);
  void DeliverFocusEvents();
  void HandleKey(const KeyStroke& key);
  void ReportCurrentFailure() noexcept;

  IFocusFrontEnd& frontEnd_;
  IFailureReport& failures_;
  Text formName_;
  IFocusParticipant* active_ = nullptr;        // the form's ActiveControl
  IFocusParticipant* focused_ = nullptr;       // the control whose GotFocus was delivered last
  IFocusParticipant* toolkitFocus_ = nullptr;  // where the toolkit's own focus is
  bool windowActive_ = true;
  bool delivering_ = false;
  bool movingToolkit_ = false;
  bool running_ = false;  // the queued keys are being run
  int depth_ = 0;
  std::deque<KeyStroke> queued_;
};

}  // namespace kiv
