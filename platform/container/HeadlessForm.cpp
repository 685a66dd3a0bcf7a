#include "platform/container/HeadlessForm.h"

#include <string>

#include "platform/oleaut/Errors.h"

namespace kiv {

namespace {

// Focus events in one move beyond this count mean handlers that keep sending
// the focus on for ever.
constexpr int kMaxFocusEvents = 1000;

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

class HeadlessForm::Operation {
 public:
  explicit Operation(HeadlessForm& form) : form_(form) { ++form_.depth_; }
  ~Operation() { --form_.depth_; }
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;
  bool Outermost() const { return form_.depth_ == 1; }

 private:
  HeadlessForm& form_;
};

HeadlessForm::HeadlessForm(Text name) : name_(std::move(name)) {}

HeadlessForm::~HeadlessForm() = default;

HeadlessEditSlot& HeadlessForm::AddEdit(Text name, Text tag) {
  auto slot = std::make_unique<HeadlessEditSlot>(*this, std::move(name), std::move(tag));
  HeadlessEditSlot& ref = *slot;
  controls_.push_back(std::move(slot));
  return ref;
}

HeadlessButton& HeadlessForm::AddButton(Text name, Text tag) {
  auto button = std::make_unique<HeadlessButton>(*this, std::move(name), std::move(tag));
  HeadlessButton& ref = *button;
  controls_.push_back(std::move(button));
  return ref;
}

HeadlessControl& HeadlessForm::ControlAt(std::size_t tabIndex) {
  if (tabIndex >= controls_.size()) {
    Raise(ErrorCode::InvalidProcedureCall, "form \"" + ToUtf8(name_) + "\" has no control at tab index " +
                                               std::to_string(tabIndex) + " (" +
                                               std::to_string(controls_.size()) + " controls)");
  }
  return *controls_[tabIndex];
}

HeadlessControl& HeadlessForm::Control(TextView name) {
  for (const auto& c : controls_) {
    if (c->StoredName() == name) return *c;
  }
  Raise(ErrorCode::InvalidProcedureCall, "form \"" + ToUtf8(name_) + "\" has no control named \"" + ToUtf8(name) + "\"");
}

HeadlessEditSlot& HeadlessForm::Edit(TextView name) {
  for (const auto& c : controls_) {
    if (c->StoredName() != name) continue;
    if (auto* slot = dynamic_cast<HeadlessEditSlot*>(c.get())) return *slot;
  }
  Raise(ErrorCode::InvalidProcedureCall,
        "form \"" + ToUtf8(name_) + "\" has no edit control named \"" + ToUtf8(name) + "\"");
}

IControlView& HeadlessForm::ActiveControl() {
  if (active_ == nullptr) {
    Raise(ErrorCode::ObjectRequired, "Object required: no control of form \"" + ToUtf8(name_) + "\" has the focus");
  }
  return *active_;
}

void HeadlessForm::Focus(HeadlessControl& control) {
  Operation op(*this);
  if (&control.Form() != this) {
    Raise(ErrorCode::InvalidProcedureCall,
          "control \"" + ToUtf8(control.StoredName()) + "\" is not on form \"" + ToUtf8(name_) + "\"");
  }
  if (!control.CanFocus()) {
    Raise(ErrorCode::InvalidProcedureCall, "Invalid procedure call or argument: control \"" +
                                               ToUtf8(control.StoredName()) + "\" cannot take the focus (disabled)");
  }
  MoveFocus(control);
  if (op.Outermost()) ProcessPendingKeys();
}

void HeadlessForm::Tab(bool backwards) {
  Operation op(*this);
  if (HeadlessControl* next = NextFocusable(active_, backwards)) MoveFocus(*next);
  if (op.Outermost()) ProcessPendingKeys();
}

void HeadlessForm::Deactivate() {
  Operation op(*this);
  activeWindow_ = false;
  if (!delivering_) DeliverFocusEvents();
}

void HeadlessForm::Activate() {
  Operation op(*this);
  activeWindow_ = true;
  if (!delivering_) DeliverFocusEvents();
  if (op.Outermost()) ProcessPendingKeys();
}

void HeadlessForm::CheckKeyboard(std::int16_t keyCode) const {
  if (!activeWindow_) {
    Raise(ErrorCode::InvalidProcedureCall, "form \"" + ToUtf8(name_) + "\": a key while the window is not active");
  }
  if (keyCode != vk::Tab && active_ == nullptr) {
    Raise(ErrorCode::InvalidProcedureCall, "form \"" + ToUtf8(name_) + "\": a key with no control focused");
  }
}

void HeadlessForm::PressKey(std::int16_t keyCode, std::int16_t shift, char16_t ch) {
  Operation op(*this);
  CheckKeyboard(keyCode);
  HandleStroke({keyCode, shift, ch});
  if (op.Outermost()) ProcessPendingKeys();
}

void HeadlessForm::Type(TextView text) {
  for (const char16_t c : text) PressKey(MaskedEditBox::KeyCodeFor(c), 0, c);
}

void HeadlessForm::SendKeys(TextView keys, bool wait) {
  std::vector<KeyStroke> strokes = ParseKeys(keys);  // a bad text queues nothing
  if (wait) {
    Operation op(*this);
    for (const KeyStroke& k : strokes) HandleStroke(k);
    return;
  }
  pending_.insert(pending_.end(), strokes.begin(), strokes.end());
}

void HeadlessForm::ProcessPendingKeys() {
  if (pumping_) return;  // the running loop takes the new keys too
  const FlagScope pumping(pumping_);
  Operation op(*this);
  while (!pending_.empty()) {
    const KeyStroke k = pending_.front();
    pending_.pop_front();
    HandleStroke(k);
  }
}

void HeadlessForm::HandleStroke(const KeyStroke& k) {
  if (k.keyCode == vk::Tab) {
    if (HeadlessControl* next = NextFocusable(active_, (k.shift & 1) != 0)) MoveFocus(*next);
    return;
  }
  if (active_ != nullptr) active_->KeyArrived(k.keyCode, k.shift, k.ch);
}

void HeadlessForm::MoveFocus(HeadlessControl& target) {
  active_ = &target;
  if (delivering_) return;  // the delivery under way goes on to the new target
  DeliverFocusEvents();
}

void HeadlessForm::DeliverFocusEvents() {
  const FlagScope delivering(delivering_);
  int events = 0;
  // Without the keyboard no control of the form has the focus.
  const auto target = [this] { return activeWindow_ ? active_ : nullptr; };
  while (focused_ != target()) {
    if (++events > kMaxFocusEvents) {
      Raise(ErrorCode::OutOfStackSpace, "Out of stack space: the focus handlers of form \"" + ToUtf8(name_) +
                                            "\" keep moving the focus");
    }
    const Text activeName = active_ != nullptr ? active_->StoredName() : Text();
    if (focused_ != nullptr) {
      HeadlessControl* leaving = focused_;
      focused_ = nullptr;
      focusLog_.push_back({FocusEvent::Lost, leaving->StoredName(), activeName});
      leaving->FocusLeft();
    } else {
      focused_ = target();
      focusLog_.push_back({FocusEvent::Got, focused_->StoredName(), activeName});
      focused_->FocusArrived();
    }
  }
}

HeadlessControl* HeadlessForm::NextFocusable(HeadlessControl* from, bool backwards) const {
  const auto n = static_cast<std::ptrdiff_t>(controls_.size());
  if (n == 0) return nullptr;
  std::ptrdiff_t start = backwards ? n : -1;
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    if (controls_[static_cast<std::size_t>(i)].get() == from) start = i;
  }
  for (std::ptrdiff_t step = 1; step <= n; ++step) {
    const std::ptrdiff_t i = ((start + (backwards ? -step : step)) % n + n) % n;
    HeadlessControl* c = controls_[static_cast<std::size_t>(i)].get();
    if (c->CanFocus()) return c;
  }
  return nullptr;
}

}  // namespace kiv
