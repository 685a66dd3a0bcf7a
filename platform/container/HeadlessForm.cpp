#include "platform/container/HeadlessForm.h"

#include <string>

#include "platform/focus/TabOrder.h"
#include "platform/oleaut/Errors.h"

namespace kiv {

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
  HeadlessControl* active = Active();
  if (active == nullptr) {
    Raise(ErrorCode::ObjectRequired, "Object required: no control of form \"" + ToUtf8(name_) + "\" has the focus");
  }
  return *active;
}

void HeadlessForm::CheckOnForm(const HeadlessControl& control) const {
  if (&control.Form() != this) {
    Raise(ErrorCode::InvalidProcedureCall,
          "control \"" + ToUtf8(control.StoredName()) + "\" is not on form \"" + ToUtf8(name_) + "\"");
  }
}

void HeadlessForm::Focus(HeadlessControl& control) {
  CheckOnForm(control);
  focus_.SetFocus(control);
}

void HeadlessForm::Tab(bool backwards) { focus_.Tab(backwards); }

void HeadlessForm::Deactivate() { focus_.Deactivate(); }

void HeadlessForm::Activate() { focus_.Activate(); }

void HeadlessForm::PressKey(std::int16_t keyCode, std::int16_t shift, char16_t ch) {
  focus_.PressKey({keyCode, shift, ch});
}

void HeadlessForm::Type(TextView text) {
  for (const char16_t c : text) PressKey(MaskedEditBox::KeyCodeFor(c), 0, c);
}

void HeadlessForm::SendKeys(TextView keys, bool wait) {
  const std::vector<KeyStroke> strokes = ParseKeys(keys);  // a bad text queues nothing
  focus_.SendKeys(strokes, wait);
}

void HeadlessForm::ProcessPendingKeys() { focus_.RunQueuedKeys(); }

void HeadlessForm::ToolkitMovedFocus(HeadlessControl& control) {
  CheckOnForm(control);
  focus_.ToolkitMovedFocus(&control);
}

IFocusParticipant* HeadlessForm::NextInTabOrder(const IFocusParticipant* from, bool backwards) {
  return NextFocusable(controls_, from, backwards);
}

}  // namespace kiv
