#pragma once
// The scripted host's default front end: the host's ScriptedForm on the headless
// container. It follows the host's current form, so a loaded form replaces
// what it drives.

#include "apps/host/HostFront.h"
#include "apps/host/ScriptedForm.h"

namespace kiv::host {

class ScriptHost;

class HeadlessFront : public HostFront {
 public:
  explicit HeadlessFront(ScriptHost& host) : host_(host) {}

  std::string_view Name() const override { return "headless"; }
  void Save(const std::filesystem::path& file, const DocumentRule& rule) override;
  void Load(const persistence::FormDocument& doc, const std::string& fileLabel) override;
  void AddKivInput(const Text& name, const Text& tag) override { form_().AddKivInput(name, tag); }
  void AddButton(const Text& name, const Text& tag) override { form_().AddButton(name, tag); }
  bool HasControl(std::string_view name) override { return form_().FindControl(name) != nullptr; }
  FrontField* FindField(std::string_view name) override { return form_().FindField(name); }
  std::optional<Text> ButtonTag(std::string_view name) override;
  std::optional<bool> ButtonEnabled(std::string_view name) override;
  bool SetButtonTag(std::string_view name, const Text& tag) override;
  bool SetButtonEnabled(std::string_view name, bool enabled) override;
  void SetCaption(const Text& caption) override { form_().SetCaption(caption); }
  void SetAnswer(std::int32_t answer) override { form_().SetAnswer(answer); }
  void SetDesignMode(bool design) override { form_().SetDesignMode(design); }
  IClipboard& Clipboard() override;
  void Focus(std::string_view name, bool toolkit) override;
  void Tab(bool backwards, bool toolkit) override;
  void PressKey(const KeyChord& key, bool toolkit) override;
  void Type(TextView text, bool toolkit) override;
  void Idle() override { form_().Form().Idle(); }
  bool Press(std::string_view name, bool toolkit) override;
  std::vector<FrontField*> Fields() override;
  std::vector<PlatformError> TakeFailures() override;

 private:
  HeadlessButton* Button(std::string_view name);
  template <class Operation>
  void Deliver(bool toolkit, Operation&& operation) {
    if (toolkit) {
      form_().Form().ToolkitEvent(std::forward<Operation>(operation));
    } else {
      operation();
    }
  }

  ScriptedForm& form_();

  ScriptHost& host_;
};

}  // namespace kiv::host
