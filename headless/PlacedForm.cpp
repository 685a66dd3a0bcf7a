#include <kivinput/headless/PlacedForm.h>

#include <kivinput/persistence/FormFile.h>

namespace kiv::persistence {

PlacedForm::PlacedForm(const Platform& platform, Text caption)
    : platform_(platform), caption_(std::move(caption)), form_(std::make_unique<FormRuntime>()) {}

PlacedForm::~PlacedForm() { controls_.clear(); }

PlacedControl& PlacedForm::PlaceKivInput(Text name, Text tag, double left, double top) {
  HeadlessEditSlot& slot = form_->AddEdit(std::move(name), std::move(tag));
  auto field = std::make_unique<KivInput>(slot.Box(), slot.Site(), platform_);
  KivInput* f = field.get();
  slot.onResize = [f] { f->UserControl_Resize(); };
  controls_.push_back({Text(kKivInputClass), &slot, &slot, std::move(field), left, top, slot.InnerWidth(),
                       slot.InnerHeight()});
  return controls_.back();
}

PlacedControl& PlacedForm::AddKivInput(Text name, Text tag, double left, double top) {
  PlacedControl& c = PlaceKivInput(std::move(name), std::move(tag), left, top);
  c.field->UserControl_InitProperties();
  c.field->UserControl_Resize();
  return c;
}

PlacedControl& PlacedForm::AddButton(Text name, Text tag, double left, double top, double width, double height) {
  HeadlessButton& button = form_->AddButton(std::move(name), std::move(tag));
  controls_.push_back({Text(kCommandButtonClass), &button, nullptr, nullptr, left, top, width, height});
  return controls_.back();
}

PlacedLabel& PlacedForm::AddLabel(Text name, Text caption, FontRef font, double left, double top, double width,
                                  double height) {
  if (font == nullptr) font = MakeDefaultFont();
  labels_.push_back({std::move(name), std::move(caption), std::move(font), left, top, width, height, controls_.size()});
  return labels_.back();
}

void PlacedForm::SetSize(PlacedControl& c, double width, double height) {
  c.width = width;
  c.height = height;
  if (c.slot != nullptr) c.slot->SetInnerSize(static_cast<float>(width), static_cast<float>(height));
}

PlacedControl* PlacedForm::Find(TextView name) {
  for (PlacedControl& c : controls_) {
    if (c.control->StoredName() == name) return &c;
  }
  return nullptr;
}

}  // namespace kiv::persistence
