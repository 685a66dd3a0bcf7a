#include "apps/host/ScriptedFormFile.h"

#include <kivinput/headless/FormBuilder.h>
#include <kivinput/headless/FormStorage.h>

namespace kiv::host {

namespace {

// The host form's controls for a document; a field takes the handlers of the
// field of its name on the previous form before it reads its settings.
class HostFactory final : public persistence::IFormFactory {
 public:
  HostFactory(ScriptedForm& form, ScriptedForm& previous) : form_(form), previous_(previous) {}

  KivInput& MakeField(const persistence::ControlRecord& record) override {
    field_ = &form_.AddKivInput(record.name, record.tag, false);
    form_.SetPosition(form_.Form().ControlCount() - 1, record.left, record.top);
    previous_.CopyHandlersTo(*field_);
    return field_->control;
  }
  void SizeField(const persistence::ControlRecord& record) override {
    form_.SetSize(*field_, record.width, record.height);
  }
  void MakeButton(const persistence::ControlRecord& record) override {
    const ScriptedForm::Placement place = Place(record);
    form_.AddButton(record.name, record.tag, &place);
  }
  void MakeLabel(const persistence::ControlRecord& record, const FontRef& font) override {
    form_.AddLabel({record.name, record.caption, font, Place(record)});
  }

 private:
  static ScriptedForm::Placement Place(const persistence::ControlRecord& r) { return {r.left, r.top, r.width, r.height}; }

  ScriptedForm& form_;
  ScriptedForm& previous_;
  ScriptedForm::Field* field_ = nullptr;
};

}  // namespace

void WriteForm(persistence::FormDocument& doc, const std::filesystem::path& file, const DocumentRule& rule) {
  if (rule) rule(doc);
  persistence::WriteFormFile(doc, file);
}

void SaveScriptedForm(ScriptedForm& form, const std::filesystem::path& file, const DocumentRule& rule) {
  const std::string label = file.string();
  persistence::FormFrame frame{form.Caption(), form.Locale(), form.Record(), {}};
  frame.labels.reserve(form.Labels().size());
  for (const ScriptedForm::Label& l : form.Labels()) {
    frame.labels.push_back({persistence::LabelRecord(l.name, l.caption, l.font, l.place.left, l.place.top,
                                                     l.place.width, l.place.height),
                            l.before});
  }
  persistence::FormDocument doc =
      persistence::CaptureDocument(frame, form.Form().ControlCount(), [&](std::size_t i) {
        const HeadlessControl& c = form.Form().ControlAt(i);
        const ScriptedForm::Placement p = form.PlacementAt(i);
        ScriptedForm::Field* field = form.FieldAt(i);
        persistence::ControlRecord record{
            Text(field != nullptr ? persistence::kKivInputClass : persistence::kCommandButtonClass),
            c.StoredName(),
            c.StoredTag(),
            p.left,
            p.top,
            p.width,
            p.height,
            {}};
        if (field != nullptr) persistence::SaveFieldSettings(field->control, record, label);
        return record;
      });
  WriteForm(doc, file, rule);
}

std::unique_ptr<ScriptedForm> LoadScriptedForm(const persistence::FormDocument& doc, const std::string& label,
                                       Transcript& out, const Platform& platform, ScriptedForm& previous) {
  auto form = std::make_unique<ScriptedForm>(out, platform);
  form->SetCaption(doc.caption);
  form->SetLocale(doc.locale);
  form->SetRecord(doc.record);
  form->SetAnswer(previous.Answer());
  HostFactory factory(*form, previous);
  persistence::BuildControls(doc, factory, label);
  return form;
}

}  // namespace kiv::host
