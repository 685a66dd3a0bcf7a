#pragma once
// A form as a host keeps it and as a form file holds it: a headless form, the
// KivInput fields on it and the place of every control. The form owns its
// controls; the fields are destroyed before the form that holds their boxes.
//
// Hosting (the scripted host keeps one std::unique_ptr<PlacedForm>):
//   auto hosted = std::make_unique<PlacedForm>(platform, u"Pedido");
//   PlacedControl& c = hosted->AddKivInput(u"txtFecha", u"", 120, 120);
//   c.slot->onChange = ...;                // the host's handlers, if any
//   c.field->PutTypeInput(ccDate);
//   SaveForm(*hosted, "pedido.json");      // FormStorage.h
//   hosted = LoadForm("pedido.json", platform, options);  // the old form goes
//
// Only "KivInput" fields and "CommandButton" buttons are hosted as controls.
// A "Label" is no control of the headless form: it never takes the focus and
// has no place in the form's tab order. The form keeps its labels beside the
// controls, each with the number of controls before it, so that a loaded file
// is saved again with every label where it stood. It keeps the form's locale
// and record too, as the file names them, so that a save writes them back.

#include <deque>
#include <memory>
#include <optional>

#include <kivinput/control/KivInput.h>
#include <kivinput/persistence/FormFile.h>
#include <kivinput/platform/container/FormRuntime.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Platform.h>

namespace kiv::persistence {

struct KIVINPUT_HEADLESS_EXPORT PlacedControl {
  Text className;                   // "KivInput" or "CommandButton"
  HeadlessControl* control;         // on the form, in tab order
  HeadlessEditSlot* slot;           // a KivInput's place; nullptr for a button
  std::unique_ptr<KivInput> field;  // the KivInput; nullptr for a button
  double left = 0, top = 0;         // twips
  double width = 0, height = 0;     // twips; a KivInput's is its slot's inner size
};

struct KIVINPUT_HEADLESS_EXPORT PlacedLabel {
  Text name;
  Text caption;
  FontRef font;
  double left = 0, top = 0, width = 0, height = 0;  // twips
  std::size_t before = 0;                           // the number of controls before it
};

class KIVINPUT_HEADLESS_EXPORT PlacedForm {
 public:
  // `platform` must outlive the form.
  explicit PlacedForm(const Platform& platform, Text caption = u"Form1");
  ~PlacedForm();
  PlacedForm(const PlacedForm&) = delete;
  PlacedForm& operator=(const PlacedForm&) = delete;

  FormRuntime& Form() { return *form_; }
  const FormRuntime& Form() const { return *form_; }
  const Platform& PlatformServices() const { return platform_; }
  const Text& Caption() const { return caption_; }
  void SetCaption(Text caption) { caption_ = std::move(caption); }
  // The locale the form names ("es-ES"); empty: none.
  const Text& Locale() const { return locale_; }
  void SetLocale(Text locale) { locale_ = std::move(locale); }
  // Where the form's entries are stored; absent: nowhere.
  const std::optional<FormRecordSpec>& Record() const { return record_; }
  void SetRecord(std::optional<FormRecordSpec> record) { record_ = std::move(record); }

  // A field placed on the form, 1290 x 300 twips: its slot's resize reaches
  // the control, and nothing else is run (the caller runs either
  // UserControl_InitProperties or UserControl_ReadProperties).
  PlacedControl& PlaceKivInput(Text name, Text tag, double left, double top);
  // A new field: placed as above, with its creation defaults run.
  PlacedControl& AddKivInput(Text name, Text tag = u"", double left = 0, double top = 0);
  PlacedControl& AddButton(Text name, Text tag = u"", double left = 0, double top = 0, double width = 1215,
                           double height = 375);
  // A label after the controls placed so far; without a font it gets the
  // default font.
  PlacedLabel& AddLabel(Text name, Text caption, FontRef font, double left, double top, double width, double height);
  // Sets a control's size; a KivInput's control is resized and fills it.
  void SetSize(PlacedControl& c, double width, double height);

  // In tab order; references stay valid as long as the form.
  std::deque<PlacedControl>& Controls() { return controls_; }
  const std::deque<PlacedControl>& Controls() const { return controls_; }
  // The first control of that name in tab order; nullptr when there is none.
  PlacedControl* Find(TextView name);

  // In the order they were added; `before` never decreases along the list.
  const std::deque<PlacedLabel>& Labels() const { return labels_; }

 private:
  const Platform& platform_;
  Text caption_;
  Text locale_;
  std::optional<FormRecordSpec> record_;
  std::unique_ptr<FormRuntime> form_;
  std::deque<PlacedControl> controls_;  // declared after form_: destroyed first
  std::deque<PlacedLabel> labels_;
};

}  // namespace kiv::persistence
