#include <kivinput/platform/focus/FocusCoordinator.h>

#include <exception>

#include <kivinput/platform/interfaces/EditBox.h>
#include <kivinput/platform/oleaut/Errors.h>

namespace kiv {

namespace {

// Sets a flag for the length of a scope.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

FocusCoordinator::FocusCoordinator(IFocusFrontEnd& frontEnd, IFailureReport& failures, Text formName)
    : frontEnd_(frontEnd), failures_(failures), formName_(std::move(formName)) {}

void FocusCoordinator::SetFocus(IFocusParticipant& target) {
  Operation op(*this);
  if (!target.CanFocus()) {
    Raise(ErrorCode::InvalidProcedureCall, "Invalid procedure call or argument: control \"" +
                                               ToUtf8(target.FocusName()) + "\" cannot take the focus (disabled)");
  }
  MoveFocus(&target, false);
  if (op.Outermost()) RunQueuedKeys();
}

void FocusCoordinator::Tab(bool backwards) {
  Operation op(*this);
  if (IFocusParticipant* next = frontEnd_.NextInTabOrder(active_, backwards)) MoveFocus(next, false);
  if (op.Outermost()) RunQueuedKeys();
}

void FocusCoordinator::Deactivate() {
  Operation op(*this);
  windowActive_ = false;
  if (!delivering_) DeliverFocusEvents();
}

void FocusCoordinator::Activate() {
  Operation op(*this);
  windowActive_ = true;
  if (!delivering_) DeliverFocusEvents();
  if (op.Outermost()) RunQueuedKeys();
}

void FocusCoordinator::PressKey(const KeyStroke& key) {
  Operation op(*this);
  if (!windowActive_) {
    Raise(ErrorCode::InvalidProcedureCall, "form \"" + ToUtf8(formName_) + "\": a key while the window is not active");
  }
  if (key.keyCode != vk::Tab && active_ == nullptr) {
    Raise(ErrorCode::InvalidProcedureCall, "form \"" + ToUtf8(formName_) + "\": a key with no control focused");
  }
  HandleKey(key);
  if (op.Outermost()) RunQueuedKeys();
}

void FocusCoordinator::SendKeys(std::span<const KeyStroke> keys, bool wait) {
  if (wait) {
    Operation op(*this);
    for (const KeyStroke& k : keys) HandleKey(k);
    return;
  }
  queued_.insert(queued_.end(), keys.begin(), keys.end());
}

void FocusCoordinator::RunQueuedKeys() {
  if (running_) return;  // the running loop takes the new keys too
  // Without the keyboard no control is focused, so a Tab would move the focus
  // with no LostFocus to check the entry left: the keys wait for Activate.
  // The toolkit is asked too, as its word on a deactivation comes later; and
  // again before every key, since a key's refusal may open a message box.
  const auto hasKeyboard = [this] { return windowActive_ && frontEnd_.ToolkitHasKeyboard(); };
  if (!hasKeyboard()) return;
  const FlagScope running(running_);
  Operation op(*this);
  while (!queued_.empty() && hasKeyboard()) {
    const KeyStroke k = queued_.front();
    queued_.pop_front();
    HandleKey(k);
  }
}

void FocusCoordinator::ToolkitMovedFocus(IFocusParticipant* to) noexcept {
  ToolkitEvent([&] {
    if (movingToolkit_) {
      toolkitFocus_ = to;  // the echo of our own move
      return;
    }
    MoveFocus(to, true);
  });
}

void FocusCoordinator::ToolkitWindowActivated(bool active) noexcept {
  ToolkitEvent([&] {
    if (active) {
      Activate();
    } else {
      Deactivate();
    }
  });
}

void FocusCoordinator::ToolkitIdle() noexcept {
  ToolkitEvent([] {});
}

void FocusCoordinator::ReportCurrentFailure() noexcept { failures_.Report(CurrentFailure()); }

void FocusCoordinator::HandleKey(const KeyStroke& key) {
  if (key.keyCode == vk::Tab) {
    if (IFocusParticipant* next = frontEnd_.NextInTabOrder(active_, (key.shift & 1) != 0)) MoveFocus(next, false);
    return;
  }
  if (active_ != nullptr) active_->KeyArrived(key);
}

void FocusCoordinator::MoveFocus(IFocusParticipant* target, bool fromToolkit) {
  active_ = target;
  if (fromToolkit) {
    toolkitFocus_ = target;
  } else if (target != toolkitFocus_) {
    toolkitFocus_ = target;
    const FlagScope moving(movingToolkit_);
    frontEnd_.MoveToolkitFocus(*target);
  }
  if (delivering_) return;  // the delivery under way goes on to the new target
  DeliverFocusEvents();
}

void FocusCoordinator::DeliverFocusEvents() {
  const FlagScope delivering(delivering_);
  int events = 0;
  // Without the keyboard no control of the form has the focus.
  const auto target = [this] { return windowActive_ ? active_ : nullptr; };
  while (focused_ != target()) {
    if (++events > kMaxFocusEvents) {
      Raise(ErrorCode::OutOfStackSpace, "Out of stack space: the focus handlers of form \"" + ToUtf8(formName_) +
                                            "\" keep moving the focus");
    }
    // The event made with its names in place (the active control's name
    // read into it, not copied from a name read before).
    FocusEvent event;
    event.activeControl = active_ != nullptr ? active_->FocusName() : Text();
    if (focused_ != nullptr) {
      IFocusParticipant* leaving = focused_;
      focused_ = nullptr;
      event.kind = FocusEvent::Lost;
      event.control = leaving->FocusName();
      frontEnd_.FocusDelivering(event);
      leaving->FocusLeft();
    } else {
      focused_ = target();
      event.kind = FocusEvent::Got;
      event.control = focused_->FocusName();
      frontEnd_.FocusDelivering(event);
      focused_->FocusArrived();
    }
  }
}

}  // namespace kiv
