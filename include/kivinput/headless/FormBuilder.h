#pragma once
// Turning a form document into a front end's controls, and its controls back
// into a document: the one loop every front end builds its forms with.
//
// BuildControls walks the document's records in their order (the tab order)
// and asks the front end's factory for each control: a field is made at its
// place, reads its stored settings (LoadFieldSettings), and only then gets
// its size; a button is made; a label gets a font of its own. A record of a
// class the form does not hold fails the build with a FormFileError naming
// the file, the control and the field "class"; a field refusing a stored
// value fails it naming the property. On a failure the factory has made the
// controls before it: the caller drops what it built and keeps its old form.
//
// What a front end needs to write the form back is in the FormFrame the
// build gives: the caption, locale and record, and each label with the
// number of controls before it. CaptureDocument puts the labels back
// between the controls where they stood:
//
//   class Factory final : public persistence::IFormFactory { ... };
//   Factory factory(form);
//   form.frame = persistence::BuildControls(doc, factory, file.string());
//   ...
//   auto doc = persistence::CaptureDocument(form.frame, form.count, [&](std::size_t i) {
//     persistence::ControlRecord r{className, name, tag, left, top, width, height, {}};
//     if (field) persistence::SaveFieldSettings(*field, r, label);
//     return r;
//   });

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <kivinput/persistence/FormFile.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv {
class KivInput;
}

namespace kiv::persistence {

// What a front end makes of a document's records, asked in the document's
// order. A record carries the name, tag and place (twips) of its control.
class KIVINPUT_HEADLESS_EXPORT IFormFactory {
 public:
  virtual ~IFormFactory() = default;
  // A field named record.name with record.tag at record.left and record.top,
  // without its creation defaults and wired as the front end wires its
  // fields; its settings are read into the control given back.
  virtual KivInput& MakeField(const ControlRecord& record) = 0;
  // The field just made has read its settings: it takes record.width and
  // record.height now.
  virtual void SizeField(const ControlRecord& record) = 0;
  virtual void MakeButton(const ControlRecord& record) = 0;
  // A label with record.caption at record's place; `font` is a copy of the
  // record's own to keep (nullptr when the record has none).
  virtual void MakeLabel(const ControlRecord& record, const FontRef& font) = 0;
};

// A label of a built form as it stood.
struct KIVINPUT_HEADLESS_EXPORT FormLabel {
  ControlRecord record;    ///< class "Label", its name, caption, place and font
  std::size_t before = 0;  ///< the number of controls before it
};

// What a built form keeps of its document to be written back.
struct KIVINPUT_HEADLESS_EXPORT FormFrame {
  Text caption;
  Text locale;
  std::optional<FormRecordSpec> record;
  std::vector<FormLabel> labels;  ///< `before` never decreases along the list
};

// Builds the document's controls through `factory`; failures are
// FormFileErrors naming `fileLabel`.
KIVINPUT_HEADLESS_EXPORT FormFrame BuildControls(const FormDocument& doc, IFormFactory& factory,
                                                 const std::string& fileLabel);

// The record of a label, for a frame of a form built in code.
KIVINPUT_HEADLESS_EXPORT ControlRecord LabelRecord(Text name, Text caption, FontRef font, double left, double top,
                                                   double width, double height);

// The document of `frame` with `controls` controls in tab order: control(i)
// gives the record of the i-th (its settings saved into it), and the frame's
// labels stand between them where they stood.
KIVINPUT_HEADLESS_EXPORT FormDocument CaptureDocument(const FormFrame& frame, std::size_t controls,
                                                      const std::function<ControlRecord(std::size_t)>& control);

// A record with the class, name, tag, place, caption and font of `record`,
// without its properties.
KIVINPUT_HEADLESS_EXPORT ControlRecord Outline(const ControlRecord& record);

}  // namespace kiv::persistence
