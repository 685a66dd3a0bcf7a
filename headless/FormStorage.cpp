#include <kivinput/headless/FormStorage.h>

#include <kivinput/headless/FormBuilder.h>

#include <kivinput/persistence/ControlPersistence.h>
#include <kivinput/persistence/FileAccess.h>
#include <kivinput/persistence/FormFileError.h>
#include <kivinput/persistence/StoredProperties.h>

namespace kiv::persistence {

namespace {

// Reads a stored bag and remembers the last name asked for: when the control
// fails, that is the property whose step failed.
class TracingReader final : public IPropertyBag {
 public:
  explicit TracingReader(const MemoryPropertyBag& stored) : stored_(stored) {}
  Variant ReadProperty(TextView name, const Variant& defaultValue) override {
    last_ = name;
    const Variant* v = stored_.Find(name);
    if (v == nullptr) return defaultValue;
    // Each field gets a font of its own, never one it would share with
    // another field built from the same document.
    if (v->IsObject()) {
      if (auto font = std::dynamic_pointer_cast<Font>(v->AsObject())) return Variant::Object(font->Clone());
    }
    return *v;
  }
  void WriteProperty(TextView, const Variant&, const Variant&) override {
    Raise(ErrorCode::PermissionDenied, "a bag being loaded cannot be written");
  }
  TextView Last() const { return last_; }

 private:
  const MemoryPropertyBag& stored_;
  Text last_;
};

// Writes into a bag and remembers the last name written: when the control
// fails, the property after it is the one whose value could not be had.
class TracingWriter final : public IPropertyBag {
 public:
  explicit TracingWriter(MemoryPropertyBag& target) : target_(target) {}
  Variant ReadProperty(TextView, const Variant&) override {
    Raise(ErrorCode::PermissionDenied, "a bag being saved cannot be read");
  }
  void WriteProperty(TextView name, const Variant& value, const Variant& defaultValue) override {
    pending_ = name;
    target_.WriteProperty(name, value, defaultValue);
    last_ = name;
  }
  // The property being written when a failure came.
  std::string Failing() const {
    if (!pending_.empty() && pending_ != last_) return ToUtf8(pending_);  // the bag itself failed
    const auto table = StoredProperties();
    if (last_.empty()) return ToUtf8(table.front().name);
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
      if (table[i].name == last_) return ToUtf8(table[i + 1].name);
    }
    return ToUtf8(last_);
  }

 private:
  MemoryPropertyBag& target_;
  Text pending_;
  Text last_;
};

std::string Cause(const PlatformError& e) {
  return std::string(e.what()) + " (error " + std::to_string(e.number()) + ")";
}

}  // namespace

FormDocument CaptureForm(const PlacedForm& form, const std::string& fileLabel) {
  FormFrame frame{form.Caption(), form.Locale(), form.Record(), {}};
  frame.labels.reserve(form.Labels().size());
  for (const PlacedLabel& l : form.Labels()) {
    frame.labels.push_back({LabelRecord(l.name, l.caption, l.font, l.left, l.top, l.width, l.height), l.before});
  }
  return CaptureDocument(frame, form.Controls().size(), [&](std::size_t i) {
    const PlacedControl& c = form.Controls()[i];
    ControlRecord record;
    record.className = c.className;
    record.name = c.control->StoredName();
    record.tag = c.control->StoredTag();
    record.left = c.left;
    record.top = c.top;
    record.width = c.slot != nullptr ? static_cast<double>(c.slot->InnerWidth()) : c.width;
    record.height = c.slot != nullptr ? static_cast<double>(c.slot->InnerHeight()) : c.height;
    if (c.field) SaveFieldSettings(*c.field, record, fileLabel);
    return record;
  });
}

void SaveFieldSettings(KivInput& field, ControlRecord& record, const std::string& fileLabel) {
  TracingWriter bag(record.properties);
  try {
    UserControl_WriteProperties(field, bag);
  } catch (const PlatformError& e) {
    throw FormFileError(e.code(), {fileLabel, ToUtf8(record.name), bag.Failing(), ""},
                        "the control could not give its value: " + Cause(e));
  }
}

void LoadFieldSettings(KivInput& field, const ControlRecord& record, const std::string& fileLabel) {
  TracingReader bag(record.properties);
  try {
    UserControl_ReadProperties(field, bag);
  } catch (const PlatformError& e) {
    throw FormFileError(ErrorCode::InvalidFileFormat, {fileLabel, ToUtf8(record.name), ToUtf8(bag.Last()), ""},
                        "the control refused the stored value: " + Cause(e));
  }
}

FormDocument ReadFormFile(const std::filesystem::path& file, const FormLimits& limits) {
  const std::string label = file.string();
  return ReadFormDocument(ReadWholeFile(file, limits.maxFileBytes), label, limits);
}

void WriteFormFile(const FormDocument& doc, const std::filesystem::path& file) {
  ReplaceFile(file, WriteFormDocument(doc, file.string()));
}

void SaveForm(const PlacedForm& form, const std::filesystem::path& file) {
  WriteFormFile(CaptureForm(form, file.string()), file);
}

namespace {

// The hosted form's controls for a document.
class HostedFactory final : public IFormFactory {
 public:
  HostedFactory(PlacedForm& form, const LoadOptions& options) : form_(form), options_(options) {}

  KivInput& MakeField(const ControlRecord& record) override {
    field_ = &form_.PlaceKivInput(record.name, record.tag, record.left, record.top);
    if (options_.beforeRead) options_.beforeRead(*field_);
    return *field_->field;
  }
  void SizeField(const ControlRecord& record) override { form_.SetSize(*field_, record.width, record.height); }
  void MakeButton(const ControlRecord& record) override {
    form_.AddButton(record.name, record.tag, record.left, record.top, record.width, record.height);
  }
  void MakeLabel(const ControlRecord& record, const FontRef& font) override {
    form_.AddLabel(record.name, record.caption, font, record.left, record.top, record.width, record.height);
  }

 private:
  PlacedForm& form_;
  const LoadOptions& options_;
  PlacedControl* field_ = nullptr;
};

}  // namespace

std::unique_ptr<PlacedForm> BuildForm(const FormDocument& doc, const Platform& platform, const LoadOptions& options,
                                      const std::string& fileLabel) {
  auto hosted = std::make_unique<PlacedForm>(platform, doc.caption);
  hosted->SetLocale(doc.locale);
  hosted->SetRecord(doc.record);
  HostedFactory factory(*hosted, options);
  BuildControls(doc, factory, fileLabel);
  return hosted;
}

std::unique_ptr<PlacedForm> LoadForm(const std::filesystem::path& file, const Platform& platform,
                                     const LoadOptions& options) {
  return BuildForm(ReadFormFile(file, options.limits), platform, options, file.string());
}

}  // namespace kiv::persistence
