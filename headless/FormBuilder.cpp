#include <kivinput/headless/FormBuilder.h>

#include <kivinput/headless/FormStorage.h>
#include <kivinput/persistence/FormFileError.h>

namespace kiv::persistence {

FormFrame BuildControls(const FormDocument& doc, IFormFactory& factory, const std::string& fileLabel) {
  FormFrame frame{doc.caption, doc.locale, doc.record, {}};
  std::size_t controls = 0;
  for (const ControlRecord& record : doc.controls) {
    if (record.className == kCommandButtonClass) {
      factory.MakeButton(record);
      ++controls;
    } else if (record.IsLabel()) {
      // A font of its own, not the document's.
      FontRef font = record.font ? record.font->Clone() : nullptr;
      frame.labels.push_back({LabelRecord(record.name, record.caption, font, record.left, record.top, record.width,
                                          record.height),
                              controls});
      factory.MakeLabel(record, font);
    } else if (record.IsKivInput()) {
      KivInput& field = factory.MakeField(record);
      LoadFieldSettings(field, record, fileLabel);
      factory.SizeField(record);
      ++controls;
    } else {
      throw FormFileError(ErrorCode::InvalidFileFormat, {fileLabel, ToUtf8(record.name), "", "class"},
                          "there is no control class \"" + ToUtf8(record.className) +
                              "\" (the form holds KivInput, CommandButton and Label controls)");
    }
  }
  return frame;
}

ControlRecord LabelRecord(Text name, Text caption, FontRef font, double left, double top, double width,
                          double height) {
  ControlRecord record;
  record.className = Text(kLabelClass);
  record.name = std::move(name);
  record.caption = std::move(caption);
  record.font = std::move(font);
  record.left = left;
  record.top = top;
  record.width = width;
  record.height = height;
  return record;
}

FormDocument CaptureDocument(const FormFrame& frame, std::size_t controls,
                             const std::function<ControlRecord(std::size_t)>& control) {
  FormDocument doc;
  doc.caption = frame.caption;
  doc.locale = frame.locale;
  doc.record = frame.record;
  doc.controls.reserve(controls + frame.labels.size());
  auto label = frame.labels.begin();
  auto labelsUpTo = [&](std::size_t placed) {
    for (; label != frame.labels.end() && label->before <= placed; ++label) doc.controls.push_back(label->record);
  };
  for (std::size_t i = 0; i < controls; ++i) {
    labelsUpTo(i);
    doc.controls.push_back(control(i));
  }
  labelsUpTo(controls);
  return doc;
}

ControlRecord Outline(const ControlRecord& r) {
  ControlRecord o;
  o.className = r.className;
  o.name = r.name;
  o.tag = r.tag;
  o.left = r.left;
  o.top = r.top;
  o.width = r.width;
  o.height = r.height;
  o.caption = r.caption;
  o.font = r.font;
  return o;
}

}  // namespace kiv::persistence
