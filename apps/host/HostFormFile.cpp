#include "apps/host/HostFormFile.h"

#include "persistence/FormFileError.h"
#include "headless/FormStorage.h"

namespace kiv::host {

void SaveHostForm(HostForm& form, const std::filesystem::path& file) {
  const std::string label = file.string();
  persistence::FormDocument doc;
  doc.caption = form.Caption();
  doc.locale = form.Locale();
  doc.record = form.Record();
  // The labels go back between the controls where they stood.
  auto next = form.Labels().begin();
  auto labelsUpTo = [&](std::size_t controls) {
    for (; next != form.Labels().end() && next->before <= controls; ++next) {
      persistence::ControlRecord record{Text(persistence::kLabelClass), next->name, u"", next->place.left,
                                        next->place.top, next->place.width, next->place.height, {}};
      record.caption = next->caption;
      record.font = next->font;
      doc.controls.push_back(std::move(record));
    }
  };
  for (std::size_t i = 0; i < form.Form().ControlCount(); ++i) {
    labelsUpTo(i);
    const HeadlessControl& c = form.Form().ControlAt(i);
    const HostForm::Placement p = form.PlacementAt(i);
    HostForm::Field* field = form.FieldAt(i);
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
    doc.controls.push_back(std::move(record));
  }
  labelsUpTo(form.Form().ControlCount());
  persistence::WriteFormFile(doc, file);
}

std::unique_ptr<HostForm> LoadHostForm(const persistence::FormDocument& doc, const std::string& label,
                                       Transcript& out, const Platform& platform, HostForm& previous) {
  auto form = std::make_unique<HostForm>(out, platform);
  form->SetCaption(doc.caption);
  form->SetLocale(doc.locale);
  form->SetRecord(doc.record);
  form->SetAnswer(previous.Answer());
  for (const persistence::ControlRecord& record : doc.controls) {
    if (record.className == persistence::kCommandButtonClass) {
      const HostForm::Placement place{record.left, record.top, record.width, record.height};
      form->AddButton(record.name, record.tag, &place);
      continue;
    }
    if (record.IsLabel()) {
      const HostForm::Placement place{record.left, record.top, record.width, record.height};
      form->AddLabel({record.name, record.caption, record.font ? record.font->Clone() : nullptr, place});
      continue;
    }
    if (!record.IsKivInput()) {
      throw persistence::FormFileError(ErrorCode::InvalidFileFormat, {label, ToUtf8(record.name), "", "class"},
                                       "there is no control class \"" + ToUtf8(record.className) +
                                           "\" (the form holds KivInput, CommandButton and Label controls)");
    }
    HostForm::Field& field = form->AddKivInput(record.name, record.tag, false);
    form->SetPosition(form->Form().ControlCount() - 1, record.left, record.top);
    previous.CopyHandlersTo(field);
    persistence::LoadFieldSettings(field.control, record, label);
    form->SetSize(field, record.width, record.height);
  }
  return form;
}

}  // namespace kiv::host
