#include <kivinput/platform/container/HeadlessControl.h>

namespace kiv {

HeadlessControl::HeadlessControl(FormRuntime& form, Text name, Text tag)
    : form_(form), name_(std::move(name)), tag_(std::move(tag)) {}

Text HeadlessControl::Name() {
  Check(Service::Extender);
  return name_;
}

Text HeadlessControl::Tag() {
  Check(Service::Extender);
  return tag_;
}

std::string HeadlessControl::Who() const { return "control \"" + ToUtf8(name_) + "\""; }

void HeadlessButton::FocusArrived() {
  if (onGotFocus) onGotFocus();
}

void HeadlessButton::FocusLeft() {
  if (onLostFocus) onLostFocus();
}

void HeadlessButton::KeyArrived(const KeyStroke& key) {
  if ((key.ch == u' ' || key.ch == u'\r') && onClick) onClick();
}

}  // namespace kiv
