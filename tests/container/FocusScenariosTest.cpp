// The focus rules through the headless form: the scenarios the coordinator
// runs alone (tests/focus), unchanged, with the form's edit slots as the
// controls A, B and C and their boxes' events as what the controls saw.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <kivinput/platform/container/FormRuntime.h>
#include "focus/FocusScenarios.h"

namespace kiv::testing_focus {
namespace {

class HeadlessWorld;

// Handles one slot's box events as a field does: Enter sends "{TAB}".
class Control final : public IEditBoxEvents {
 public:
  Control(HeadlessWorld& world, HeadlessEditSlot& slot, char name);
  ~Control() override { slot_.Box().SetEventSink(nullptr); }
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  HeadlessEditSlot& Slot() { return slot_; }

  void OnChange() override {}
  void OnKeyDown(std::int16_t& keyCode, std::int16_t& shift) override;
  void OnKeyPress(std::int16_t& keyAscii) override;
  void OnKeyUp(std::int16_t& keyCode, std::int16_t& shift) override;
  void OnGotFocus() override;
  void OnLostFocus() override;

 private:
  HeadlessWorld& world_;
  HeadlessEditSlot& slot_;
  ControlSite site_;
  char name_;
};

class HeadlessWorld final : public FocusWorld {
 public:
  HeadlessWorld() {
    for (const char c : {'A', 'B', 'C'}) {
      controls_[Index(c)] = std::make_unique<Control>(*this, form.AddEdit(Text(1, static_cast<char16_t>(c))), c);
    }
  }

  void SetFocus(char c) override { Slot(c).Box().SetFocus(); }
  void ToolkitMoved(char c) override { form.ToolkitMovedFocus(Slot(c)); }
  void Deactivate() override { form.Deactivate(); }
  void Activate() override { form.Activate(); }
  void PressEnter() override { form.PressKey(vk::Return, 0, u'\r'); }
  void SendTab(char c) override { Slot(c).Site().keystrokes->SendKeys(u"{TAB}", false); }
  void Idle() override { form.Idle(); }
  void Disable(char c) override { Slot(c).Box().PutEnabled(false); }
  std::string ActiveName() override {
    return form.Active() == nullptr ? "none" : ToUtf8(form.Active()->StoredName());
  }
  std::vector<std::string> TakeFailures() override {
    std::vector<std::string> out;
    for (const PlatformError& e : form.Failures()) out.push_back(Describe("failure", e));
    form.ClearFailures();
    return out;
  }

  FormRuntime form;

 private:
  HeadlessEditSlot& Slot(char c) { return controls_[Index(c)]->Slot(); }
  std::array<std::unique_ptr<Control>, 3> controls_;
};

Control::Control(HeadlessWorld& world, HeadlessEditSlot& slot, char name)
    : world_(world), slot_(slot), site_(slot.Site()), name_(name) {
  slot_.Box().SetEventSink(this);
}

void Control::OnKeyDown(std::int16_t&, std::int16_t&) { world_.KeyDown(name_); }
void Control::OnKeyPress(std::int16_t& keyAscii) {
  if (keyAscii != 13) return;
  keyAscii = 0;
  site_.keystrokes->SendKeys(u"{TAB}", false);
}
void Control::OnKeyUp(std::int16_t&, std::int16_t&) { world_.KeyUp(name_); }
void Control::OnGotFocus() { world_.GotFocus(name_); }
void Control::OnLostFocus() { world_.LostFocus(name_); }

class FormRuntimeScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(FormRuntimeScenario, LogIsAsExpected) {
  HeadlessWorld world;
  ExpectScenario(world, GetParam());
}

INSTANTIATE_TEST_SUITE_P(FocusRules, FormRuntimeScenario, ::testing::ValuesIn(FocusScenarios()), ScenarioName);

}  // namespace
}  // namespace kiv::testing_focus
