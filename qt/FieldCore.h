#pragma once
// What a KivInputWidget's control runs on: the engine, the clipboard, the
// messages, the platform, the control itself, and the container services the
// control and the engine are given. The widget holds it through a shared_ptr,
// and so does every call from the widget into the control or the engine, for
// as long as the call runs: a host that deletes the field (or its window)
// inside the field's message box or one of its signals leaves that call
// running on live objects.
//
// The services go to the widget while it exists. Once it is gone they answer
// for it without doing anything visible: events, notifications and key or
// focus requests are dropped, a message box gives its style's default answer,
// a modal form is not shown, Name, Tag and UserMode are the widget's last,
// the form has no ActiveControl (ObjectRequired), and a failure goes to Qt's
// warnings.

#include <functional>
#include <memory>
#include <optional>

#include "control/KivInput.h"
#include "platform/ControlSite.h"
#include "platform/maskedit/EditMask.h"
#include "platform/maskedit/EditObserver.h"
#include "platform/maskedit/MaskedEditBox.h"
#include "platform/oleaut/Platform.h"
#include "qt/QtClipboard.h"

namespace kiv::qt {

class KivInputWidget;

class FieldCore final : private IEditBoxEvents,
                        private IEditObserver,
                        private IChangeNotifier,
                        private IControlEvents,
                        private IMessageBox,
                        private IKeystrokes,
                        private IExtender,
                        private IAmbient,
                        private IFormServices,
                        private IFailureReport {
 public:
  // The parts for `widget`, without the control: the engine calls the
  // widget back as soon as it changes, so the control is made (MakeControl)
  // once the widget is ready for that.
  FieldCore(KivInputWidget& widget, const Platform& given);
  ~FieldCore() override;
  FieldCore(const FieldCore&) = delete;
  FieldCore& operator=(const FieldCore&) = delete;

  // The widget, nullptr once it is gone.
  KivInputWidget* Widget() const { return widget_; }
  // Makes the control, not initialised, with this object's services.
  void MakeControl();
  // The widget is going away: from now on the services answer for it.
  void Detach();

  // Runs `op`, reporting its failure as the field's.
  void Guard(const std::function<void()>& op) noexcept;
  // Reports the exception being handled.
  void ReportCurrent() noexcept;
  // The engine's events: the control's, watched for the characters its
  // keystroke filter refuses (a KeyPress that never reaches the host).
  IEditBoxEvents& EngineEvents() { return *this; }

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

  MaskedEditBox box;
  QtClipboard clipboard;
  Messages messages;
  Platform platform;  // the one the widget was given, with the field's messages
  std::unique_ptr<KivInput> control;

 private:
  // A form with no ActiveControl, for a field that is gone.
  class NoForm final : public IFormView {
   public:
    IControlView& ActiveControl() override;
  };

  // IEditBoxEvents: on to the control
  void OnChange() override;
  void OnKeyDown(std::int16_t& keyCode, std::int16_t& shift) override;
  void OnKeyPress(std::int16_t& keyAscii) override;
  void OnKeyUp(std::int16_t& keyCode, std::int16_t& shift) override;
  void OnGotFocus() override;
  void OnLostFocus() override;
  IEditBoxEvents& Control() { return *control; }
  // Whether the engine enters `ch`, typed now.
  bool EngineTakes(char16_t ch);
  // IEditObserver
  void EditChanged(EditChanges what) noexcept override;
  // IChangeNotifier
  void PropertyChanged(TextView name) override;
  // IControlEvents
  void KeyDown(std::int16_t& keyCode, std::int16_t& shift) override;
  void KeyPress(std::int16_t& keyAscii) override;
  void KeyUp(std::int16_t& keyCode, std::int16_t& shift) override;
  void Change() override;
  void Error(Text& sCodErr, Text& sMsgErr) override;
  // IMessageBox
  std::int32_t Show(const Text& prompt, std::int32_t style, const Text& caption) override;
  // IKeystrokes
  void SendKeys(const Text& keys, bool wait) override;
  // IExtender
  Text Name() override;
  Text Tag() override;
  IFormView& Parent() override;
  // IAmbient
  FontRef Font() override;
  float ScaleWidth() override;
  float ScaleHeight() override;
  bool UserMode() override;
  // IFormServices
  void ShowModal(IModalForm& form, std::int32_t style) override;
  void Unload(IModalForm& form) override;
  // IFailureReport
  void Report(const PlatformError& failure) override;

  KivInputWidget* widget_;
  // What the widget last had, once it is gone.
  Text name_;
  Text tag_;
  bool userMode_ = true;
  bool hostKeyPress_ = false;  // the host's KeyPress came during the engine's
  NoForm noForm_;
};

}  // namespace kiv::qt
