#include <kivinput/platform/container/FormRuntime.h>

#include <cstddef>
#include <string>

#include <kivinput/platform/focus/TabOrder.h>
#include <kivinput/platform/oleaut/Errors.h>

namespace kiv {

void FormRuntime::FocusDelivering(const FocusEvent& event) {
  // Half the room is given back at once, so each event costs the same on
  // average however long the form is open.
  if (focusLog_.size() >= 2 * kFocusLogKept) {
    focusLog_.erase(focusLog_.begin(), focusLog_.end() - static_cast<std::ptrdiff_t>(kFocusLogKept - 1));
  }
  focusLog_.push_back(event);
}

FormRuntime::FormRuntime(Text name) : name_(std::move(name)) {}

FormRuntime::~FormRuntime() = default;

HeadlessEditSlot& FormRuntime::AddEdit(Text name, Text tag) {
  auto slot = std::make_unique<HeadlessEditSlot>(*this, std::move(name), std::move(tag));
  HeadlessEditSlot& ref = *slot;
  controls_.push_back(std::move(slot));
  return ref;
}

HeadlessButton& FormRuntime::AddButton(Text name, Text tag) {
  auto button = std::make_unique<HeadlessButton>(*this, std::move(name), std::move(tag));
  HeadlessButton& ref = *button;
  controls_.push_back(std::move(button));
  return ref;
}

HeadlessControl& FormRuntime::ControlAt(std::size_t tabIndex) {
  if (tabIndex >= controls_.size()) {
    Raise(ErrorCode::InvalidProcedureCall, "form \"" + ToUtf8(name_) + "\" has no control at tab index " +
                                               std::to_string(tabIndex) + " (" +
                                               std::to_string(controls_.size()) + " controls)");
  }
  return *controls_[tabIndex];
}

HeadlessControl& FormRuntime::Control(TextView name) {
  for (const auto& c : controls_) {
    if (c->StoredName() == name) return *c;
  }
  Raise(ErrorCode::InvalidProcedureCall, "form \"" + ToUtf8(name_) + "\" has no control named \"" + ToUtf8(name) + "\"");
}

HeadlessEditSlot& FormRuntime::Edit(TextView name) {
  for (const auto& c : controls_) {
    if (c->StoredName() != name) continue;
    if (auto* slot = dynamic_cast<HeadlessEditSlot*>(c.get())) return *slot;
  }
  Raise(ErrorCode::InvalidProcedureCall,
        "form \"" + ToUtf8(name_) + "\" has no edit control named \"" + ToUtf8(name) + "\"");
}

IControlView& FormRuntime::ActiveControl() {
  HeadlessControl* active = Active();
  if (active == nullptr) {
    Raise(ErrorCode::ObjectRequired, "Object required: no control of form \"" + ToUtf8(name_) + "\" has the focus");
  }
  return *active;
}

void FormRuntime::CheckOnForm(const HeadlessControl& control) const {
  if (&control.Form() != this) {
    Raise(ErrorCode::InvalidProcedureCall,
          "control \"" + ToUtf8(control.StoredName()) + "\" is not on form \"" + ToUtf8(name_) + "\"");
  }
}

void FormRuntime::Focus(HeadlessControl& control) {
  CheckOnForm(control);
  focus_.SetFocus(control);
}

void FormRuntime::Tab(bool backwards) { focus_.Tab(backwards); }

void FormRuntime::Deactivate() { focus_.Deactivate(); }

void FormRuntime::Activate() { focus_.Activate(); }

void FormRuntime::PressKey(std::int16_t keyCode, std::int16_t shift, char16_t ch) {
  focus_.PressKey({keyCode, shift, ch});
}

void FormRuntime::Type(TextView text) {
  for (const char16_t c : text) PressKey(MaskedEditBox::KeyCodeFor(c), 0, c);
}

void FormRuntime::SendKeys(TextView keys, bool wait) {
  const std::vector<KeyStroke> strokes = ParseKeys(keys);  // a bad text queues nothing
  focus_.SendKeys(strokes, wait);
}

void FormRuntime::ProcessPendingKeys() { focus_.RunQueuedKeys(); }

void FormRuntime::ToolkitMovedFocus(HeadlessControl& control) {
  CheckOnForm(control);
  focus_.ToolkitMovedFocus(&control);
}

IFocusParticipant* FormRuntime::NextInTabOrder(const IFocusParticipant* from, bool backwards) {
  return NextFocusable(controls_, from, backwards);
}

}  // namespace kiv
