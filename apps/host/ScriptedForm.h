#pragma once
// The form the scripted host drives: a headless form whose KivInput fields
// are reached only through their dispatch binding, and which writes one
// transcript line for every observable effect as it happens:
//   event NAME.EVENT ARG=VALUE ...   an event raised to the host, with the
//                                    arguments as the handlers received them
//   notify NAME PROP                 a change notification to the container
//   msgbox style=N "PROMPT"          a message box (answered with Answer());
//                                    with caption="CAPTION" after the style
//                                    when the control gives one
//   focus NAME                       a control got the focus
//   show FORM                        a form shown modally (the about box)
//   event NAME.Click                 a button clicked

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <kivinput/binding/KivInputDispatch.h>
#include <kivinput/control/KivInput.h>
#include <kivinput/platform/container/FormRuntime.h>
#include <kivinput/platform/interfaces/Clipboard.h>
#include "apps/host/FieldTranscript.h"
#include "apps/host/HostFront.h"

namespace kiv::host {

// Where transcript lines go. A line is written with its control characters
// as {U+XXXX} (EscapeControls in ValueLiterals.h): no transcript holds one
// raw, whatever the script, the form file or the control put in a text.
class Transcript {
 public:
  explicit Transcript(std::ostream& out) : out_(out) {}
  void Line(std::string_view line);
  std::ostream& Stream() { return out_; }

 private:
  std::ostream& out_;
};

class ScriptedForm {
 public:
  // One KivInput with the services that serve it. Its events reach the host
  // through `events`; `dispatch` is how commands reach its properties.
  struct Field;

  ScriptedForm(Transcript& out, const Platform& platform);
  ~ScriptedForm();
  ScriptedForm(const ScriptedForm&) = delete;
  ScriptedForm& operator=(const ScriptedForm&) = delete;

  // Where a control stands on the form, in twips. A KivInput's size is its
  // slot's inner size.
  struct Placement {
    double left = 0, top = 0, width = 0, height = 0;
  };

  // A new KivInput at the end of the tab order. With `creationDefaults` it
  // runs UserControl_InitProperties and is sized by the container at once,
  // below the controls before it; without, the caller places it, loads its
  // settings (UserControl_ReadProperties) and then sizes it (SetSize).
  Field& AddKivInput(const Text& name, const Text& tag, bool creationDefaults = true);
  // A command button at the end of the tab order, below the controls before
  // it unless `place` says where.
  HeadlessButton& AddButton(const Text& name, const Text& tag, const Placement* place = nullptr);

  // A label of a loaded form file. It is no control of the form: it never
  // takes the focus and no command reaches it; the form keeps it so that a
  // save writes it back where it stood.
  struct Label {
    Text name;
    Text caption;
    FontRef font;
    Placement place;
    std::size_t before = 0;  // the number of controls before it
  };
  // After the controls on the form now.
  void AddLabel(Label label);
  const std::vector<Label>& Labels() const { return labels_; }

  // The place of the control at `tabIndex` (ControlAt of the form).
  Placement PlacementAt(std::size_t tabIndex);
  void SetPosition(std::size_t tabIndex, double left, double top);
  // The container sizes the field; the control makes its box fill it.
  void SetSize(Field& field, double width, double height);
  // The field whose slot is the control at `tabIndex`; nullptr for a button.
  Field* FieldAt(std::size_t tabIndex);

  // Lookups by name, without regard to letter case; nullptr when none.
  Field* FindField(std::string_view name);
  HeadlessControl* FindControl(std::string_view name);

  FormRuntime& Form() { return *form_; }
  const Text& Caption() const { return caption_; }
  void SetCaption(Text caption) { caption_ = std::move(caption); }
  // What a loaded form file names besides its controls, kept for a save.
  const Text& Locale() const { return locale_; }
  void SetLocale(Text locale) { locale_ = std::move(locale); }
  const std::optional<persistence::FormRecordSpec>& Record() const { return record_; }
  void SetRecord(std::optional<persistence::FormRecordSpec> record) { record_ = std::move(record); }

  // Gives `target` (a field of another form) the host handlers of this
  // form's first field of the same name: the host's code stays with the
  // names when a loaded form replaces this one.
  void CopyHandlersTo(Field& target);

  // The clipboard of every field's box, now and added later; nullptr for none.
  void SetClipboard(IClipboard* clipboard);
  IClipboard* Clipboard() const { return clipboard_; }

  // Design time for every field, now and added later: keys are not filtered
  // and entries not checked.
  void SetDesignMode(bool design);
  bool DesignMode() const { return designMode_; }

  // The answer every following message box gets (1, OK, at first).
  std::int32_t Answer() const { return answer_; }
  void SetAnswer(std::int32_t answer) { answer_ = answer; }

  // A host handler: when `eventDispid` reaches `field`, the argument at
  // `argIndex` is assigned `value` (after the event line is written).
  void AddHandler(Field& field, std::int32_t eventDispid, std::size_t argIndex, Variant value);

  Transcript& Out() { return out_; }

 private:
  Transcript& out_;
  const Platform& platform_;
  Text caption_ = u"Form1";
  Text locale_;
  std::optional<persistence::FormRecordSpec> record_;
  std::int32_t answer_ = 1;
  IClipboard* clipboard_ = nullptr;
  bool designMode_ = false;
  // The fields come after the form so that they are released first: each
  // control's box belongs to the form.
  std::unique_ptr<FormRuntime> form_;
  std::vector<std::unique_ptr<Field>> fields_;
  // Each field by its control, so that finding a tab index's field does not
  // walk the fields (a page asks for every field at each of its redraws).
  std::unordered_map<const HeadlessControl*, Field*> fieldOf_;
  std::vector<Placement> places_;  // by tab index
  std::vector<Label> labels_;      // `before` never decreases along the list
};

struct ScriptedForm::Field final : FrontField {
  Field(ScriptedForm& host, HeadlessEditSlot& slot, const Platform& platform);
  ~Field();
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  const Text& Name() const { return slot.StoredName(); }

  // FrontField
  Text ControlName() const override { return Name(); }
  const std::shared_ptr<KivInputDispatch>& SharedDispatch() override { return dispatch; }
  KivInput& Control() override { return control; }
  MaskedEditBox& Box() override { return slot.Box(); }
  void AddHandler(std::int32_t eventDispid, std::size_t argIndex, Variant value) override {
    host.AddHandler(*this, eventDispid, argIndex, std::move(value));
  }

  // Prints the notifications and forwards them to the slot.
  class Notifier final : public IChangeNotifier {
   public:
    Notifier(Field& field, IChangeNotifier& next) : field_(field), next_(next) {}
    void PropertyChanged(TextView name) override;

   private:
    Field& field_;
    IChangeNotifier& next_;
  };

  ScriptedForm& host;
  HeadlessEditSlot& slot;
  FieldTranscript transcript;
  Notifier notifier;
  ControlSite site;
  KivInput control;
  std::shared_ptr<KivInputDispatch> dispatch;
};

}  // namespace kiv::host
