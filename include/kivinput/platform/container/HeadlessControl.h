#pragma once
// A control on a headless form, as the form and other controls see it: its
// extender's Name and Tag, whether it can take the focus, and what it does
// with the focus and with keys (as a participant of the form's focus
// coordinator). HeadlessButton is the plain kind.

#include <cstdint>
#include <functional>
#include <string>

#include <kivinput/platform/container/ServiceFailure.h>
#include <kivinput/platform/focus/FocusParticipant.h>
#include <kivinput/platform/interfaces/ControlSite.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv {

class FormRuntime;

class KIVINPUT_CONTAINER_EXPORT HeadlessControl : public IControlView, public IFocusParticipant {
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

  FormRuntime& Form() const { return form_; }
  Text FocusName() const override { return name_; }

  // Makes a service of this control fail (or work again).
  void FailService(Service s, bool fail, ErrorCode code = ErrorCode::AutomationError) {
    failures_.Set(s, fail, code);
  }

 protected:
  HeadlessControl(FormRuntime& form, Text name, Text tag);
  // Every service call passes here: inline, and the name is made only for a
  // failure.
  void Check(Service s) const {
    failures_.Check(s, [this] { return Who(); });
  }

 private:
  std::string Who() const;

  FormRuntime& form_;
  Text name_;
  Text tag_;
  ServiceFailures failures_;
};

// A plain control, a command button: Space or Enter clicks it.
class KIVINPUT_CONTAINER_EXPORT HeadlessButton final : public HeadlessControl {
 public:
  HeadlessButton(FormRuntime& form, Text name, Text tag) : HeadlessControl(form, std::move(name), std::move(tag)) {}

  bool CanFocus() override { return enabled; }

  bool enabled = true;
  std::function<void()> onClick;
  std::function<void()> onGotFocus;
  std::function<void()> onLostFocus;

 private:
  void FocusArrived() override;
  void FocusLeft() override;
  void KeyArrived(const KeyStroke& key) override;
};

}  // namespace kiv
