#include "platform/container/HeadlessEditSlot.h"

#include <string>

#include "platform/container/HeadlessForm.h"

namespace kiv {

HeadlessEditSlot::HeadlessEditSlot(HeadlessForm& form, Text name, Text tag)
    : HeadlessControl(form, std::move(name), std::move(tag)) {
  box_.SetFocusRequester([this] {
    Check(Service::Focus);
    Form().Focus(*this);
  });
  box_.SetContainerCheck([this] { Check(Service::HeldControls); });
}

ControlSite HeadlessEditSlot::Site() {
  ControlSite site;
  site.notifier = this;
  site.events = this;
  site.messageBox = this;
  site.keystrokes = this;
  site.extender = this;
  site.ambient = this;
  site.forms = this;
  site.failures = &Form().FailureReport();
  return site;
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

void HeadlessEditSlot::PropertyChanged(TextView name) {
  Check(Service::ChangeNotifier);
  notifications_.emplace_back(name);
}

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

std::int32_t HeadlessEditSlot::Show(const Text& prompt, std::int32_t style, const Text& caption) {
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

IFormView& HeadlessEditSlot::Parent() {
  Check(Service::Extender);
  return parent_;
}

IControlView& HeadlessEditSlot::ParentView::ActiveControl() {
  slot_.Check(Service::ActiveControl);
  return slot_.Form().ActiveControl();
}

FontRef HeadlessEditSlot::Font() {
  Check(Service::Ambient);
  return ambientFont_.Clone();
}

float HeadlessEditSlot::ScaleWidth() {
  Check(Service::Ambient);
  return innerWidth_;
}

float HeadlessEditSlot::ScaleHeight() {
  Check(Service::Ambient);
  return innerHeight_;
}

bool HeadlessEditSlot::UserMode() {
  Check(Service::Ambient);
  return userMode_;
}

void HeadlessEditSlot::ShowModal(IModalForm& form, std::int32_t style) {
  Check(Service::Forms);
  if (style != 0 && style != 1) {
    Raise(ErrorCode::InvalidProcedureCall, "Invalid procedure call or argument: form \"" + ToUtf8(form.FormName()) +
                                               "\" shown with style " + std::to_string(style) +
                                               " (0 modeless, 1 modal)");
  }
  shows_.push_back({form.FormName(), style});
  if (!form.IsLoaded()) form.Load();
  if (style == 0) return;  // modeless: it stays shown
  if (whileShown) whileShown(form);
  if (form.IsLoaded()) form.Unload();
}

void HeadlessEditSlot::Unload(IModalForm& form) {
  Check(Service::Forms);
  unloads_.push_back(form.FormName());
  form.Unload();
}

}  // namespace kiv
