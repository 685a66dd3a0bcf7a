#include <kivinput/platform/container/HeadlessEditSlot.h>

#include <kivinput/platform/container/FormRuntime.h>

namespace kiv {

HeadlessEditSlot::HeadlessEditSlot(FormRuntime& form, Text name, Text tag)
    : HeadlessControl(form, std::move(name), std::move(tag)), host_(*this, nullptr) {}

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
void HeadlessEditSlot::KeyDown(std::int16_t& keyCode, std::int16_t& shift) {
  Check(Service::Events);
  events_.emplace_back(HostEvent::KeyDown, keyCode, shift, std::int16_t{0});
  if (onKeyDown) onKeyDown(keyCode, shift);
}

void HeadlessEditSlot::KeyPress(std::int16_t& keyAscii) {
  Check(Service::Events);
  events_.emplace_back(HostEvent::KeyPress, std::int16_t{0}, std::int16_t{0}, keyAscii);
  if (onKeyPress) onKeyPress(keyAscii);
}

void HeadlessEditSlot::KeyUp(std::int16_t& keyCode, std::int16_t& shift) {
  Check(Service::Events);
  events_.emplace_back(HostEvent::KeyUp, keyCode, shift, std::int16_t{0});
  if (onKeyUp) onKeyUp(keyCode, shift);
}

void HeadlessEditSlot::Change() {
  Check(Service::Events);
  events_.emplace_back();
  if (onChange) onChange();
}

void HeadlessEditSlot::Error(Text& sCodErr, Text& sMsgErr) {
  Check(Service::Events);
  events_.push_back(RaisedEvent::Error(sCodErr, sMsgErr));
  if (onError) onError(sCodErr, sMsgErr);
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
