#pragma once
// The scripted host's Qt front end (kivinput-host --front qt): the same
// commands against real Qt widgets in one real window. Each KivInput is a
// kiv::qt::KivInputWidget reached through a dispatch binding of the widget's
// own control, and its events, notifications and focus arrivals become the
// transcript lines of the headless form (ScriptedForm.h). Input goes through Qt:
// `type` and `key` send QKeyEvents to the focus widget, `focus` and `tab`
// move Qt's focus, and after each command the event loop runs until the
// posted focus moves and queued keys are done. A message box is a real
// QMessageBox; a timer finds it, writes its line and clicks the button of
// the script's answer. A field's modal form (ShowAboutBox) is written as
// "show NAME", as on the headless form, and closed with its default button.
//
// `save` writes the window's controls to a form file (places in twips at
// 15 per pixel); `load` builds a new window from a file and, once it stands,
// puts it in place of the old one.
//
// With `deliver host` a failure inside an input command reaches the script
// as the command's error, as a host program's call would get it (after the
// whole command: the keys after a failing one are still typed); otherwise it
// is a failure line. `type` types upper-case letters without Shift, as with
// Caps Lock, as the headless form does. The clipboard is the system's, which
// the widgets use.

#include <memory>
#include <vector>

#include "apps/host/HostFront.h"
#include "apps/host/ScriptedForm.h"

class QApplication;

namespace kiv::host {

class QtFront final : public HostFront {
 public:
  // Needs a QApplication (QtApplication below).
  QtFront(Transcript& out, const Platform& platform);
  ~QtFront() override;

  std::string_view Name() const override { return "qt"; }
  void Save(const std::filesystem::path& file, const DocumentRule& rule) override;
  void Load(const persistence::FormDocument& doc, const std::string& fileLabel) override;
  void AddKivInput(const Text& name, const Text& tag) override;
  void AddButton(const Text& name, const Text& tag) override;
  bool HasControl(std::string_view name) override;
  FrontField* FindField(std::string_view name) override;
  std::optional<Text> ButtonTag(std::string_view name) override;
  std::optional<bool> ButtonEnabled(std::string_view name) override;
  bool SetButtonTag(std::string_view name, const Text& tag) override;
  bool SetButtonEnabled(std::string_view name, bool enabled) override;
  void SetCaption(const Text& caption) override;
  void SetAnswer(std::int32_t answer) override { answer_ = answer; }
  void SetDesignMode(bool design) override;
  IClipboard& Clipboard() override;
  void Focus(std::string_view name, bool toolkit) override;
  void Tab(bool backwards, bool toolkit) override;
  void PressKey(const KeyChord& key, bool toolkit) override;
  void Type(TextView text, bool toolkit) override;
  void Idle() override;
  bool Press(std::string_view name, bool toolkit) override;
  std::vector<FrontField*> Fields() override;
  std::vector<PlatformError> TakeFailures() override;

 private:
  class Window;
  class Field;
  class Button;
  class Answerer;
  class Builder;  // the form builder's factory (FormBuilder.h)
  struct Form;

  Button* FindButton(std::string_view name);
  // Sends one key press and release to Qt's focus widget.
  void SendKey(int qtKey, int modifiers, char16_t ch);
  // Runs the event loop until nothing is posted.
  void Settle();
  // Runs an input command: as a host's call, its first failure is thrown.
  template <class Input>
  void Deliver(bool toolkit, Input&& input);
  // Shows the form's window and makes it the active one.
  void Activate(Form& form);

  Transcript& out_;
  const Platform& platform_;
  std::int32_t answer_ = 1;
  std::unique_ptr<Form> form_;
  std::unique_ptr<Answerer> answerer_;
  std::unique_ptr<IClipboard> clipboard_;
  std::vector<PlatformError> failures_;
  bool designMode_ = false;
};

// The QApplication of a Qt front end: on the offscreen platform when there
// is no display and QT_QPA_PLATFORM does not say otherwise.
class QtApplication {
 public:
  QtApplication();
  ~QtApplication();
  QtApplication(const QtApplication&) = delete;
  QtApplication& operator=(const QtApplication&) = delete;

 private:
  std::unique_ptr<QApplication> app_;
};

}  // namespace kiv::host
