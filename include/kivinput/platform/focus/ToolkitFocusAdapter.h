#pragma once
// A form's focus coordinator as a toolkit with an event loop of its own
// drives it: the protocol every such front end (widgets, terminal, web)
// shares, over a small scheduler the front end implements.
//
// Focus moves. The toolkit moves its focus first and tells (ToolkitMoved);
// the move is posted, so the fields' LostFocus and GotFocus run on the next
// turn of the event loop, after the toolkit's own focus events, never inside
// them. Moves told before the posted call runs are one move, to the latest.
// A field's key or mouse event runs a move still pending first
// (FlushPendingFocus). A participant that goes away (Forget) is never the
// target of a pending move.
//
// The window. Its activation and deactivation are posted too. While a
// field's own modal form is open (FieldFormOpen), the deactivation it causes
// and the activation that ends it are no moves of the form.
//
// Keys. SendKeys queues keys in the coordinator; they run after the current
// key's release (a ToolkitEvent of the release with the key no longer held),
// or, with no key held, on the next turn of the event loop (PostIdle). Keys
// never run while the toolkit's window has not the keyboard
// (IFocusFrontEnd::ToolkitHasKeyboard).
//
// Lifetime. The front end's form may be deleted during a call into the
// adapter (a message box's loop). Close() says it is gone: the adapter then
// does nothing more, and when the outermost call under way returns (at once
// when none is), it tells the scheduler once (Release), which may then free the
// adapter. Every entry holds a Busy for its length; a front end holds one for
// its own calls that may run such a loop.

#include <functional>
#include <span>
#include <utility>

#include <kivinput/platform/focus/FocusCoordinator.h>
#include <kivinput/platform/interfaces/ControlSite.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv {

// What the adapter asks of the toolkit's event loop. Whether the toolkit's
// window has the keyboard is IFocusFrontEnd::ToolkitHasKeyboard.
class KIVINPUT_FOCUS_EXPORT IToolkitScheduler {
 public:
  virtual ~IToolkitScheduler() = default;
  // Runs `call` on the next turn of the event loop, never inside Post; a
  // call still waiting when the scheduler goes is dropped. A front end whose
  // loop is its own caller (a terminal reading one key at a time, no
  // toolkit focus events to wait for) may run it at once.
  virtual void Post(std::function<void()> call) = 0;
  // The form is closed and no call into the adapter is under way: the
  // adapter (and whatever owns it) may be freed now. Nothing of the adapter
  // is used after this returns.
  virtual void Release() {}
};

class KIVINPUT_FOCUS_EXPORT ToolkitFocusAdapter {
 public:
  ToolkitFocusAdapter(IToolkitScheduler& scheduler, IFocusFrontEnd& frontEnd, IFailureReport& failures,
                      Text formName);
  ToolkitFocusAdapter(const ToolkitFocusAdapter&) = delete;
  ToolkitFocusAdapter& operator=(const ToolkitFocusAdapter&) = delete;

  FocusCoordinator& Coordinator() { return focus_; }
  const FocusCoordinator& Coordinator() const { return focus_; }
  bool Closed() const { return closed_; }

  // Holds the adapter for the length of a call (see Lifetime).
  class Busy {
   public:
    explicit Busy(ToolkitFocusAdapter& a) : a_(a) { ++a_.busy_; }
    ~Busy() {
      if (--a_.busy_ == 0 && a_.closed_) a_.Release();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    ToolkitFocusAdapter& a_;
  };

  // The toolkit has moved its focus to `to` (a participant of this form).
  void ToolkitMoved(IFocusParticipant& to);
  // `p` goes away: a pending move to it is dropped.
  void Forget(const IFocusParticipant& p);
  // Runs a move told and not yet delivered.
  void FlushPendingFocus();
  // The coordinator's SetFocus (a field's own SetFocus); a failure is the
  // caller's.
  void SetFocus(IFocusParticipant& target);
  // Runs a program's call into the coordinator (its SetFocus, Tab or
  // PressKey, which a scripted host calls in place of a person): held Busy,
  // nothing once closed; a failure is the caller's.
  template <class Call>
  void ProgramCall(Call&& call) {
    const Busy busy(*this);
    if (closed_) return;
    std::forward<Call>(call)();
  }
  // The toolkit's window was activated or deactivated.
  void WindowActivated(bool active);
  // A field's own modal form opens (true) or closes.
  void FieldFormOpen(bool open) { fieldForms_ += open ? 1 : -1; }
  // A field's key went down or up.
  void KeyHeld(bool held) { keyHeld_ = held; }
  bool IsKeyHeld() const { return keyHeld_; }
  // Runs the queued keys on the next turn of the event loop, unless a key
  // is held then (its release runs them).
  void PostIdle();
  // Queues keys (run before returning with `wait`; else posted to idle).
  void SendKeys(std::span<const KeyStroke> keys, bool wait);
  // The form is gone (see Lifetime).
  void Close();

  // Runs a toolkit event (a key, a click) through the coordinator, a pending
  // move first; keys queued meanwhile run after it; failures are reported.
  template <class Event>
  void ToolkitEvent(Event&& event) noexcept {
    const Busy busy(*this);
    if (closed_) return;
    FlushPendingFocus();
    focus_.ToolkitEvent(std::forward<Event>(event));
  }

 private:
  void Release() {
    if (released_) return;
    released_ = true;
    scheduler_.Release();
  }

  IToolkitScheduler& scheduler_;
  FocusCoordinator focus_;
  IFocusParticipant* pending_ = nullptr;
  bool hasPending_ = false;
  bool keyHeld_ = false;
  bool closed_ = false;
  bool released_ = false;  // the scheduler was told (once)
  int busy_ = 0;
  int fieldForms_ = 0;
  bool activationIgnored_ = false;  // a deactivation was ignored for a field's form
};

}  // namespace kiv
