#pragma once
// The place of one KivInput field on a terminal form. The slot owns the
// field's masked edit box and the field, and serves the field every service
// of its ControlSite: change notifications and the field's events go to the
// form (which marks itself changed and shows Error events in its status
// line), the message box to the form's dialogs, SendKeys to the form's focus
// coordinator, the failure report to the form's status line. The box's view
// observer marks the slot for drawing again.

#include <cstdint>
#include <memory>

#include "platform/oleaut/Export.h"
#include "control/KivInput.h"
#include "platform/maskedit/MaskedEditBox.h"
#include "tui/TerminalControl.h"

namespace kiv::tui {

class KIVINPUT_TUI_EXPORT TerminalEditSlot final : public TerminalControl,
                                                   private IChangeNotifier,
                                                   private IControlEvents,
                                                   private IMessageBox,
                                                   private IKeystrokes,
                                                   private IExtender,
                                                   private IAmbient,
                                                   private IFormServices,
                                                   private IEditObserver {
 public:
  // The field's inner size is the place's size.
  TerminalEditSlot(TerminalForm& form, Text name, Text tag, TwipsRect place);
  ~TerminalEditSlot() override;

  MaskedEditBox& Box() { return box_; }
  const MaskedEditBox& Box() const { return box_; }
  KivInput& Field() { return *field_; }

  // The extender's Name and Tag are the control's.
  Text Name() override { return TerminalControl::Name(); }
  Text Tag() override { return TerminalControl::Tag(); }
  bool CanFocus() override { return box_.IsEnabled(); }

  // A program's own handlers of the field's events and change notifications
  // (the scripted host's), called after the slot has taken them; nullptr for
  // none. The events' arguments are theirs to change.
  void SetHost(IControlEvents* events, IChangeNotifier* notifier) {
    hostEvents_ = events;
    hostNotifier_ = notifier;
  }
  // Design time (false): keys reach the field unfiltered, entries are not checked.
  void SetUserMode(bool userMode) { userMode_ = userMode; }

  // Set when the box has changed what it shows; the view clears it.
  bool NeedsDrawing() const { return needsDrawing_; }
  void Drawn() { needsDrawing_ = false; }

 private:
  class ParentView final : public IFormView {
   public:
    explicit ParentView(TerminalEditSlot& slot) : slot_(slot) {}
    IControlView& ActiveControl() override;

   private:
    TerminalEditSlot& slot_;
  };

  // IFocusParticipant
  void FocusArrived() override { box_.RaiseGotFocus(); }
  void FocusLeft() override { box_.RaiseLostFocus(); }
  void KeyArrived(const KeyStroke& key) override { box_.PressKey(key.keyCode, key.shift, key.ch); }
  // IChangeNotifier
  void PropertyChanged(TextView name) override;
  // IControlEvents: the front end handles no key events; a program's handlers may.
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
  // IMessageBox
  std::int32_t Show(const Text& prompt, std::int32_t style, const Text& caption) override;
  // IKeystrokes
  void SendKeys(const Text& keys, bool wait) override;
  // IExtender
  IFormView& Parent() override { return parent_; }
  // IAmbient
  FontRef Font() override { return MakeDefaultFont(); }
  float ScaleWidth() override { return static_cast<float>(Place().width); }
  float ScaleHeight() override { return static_cast<float>(Place().height); }
  bool UserMode() override { return userMode_; }
  // IFormServices: the terminal shows no other forms; one shown modally is
  // loaded and closed at once.
  void ShowModal(IModalForm& form, std::int32_t style) override;
  void Unload(IModalForm& form) override { form.Unload(); }
  // IEditObserver
  void EditChanged(EditChanges) noexcept override { needsDrawing_ = true; }

  MaskedEditBox box_;
  ParentView parent_{*this};
  std::unique_ptr<KivInput> field_;
  IControlEvents* hostEvents_ = nullptr;
  IChangeNotifier* hostNotifier_ = nullptr;
  bool userMode_ = true;
  bool needsDrawing_ = true;
};

}  // namespace kiv::tui
