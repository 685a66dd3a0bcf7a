#pragma once
// The place of one edit control on a headless form. The slot owns the
// control's masked edit box and supplies, for that control alone, every
// service of ControlSite. The host reaches the control's events through the
// handlers below (they read and may change the by-reference arguments) and
// reads what the control did from the logs. Any service can be made to fail
// with FailService; it then throws PlatformError (AutomationError unless told
// otherwise) naming the control and the service; Service::HeldControls
// makes the box's Enabled, Left, Top, Width and Height fail.
//
// The site's failure report is the form's (FormRuntime::Failures).
//
// Hosting a control:
//   FormRuntime form;
//   HeadlessEditSlot& slot = form.AddEdit(u"txtFecha");
//   KivInput field(slot.Box(), slot.Site(), platform);
//   slot.onResize = [&] { field.UserControl_Resize(); };

#include <cstdint>
#include <functional>
#include <vector>

#include <kivinput/platform/container/FieldHost.h>
#include <kivinput/platform/container/HeadlessControl.h>
#include <kivinput/platform/container/HostRecords.h>
#include <kivinput/platform/maskedit/MaskedEditBox.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv {

class KIVINPUT_CONTAINER_EXPORT HeadlessEditSlot final : public HeadlessControl, private IFieldFront {
 public:
  HeadlessEditSlot(FormRuntime& form, Text name, Text tag);

  MaskedEditBox& Box() { return host_.Box(); }
  // The services of this slot; valid as long as the slot.
  ControlSite Site() { return host_.Site(); }

  bool CanFocus() override { return host_.Box().IsEnabled(); }

  // --- the host's event handlers ------------------------------------------
  std::function<void(std::int16_t& keyCode, std::int16_t& shift)> onKeyDown;
  std::function<void(std::int16_t& keyAscii)> onKeyPress;
  std::function<void(std::int16_t& keyCode, std::int16_t& shift)> onKeyUp;
  std::function<void()> onChange;
  std::function<void(Text& sCodErr, Text& sMsgErr)> onError;
  // The user closing a message box: returns the answer (OK when unset).
  std::function<std::int32_t(const MessageBoxCall&)> onMessageBox;
  // Runs while a form is shown modally; the form is unloaded afterwards if
  // it is still loaded (when unset the user closes it at once).
  std::function<void(IModalForm&)> whileShown;
  // The container's call into the control when its size is set.
  std::function<void()> onResize;

  // --- what the control did, in order -------------------------------------
  const std::vector<Text>& Notifications() const { return notifications_; }
  const std::vector<RaisedEvent>& Events() const { return events_; }
  const std::vector<MessageBoxCall>& MessageBoxes() const { return messageBoxes_; }
  const std::vector<Text>& SentKeys() const { return sentKeys_; }
  const std::vector<FormShow>& Shows() const { return shows_; }
  const std::vector<Text>& Unloads() const { return unloads_; }
  void ClearLogs();

  // --- ambient properties -------------------------------------------------
  // The font proposed to the control: each read gives a fresh copy of it.
  void SetAmbientFont(const kiv::Font& font) { ambientFont_ = font; }
  // The control's inner size, 1290 x 300 twips at first; setting it calls
  // onResize.
  void SetInnerSize(float width, float height);
  float InnerWidth() const { return innerWidth_; }
  float InnerHeight() const { return innerHeight_; }
  // Run time (true) at first; false puts the control in design time.
  void SetUserMode(bool userMode) { host_.SetUserMode(userMode); }

 private:
  void FocusArrived() override { host_.Box().RaiseGotFocus(); }
  void FocusLeft() override { host_.Box().RaiseLostFocus(); }
  void KeyArrived(const KeyStroke& key) override { host_.Box().PressKey(key.keyCode, key.shift, key.ch); }

  // IFieldFront: each call checked (Check), and logged
  void Serving(Service s) override { Check(s); }
  void KeyDown(std::int16_t& keyCode, std::int16_t& shift) override;
  void KeyPress(std::int16_t& keyAscii) override;
  void KeyUp(std::int16_t& keyCode, std::int16_t& shift) override;
  void Change() override;
  void Error(Text& sCodErr, Text& sMsgErr) override;
  void Announced(TextView property) override {
    Check(Service::ChangeNotifier);
    notifications_.emplace_back(property);
  }
  void RequestFocus() override;
  std::int32_t ShowMessage(const Text& prompt, std::int32_t style, const Text& caption) override;
  void SendKeys(const Text& keys, bool wait) override;
  IControlView& ActiveControl() override;
  void ShowForm(IModalForm& form, std::int32_t style) override;
  void UnloadForm(IModalForm& form) override;
  FontRef AmbientFont() override {
    Check(Service::Ambient);
    return ambientFont_.Clone();
  }
  float AmbientWidth() override {
    Check(Service::Ambient);
    return innerWidth_;
  }
  float AmbientHeight() override {
    Check(Service::Ambient);
    return innerHeight_;
  }
  // The extender's Name and Tag (fail while Service::Extender fails).
  Text Name() override { return HeadlessControl::Name(); }
  Text Tag() override { return HeadlessControl::Tag(); }
  // The site's failure report is the form's.
  void Report(const PlatformError& failure) override;

  FieldHost host_;
  std::vector<Text> notifications_;
  std::vector<RaisedEvent> events_;
  std::vector<MessageBoxCall> messageBoxes_;
  std::vector<Text> sentKeys_;
  std::vector<FormShow> shows_;
  std::vector<Text> unloads_;
  kiv::Font ambientFont_;
  float innerWidth_ = 1290.0F;
  float innerHeight_ = 300.0F;
};

}  // namespace kiv
