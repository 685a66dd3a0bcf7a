#pragma once
// A control on a headless form, as the form and other controls see it: its
// extender's Name and Tag, whether it can take the focus, and what it does
// with the focus and with keys. HeadlessButton is the plain kind.

#include <cstdint>
#include <functional>

#include "platform/ControlSite.h"
#include "platform/container/ServiceFailure.h"

namespace kiv {

class HeadlessForm;

class HeadlessControl : public IControlView {
 public:
  ~HeadlessControl() override = default;
  HeadlessControl(const HeadlessControl&) = delete;
  HeadlessControl& operator=(const HeadlessControl&) = delete;

  // The extender's reads; they fail while Service::Extender is set to fail.
  Text Name() override;
  Text Tag() override;

  // The same values, for the host, never failing.
  const Text& StoredName() const { return name_; }
  const Text& StoredTag() const { return tag_; }
  void SetTag(Text tag) { tag_ = std::move(tag); }

  HeadlessForm& Form() const { return form_; }
  virtual bool CanFocus() = 0;

  // Makes a service of this control fail (or work again).
  void FailService(Service s, bool fail, ErrorCode code = ErrorCode::AutomationError) {
    failures_.Set(s, fail, code);
  }

 protected:
  HeadlessControl(HeadlessForm& form, Text name, Text tag);
  void Check(Service s) const;

 private:
  friend class HeadlessForm;
  // Called by the form when the focus arrives or leaves, and for a key sent
  // to the control while it has the focus.
  virtual void FocusArrived() = 0;
  virtual void FocusLeft() = 0;
  virtual void KeyArrived(std::int16_t keyCode, std::int16_t shift, char16_t ch) = 0;

  HeadlessForm& form_;
  Text name_;
  Text tag_;
  ServiceFailures failures_;
};

// A plain control, a command button: Space or Enter clicks it.
class HeadlessButton final : public HeadlessControl {
 public:
  HeadlessButton(HeadlessForm& form, Text name, Text tag) : HeadlessControl(form, std::move(name), std::move(tag)) {}

  bool CanFocus() override { return enabled; }

  bool enabled = true;
  std::function<void()> onClick;
  std::function<void()> onGotFocus;
  std::function<void()> onLostFocus;

 private:
  void FocusArrived() override;
  void FocusLeft() override;
  void KeyArrived(std::int16_t keyCode, std::int16_t shift, char16_t ch) override;
};

}  // namespace kiv
