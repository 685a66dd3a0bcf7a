#pragma once
// A form for the coordinator alone: controls A, B and C in tab order as fake
// participants, the coordinator's front end and failure report, and a log of
// the toolkit focus moves the coordinator asked for. Enter into a control
// sends "{TAB}", as a field does.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <kivinput/platform/focus/FocusCoordinator.h>
#include <kivinput/platform/focus/TabOrder.h>
#include <kivinput/platform/interfaces/EditBox.h>
#include "focus/FocusScenarios.h"

namespace kiv::testing_focus {

class FakeForm;

class FakeControl final : public IFocusParticipant {
 public:
  FakeControl(FakeForm& form, char name) : form_(form), name_(name) {}

  Text FocusName() const override { return Text(1, static_cast<char16_t>(name_)); }
  bool CanFocus() override { return enabled; }
  void FocusArrived() override;
  void FocusLeft() override;
  void KeyArrived(const KeyStroke& key) override;

  bool enabled = true;

 private:
  FakeForm& form_;
  char name_;
};

class FakeForm final : public FocusWorld, private IFocusFrontEnd, private IFailureReport {
 public:
  FakeForm() {
    for (const char c : {'A', 'B', 'C'}) controls.push_back(std::make_unique<FakeControl>(*this, c));
  }

  FakeControl& operator[](char c) { return *controls[Index(c)]; }

  // FocusWorld
  void SetFocus(char c) override { focus.SetFocus((*this)[c]); }
  void ToolkitMoved(char c) override { focus.ToolkitMovedFocus(&(*this)[c]); }
  void Deactivate() override { focus.Deactivate(); }
  void Activate() override { focus.Activate(); }
  void PressEnter() override { focus.PressKey({vk::Return, 0, u'\r'}); }
  void SendTab(char /*c*/) override {
    const KeyStroke tab{vk::Tab, 0, 0};
    focus.SendKeys({&tab, 1}, false);
  }
  void Idle() override { focus.ToolkitIdle(); }
  void Disable(char c) override { (*this)[c].enabled = false; }
  std::string ActiveName() override {
    return focus.Active() == nullptr ? "none" : ToUtf8(focus.Active()->FocusName());
  }
  std::vector<std::string> TakeFailures() override {
    std::vector<std::string> out;
    out.swap(failures);
    return out;
  }

  std::vector<std::unique_ptr<FakeControl>> controls;
  std::vector<std::string> failures;
  std::vector<std::string> toolkitMoves;  // "A": the coordinator moved the toolkit's focus to A
  // Each focus event as the coordinator announced it: "Got A, active A".
  std::vector<std::string> delivered;
  // Runs when the coordinator moves the toolkit's focus (a toolkit that tells
  // at once).
  std::function<void(IFocusParticipant&)> onMoveToolkitFocus;
  // What the toolkit says of its window's keyboard, whatever the coordinator
  // has heard.
  bool toolkitHasKeyboard = true;
  FocusCoordinator focus{*this, *this, u"Form1"};

 private:
  IFocusParticipant* NextInTabOrder(const IFocusParticipant* from, bool backwards) override {
    return NextFocusable(controls, from, backwards);
  }
  void MoveToolkitFocus(IFocusParticipant& to) override {
    toolkitMoves.push_back(ToUtf8(to.FocusName()));
    if (onMoveToolkitFocus) onMoveToolkitFocus(to);
  }
  bool ToolkitHasKeyboard() const override { return toolkitHasKeyboard; }
  void FocusDelivering(const FocusEvent& e) override {
    delivered.push_back((e.kind == FocusEvent::Got ? "Got " : "Lost ") + ToUtf8(e.control) + ", active " +
                        (e.activeControl.empty() ? "none" : ToUtf8(e.activeControl)));
  }
  void Report(const PlatformError& e) override { failures.push_back(Describe("failure", e)); }
};

inline void FakeControl::FocusArrived() { form_.GotFocus(name_); }
inline void FakeControl::FocusLeft() { form_.LostFocus(name_); }
inline void FakeControl::KeyArrived(const KeyStroke& key) {
  form_.KeyDown(name_);
  if (key.ch == u'\r') form_.SendTab(name_);
  form_.KeyUp(name_);
}

}  // namespace kiv::testing_focus
