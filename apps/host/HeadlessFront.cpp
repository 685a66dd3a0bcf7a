#include "apps/host/HeadlessFront.h"

#include "apps/host/Script.h"
#include "apps/host/ScriptedFormFile.h"

namespace kiv::host {

ScriptedForm& HeadlessFront::form_() { return host_.Form(); }

IClipboard& HeadlessFront::Clipboard() { return host_.Clipboard(); }

void HeadlessFront::Save(const std::filesystem::path& file, const DocumentRule& rule) {
  SaveScriptedForm(host_.Form(), file, rule);
}

void HeadlessFront::Load(const persistence::FormDocument& doc, const std::string& fileLabel) {
  host_.ReplaceForm(LoadScriptedForm(doc, fileLabel, host_.Out(), host_.PlatformServices(), host_.Form()));
}

HeadlessButton* HeadlessFront::Button(std::string_view name) {
  return dynamic_cast<HeadlessButton*>(form_().FindControl(name));
}

std::optional<Text> HeadlessFront::ButtonTag(std::string_view name) {
  if (HeadlessButton* b = Button(name)) return b->StoredTag();
  return std::nullopt;
}

std::optional<bool> HeadlessFront::ButtonEnabled(std::string_view name) {
  if (HeadlessButton* b = Button(name)) return b->enabled;
  return std::nullopt;
}

bool HeadlessFront::SetButtonTag(std::string_view name, const Text& tag) {
  HeadlessButton* b = Button(name);
  if (b != nullptr) b->SetTag(tag);
  return b != nullptr;
}

bool HeadlessFront::SetButtonEnabled(std::string_view name, bool enabled) {
  HeadlessButton* b = Button(name);
  if (b != nullptr) b->enabled = enabled;
  return b != nullptr;
}

void HeadlessFront::Focus(std::string_view name, bool toolkit) {
  HeadlessControl& target = *form_().FindControl(name);
  if (toolkit) {
    form_().Form().ToolkitMovedFocus(target);
  } else {
    form_().Form().Focus(target);
  }
}

void HeadlessFront::Tab(bool backwards, bool toolkit) {
  Deliver(toolkit, [&] { form_().Form().Tab(backwards); });
}

void HeadlessFront::PressKey(const KeyChord& key, bool toolkit) {
  Deliver(toolkit, [&] { form_().Form().PressKey(key.keyCode, key.shift, key.ch); });
}

void HeadlessFront::Type(TextView text, bool toolkit) {
  Deliver(toolkit, [&] { form_().Form().Type(text); });
}

bool HeadlessFront::Press(std::string_view name, bool toolkit) {
  HeadlessButton* button = Button(name);
  if (button == nullptr) return false;
  Focus(name, toolkit);
  if (form_().Form().Active() != button) return false;
  Deliver(toolkit, [&] {
    if (button->onClick) button->onClick();
  });
  return true;
}

std::vector<FrontField*> HeadlessFront::Fields() {
  std::vector<FrontField*> fields;
  ScriptedForm& form = form_();
  for (std::size_t i = 0; i < form.Form().ControlCount(); ++i) {
    if (ScriptedForm::Field* f = form.FieldAt(i)) fields.push_back(f);
  }
  return fields;
}

std::vector<PlatformError> HeadlessFront::TakeFailures() {
  FormRuntime& form = form_().Form();
  std::vector<PlatformError> failures = form.Failures();
  form.ClearFailures();
  return failures;
}

}  // namespace kiv::host
