#include "persistence/JsonPlace.h"

#include <kivinput/persistence/ControlName.h>
#include <kivinput/persistence/StoredProperties.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv::persistence {

void JsonPlace::ValueBegins() {
  if (frames_.empty()) return;
  Frame& top = frames_.back();
  if (!top.object) ++top.elements;
}

void JsonPlace::StartContainer(bool object) {
  std::string under;
  if (!frames_.empty() && frames_.back().object) under = frames_.back().key;
  ValueBegins();
  Frame f;
  f.object = object;
  f.under = std::move(under);
  frames_.push_back(std::move(f));
  if (frames_.size() == 3 && InControl()) {
    control_ = frames_[1].elements;
    controlName_.clear();
  }
  if (frames_.size() == 5 && InProperty()) propertyName_.clear();
}

void JsonPlace::EndContainer() {
  if (frames_.empty()) return;
  frames_.pop_back();
  if (!frames_.empty()) frames_.back().keyPending = false;
}

void JsonPlace::Key(std::string_view name) {
  if (frames_.empty()) return;
  frames_.back().key = std::string(name);
  frames_.back().keyPending = true;
}

void JsonPlace::Value(const std::string* text) {
  if (frames_.empty()) return;
  Frame& top = frames_.back();
  ValueBegins();
  if (top.object && top.key == "name" && text != nullptr) {
    if (frames_.size() == 3 && InControl()) controlName_ = *text;
    if (frames_.size() == 5 && InProperty()) propertyName_ = *text;
  }
  top.keyPending = false;
}

std::string JsonPlace::Control() const {
  if (!InControl()) return "";
  if (!controlName_.empty() && IsValidUtf8(controlName_) && IsControlName(FromUtf8(controlName_))) return controlName_;
  // Appended, not concatenated: g++ 12 at -O3 warns falsely on "#" + text.
  std::string place(1, '#');
  place += std::to_string(control_);
  return place;
}

std::string JsonPlace::Property() const {
  if (!InProperty() || propertyName_.empty() || !IsValidUtf8(propertyName_)) return "";
  return FindStoredProperty(FromUtf8(propertyName_)) != nullptr ? propertyName_ : "";
}

std::string JsonPlace::Field() const {
  // The field of the property, else of the control, else of the form.
  std::size_t depth = 0;
  if (InProperty() && !Property().empty()) {
    depth = 4;
  } else if (InControl()) {
    depth = 2;
  }
  if (frames_.size() <= depth) return "";
  // A field whose value the parser is in.
  return frames_[depth].keyPending ? frames_[depth].key : "";
}

}  // namespace kiv::persistence
