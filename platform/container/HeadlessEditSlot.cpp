#include "platform/container/HeadlessEditSlot.h"

#include "platform/container/HeadlessForm.h"

namespace kiv {

HeadlessEditSlot::HeadlessEditSlot(HeadlessForm& form, Text name, Text tag)
    : HeadlessControl(form, std::move(name), std::move(tag)), host_(*this, nullptr) {
  host_.Box().SetContainerCheck([this] { Check(Service::HeldControls); });
}

void HeadlessEditSlot::ClearLogs() {
  notifications_.clear();
  events_.clear();
  messageBoxes_.clear();
  sentKeys_.clear();
  shows_.clear();
  unloads_.clear();
}

void HeadlessEditSlot::SetInnerSize(float width, float height) {
  innerWidth_ = width;
  innerHeight_ = height;
  if (onResize) onResize();
}

// The log holds the arguments as the control raised them, before the
// handler ran.
void HeadlessEditSlot::Raised(const FieldEvent& event) {
  Check(Service::Events);
  if (event.event == HostEvent::Error) {
    events_.push_back(event.Record());
  } else {
    events_.emplace_back(event.event, event.keyCode, event.shift, event.keyAscii);
  }
  switch (event.event) {
    case HostEvent::KeyDown:
      if (onKeyDown) onKeyDown(event.keyCode, event.shift);
      break;
    case HostEvent::KeyPress:
      if (onKeyPress) onKeyPress(event.keyAscii);
      break;
    case HostEvent::KeyUp:
      if (onKeyUp) onKeyUp(event.keyCode, event.shift);
      break;
    case HostEvent::Change:
      if (onChange) onChange();
      break;
    case HostEvent::Error:
      if (onError) onError(*event.code, *event.message);
      break;
  }
}

void HeadlessEditSlot::RequestFocus() {
  Check(Service::Focus);
  Form().Focus(*this);
}

std::int32_t HeadlessEditSlot::ShowMessage(const Text& prompt, std::int32_t style, const Text& caption) {
  Check(Service::MessageBox);
  const MessageBoxCall call{prompt, style, caption, caption.empty() ? Form().DefaultCaption() : caption};
  messageBoxes_.push_back(call);
  return onMessageBox ? onMessageBox(call) : msgbox::AnswerOk;
}

void HeadlessEditSlot::SendKeys(const Text& keys, bool wait) {
  Check(Service::Keystrokes);
  sentKeys_.push_back(keys);
  Form().SendKeys(keys, wait);
}

IControlView& HeadlessEditSlot::ActiveControl() {
  Check(Service::ActiveControl);
  return Form().ActiveControl();
}

void HeadlessEditSlot::ShowForm(IModalForm& form, std::int32_t style) {
  shows_.push_back({form.FormName(), style});
  if (!form.IsLoaded()) form.Load();
  if (style == 0) return;  // modeless: it stays shown
  if (whileShown) whileShown(form);
  if (form.IsLoaded()) form.Unload();
}

void HeadlessEditSlot::Report(const PlatformError& failure) { Form().FailureReport().Report(failure); }

void HeadlessEditSlot::UnloadForm(IModalForm& form) {
  unloads_.push_back(form.FormName());
  form.Unload();
}

}  // namespace kiv
