#pragma once
// The scripted host's terminal front end (kivinput-host --front tui): the
// same commands against the terminal front end's own form (tui/TerminalForm)
// on a curses screen of its own, drawn after every command, that needs no
// terminal (its output goes to /dev/null). Each KivInput is a
// TerminalEditSlot, each button a TerminalButton; the fields' events,
// notifications and focus arrivals become the transcript lines of the
// headless form (ScriptedForm.h).
//
// Input goes the terminal's way: `type` and `key` become what a terminal
// sends (characters, control codes, ESC before a character for Alt, the
// key codes of the terminal description) and are decoded by the terminal
// front end's own decoder (kivinput/tui/TerminalKeys.h) into the keys the form gets,
// so a chord no terminal can send arrives as the terminal would send it
// (Ctrl+Shift+Z as Ctrl+Z), or not at all (Ctrl+Left, F3), and the keys that
// are the terminal program's commands (F1, F2, F10, Ctrl+Q) reach no field.
// `focus` is a click's focus move; `tab` the Tab key. A message box is the
// terminal form's dialog, answered with the script's answer; a form shown
// modally (the about box) writes its line and is closed at once. `save` and
// `load` go through the terminal form's own saving and loading.

#include <cstdio>
#include <memory>
#include <vector>

#include <kivinput/tui/TerminalKeys.h>
#include "apps/host/HostFront.h"
#include "apps/host/ScriptedForm.h"

namespace kiv::host {

class TuiFront final : public HostFront {
 public:
  TuiFront(Transcript& out, const Platform& platform);
  ~TuiFront() override;

  std::string_view Name() const override { return "tui"; }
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
  class Field;
  class Screen;
  struct Form;

  Form& Current() { return *form_; }
  // Delivers what a terminal sends, decoded as one batch: as the terminal's
  // events, or (`toolkit` false) as a host program's calls, the first
  // failure thrown.
  void Deliver(const std::vector<tui::TerminalInput>& input, bool toolkit);
  void Paint();

  Transcript& out_;
  const Platform& platform_;
  std::int32_t answer_ = 1;
  bool designMode_ = false;
  std::unique_ptr<Screen> screen_;
  std::unique_ptr<Form> form_;
  std::vector<PlatformError> failures_;
};

}  // namespace kiv::host
