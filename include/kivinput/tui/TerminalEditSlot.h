#pragma once
// The place of one KivInput field on a terminal form. The slot owns the
// field's masked edit box and the field, and serves the field every service
// of its ControlSite: change notifications and the field's events go to the
// form (which marks itself changed by the runners' rule, FormChanges.h, and
// shows Error events in its status line), the message box to the form's dialogs, SendKeys to the form's focus
// coordinator, the failure report to the form's status line. The box's view
// observer marks the slot for drawing again.

#include <cstdint>
#include <memory>

#include <kivinput/control/KivInput.h>
#include <kivinput/platform/container/FieldHost.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/tui/TerminalControl.h>

namespace kiv::tui {

class KIVINPUT_TUI_EXPORT TerminalEditSlot final : public TerminalControl, private IFieldFront {
 public:
  // The field's inner size is the place's size.
  TerminalEditSlot(TerminalForm& form, Text name, Text tag, TwipsRect place);

  MaskedEditBox& Box() { return host_.Box(); }
  const MaskedEditBox& Box() const { return host_.Box(); }
  KivInput& Field() { return *field_; }

  bool CanFocus() override { return host_.Box().IsEnabled(); }

  // A program's own handlers of the field's events and change notifications
  // (the scripted host's), called after the slot has taken them; nullptr for
  // none. The events' arguments are theirs to change.
  void SetHost(IControlEvents* events, IChangeNotifier* notifier) {
    hostEvents_ = events;
    hostNotifier_ = notifier;
  }
  // Design time (false): keys reach the field unfiltered, entries are not checked.
  void SetUserMode(bool userMode) { host_.SetUserMode(userMode); }

  // Set when the box has changed what it shows; the view clears it.
  bool NeedsDrawing() const { return needsDrawing_; }
  void Drawn() { needsDrawing_ = false; }

 private:
  // IFocusParticipant
  void FocusArrived() override { host_.Box().RaiseGotFocus(); }
  void FocusLeft() override { host_.Box().RaiseLostFocus(); }
  void KeyArrived(const KeyStroke& key) override { host_.Box().PressKey(key.keyCode, key.shift, key.ch); }
  // IFieldFront: the form marks itself changed and shows Error events in
  // its status line; a program's handlers get the rest.
  void KeyDown(std::int16_t& keyCode, std::int16_t& shift) override {
    if (hostEvents_ != nullptr) hostEvents_->KeyDown(keyCode, shift);
  }
  void KeyPress(std::int16_t& keyAscii) override {
    if (hostEvents_ != nullptr) hostEvents_->KeyPress(keyAscii);
  }
  void KeyUp(std::int16_t& keyCode, std::int16_t& shift) override {
    if (hostEvents_ != nullptr) hostEvents_->KeyUp(keyCode, shift);
  }
  void Change() override;
  void Error(Text& sCodErr, Text& sMsgErr) override;
  void Announced(TextView property) override;
  void EditChanged(EditChanges) noexcept override { needsDrawing_ = true; }
  void RequestFocus() override;
  std::int32_t ShowMessage(const Text& prompt, std::int32_t style, const Text& caption) override;
  void SendKeys(const Text& keys, bool wait) override;
  IControlView& ActiveControl() override;
  // The terminal shows no other forms; one shown modally is loaded and
  // closed at once.
  void ShowForm(IModalForm& form, std::int32_t style) override;
  float AmbientWidth() override { return static_cast<float>(Place().width); }
  float AmbientHeight() override { return static_cast<float>(Place().height); }
  Text Name() override { return TerminalControl::Name(); }
  Text Tag() override { return TerminalControl::Tag(); }
  // The form's status line.
  void Report(const PlatformError& failure) override;

  FieldHost host_;
  KivInput* field_ = nullptr;  // the host's
  IControlEvents* hostEvents_ = nullptr;
  IChangeNotifier* hostNotifier_ = nullptr;
  bool needsDrawing_ = true;
};

}  // namespace kiv::tui
