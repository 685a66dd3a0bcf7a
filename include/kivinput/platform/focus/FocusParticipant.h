#pragma once
// The two sides of a form's focus rules: the controls that take the focus
// (participants) and the front end that holds them (its tab order and its
// toolkit's own focus). FocusCoordinator.h says how they meet.

#include <cstdint>

#include <kivinput/platform/focus/KeyStroke.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv {

// A control of the form as the focus rules see it.
class KIVINPUT_FOCUS_EXPORT IFocusParticipant {
 public:
  virtual ~IFocusParticipant() = default;
  // The control's name, for focus logs and messages.
  virtual Text FocusName() const = 0;
  // Whether it can take the focus now (enabled, visible).
  virtual bool CanFocus() = 0;
  // The focus has arrived (GotFocus) or left (LostFocus).
  virtual void FocusArrived() = 0;
  virtual void FocusLeft() = 0;
  // A queued key (SendKeys) for the control while it is the form's active one.
  virtual void KeyArrived(const KeyStroke& key) = 0;
};

// A focus event delivered to a control, with the form's active control at
// that moment (empty when there was none).
struct KIVINPUT_FOCUS_EXPORT FocusEvent {
  enum Kind : std::uint8_t { Got, Lost };
  Kind kind = Got;
  Text control;
  Text activeControl;
  friend bool operator==(const FocusEvent&, const FocusEvent&) = default;
};

// What the coordinator asks of the front end.
class KIVINPUT_FOCUS_EXPORT IFocusFrontEnd {
 public:
  virtual ~IFocusFrontEnd() = default;
  // The participant after `from` in tab order (before it when backwards) that
  // can take the focus, wrapping round; from nullptr, the first (the last).
  // nullptr when none can. NextFocusable (TabOrder.h) does it for a list.
  virtual IFocusParticipant* NextInTabOrder(const IFocusParticipant* from, bool backwards) = 0;
  // Moves the toolkit's own focus to `to`, delivering nothing: a move the
  // coordinator decided (a SetFocus, a Tab). The toolkit's report of it comes
  // back as ToolkitMovedFocus(to) and finds nothing left to deliver. A front
  // end without a toolkit of its own does nothing.
  virtual void MoveToolkitFocus(IFocusParticipant& /*to*/) {}
  // Whether the toolkit's window has the keyboard at this moment. A toolkit
  // tells of its window's activation in a posted event, so the coordinator
  // may not have heard yet that a message box took the keyboard; queued keys
  // run only when this says so too. Without a toolkit, always.
  virtual bool ToolkitHasKeyboard() const { return true; }
  // Told just before each focus event is delivered (for logs).
  virtual void FocusDelivering(const FocusEvent& /*event*/) {}
};

}  // namespace kiv
