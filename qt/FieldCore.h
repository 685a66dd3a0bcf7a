#pragma once
// What a KivInputWidget's control runs on: the field's host (the engine, the
// control, and the container services they are given), the messages and the
// platform; the clipboard is the system's, one object for every field. The widget holds it through a shared_ptr, and
// so does every call from the widget into the control or the engine, for as
// long as the call runs: a host that deletes the field (or its window)
// inside the field's message box or one of its signals leaves that call
// running on live objects.
//
// The services go to the widget, the host's front end, while it exists.
// Once it is gone the field host answers for it without doing anything visible (FieldHost.h), and a
// failure goes to Qt's warnings.

#include <functional>
#include <memory>
#include <optional>

#include <kivinput/control/KivInput.h>
#include <kivinput/platform/container/FieldHost.h>
#include <kivinput/platform/oleaut/Platform.h>
#include <kivinput/qt/QtClipboard.h>

namespace kiv::qt {

class KivInputWidget;

class FieldCore final : private IEditBoxEvents, private IFailureReport {
 public:
  // The parts for `widget`, without the control: the engine calls the
  // widget back as soon as it changes, so the control is made (MakeControl)
  // once the widget is ready for that.
  FieldCore(KivInputWidget& widget, const Platform& given);
  ~FieldCore() override = default;
  FieldCore(const FieldCore&) = delete;
  FieldCore& operator=(const FieldCore&) = delete;

  // The widget, nullptr once it is gone.
  KivInputWidget* Widget() const;
  MaskedEditBox& Box() { return host.Box(); }
  KivInput& Control() { return *control_; }
  // Makes the control, not initialised, on the host's services.
  void MakeControl();
  // The widget is going away: from now on the host answers for it.
  void Detach();

  // Runs `op`, reporting its failure as the field's.
  void Guard(const std::function<void()>& op) noexcept;
  // Reports the exception being handled.
  void ReportCurrent() noexcept;
  // The engine's events: the control's, watched for the characters its
  // keystroke filter refuses (a KeyPress that never reaches the host).
  IEditBoxEvents& EngineEvents() { return *this; }
  // The host's KeyPress came (the filter let the character through).
  void HostKeyPress() { hostKeyPress_ = true; }

  // The messages of the field: its own language once the widget's
  // messageLanguage is set, until then whatever the platform it was given
  // has at each message.
  class Messages final : public IMessageCatalogue {
   public:
    explicit Messages(const Platform& given) : given_(given) {}
    std::optional<TextView> Find(TextView msgid) const override {
      const IMessageCatalogue* c = own_ != nullptr ? own_ : given_.messages;
      return c != nullptr ? c->Find(msgid) : std::nullopt;
    }
    const IMessageCatalogue* own_ = nullptr;

   private:
    const Platform& given_;
  };

  Messages messages;
  Platform platform;  // the one the widget was given, with the field's messages
  FieldHost host;     // last: its control goes before the rest

 private:
  // IEditBoxEvents: on to the control
  void OnChange() override;
  void OnKeyDown(std::int16_t& keyCode, std::int16_t& shift) override;
  void OnKeyPress(std::int16_t& keyAscii) override;
  void OnKeyUp(std::int16_t& keyCode, std::int16_t& shift) override;
  void OnGotFocus() override;
  void OnLostFocus() override;
  IEditBoxEvents& ControlEvents() { return host.ControlEvents(); }
  // Whether the engine enters `ch`, typed now.
  bool EngineTakes(char16_t ch);
  // IFailureReport: a failure once the widget is gone.
  void Report(const PlatformError& failure) override;

  KivInput* control_ = nullptr;  // the host's, once MakeControl made it
  bool hostKeyPress_ = false;  // the host's KeyPress came during the engine's
};

}  // namespace kiv::qt
