#include "apps/host/ScriptedForm.h"

#include <kivinput/binding/TypeLibrary.h>
#include <kivinput/platform/oleaut/Errors.h>
#include "apps/host/ValueLiterals.h"

namespace kiv::host {

namespace {

// ASCII letters compare without case; other characters exactly.
bool NameMatches(const Text& name, std::string_view wanted) {
  if (!IsValidUtf8(wanted)) return false;
  return EqualsIgnoringAsciiCase(name, FromUtf8(wanted));
}

}  // namespace

std::string EventLine(const Text& control, std::int32_t dispid, std::span<const Variant> args) {
  const typelib::EventInfo* e = typelib::FindEvent(dispid);
  std::string line = "event " + ToUtf8(control) + "." + (e != nullptr ? std::string(e->name) : std::to_string(dispid));
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string param =
        e != nullptr && i < e->parameters.size() ? std::string(e->parameters[i].name) : "arg" + std::to_string(i + 1);
    line += " " + param + "=" + FormatArgument(args[i]);
  }
  return line;
}

void Transcript::Line(std::string_view line) {
  out_ << EscapeControls(line) << '\n';
  out_.flush();
}

ScriptedForm::ScriptedForm(Transcript& out, const Platform& platform)
    : out_(out), platform_(platform), form_(std::make_unique<FormRuntime>()) {}

ScriptedForm::~ScriptedForm() {
  fieldOf_.clear();
  fields_.clear();
}

ScriptedForm::Field& ScriptedForm::AddKivInput(const Text& name, const Text& tag, bool creationDefaults) {
  HeadlessEditSlot& slot = form_->AddEdit(name, tag);
  fields_.push_back(std::make_unique<Field>(*this, slot, platform_));
  Field& f = *fields_.back();
  fieldOf_.emplace(&slot, &f);
  places_.push_back({kNewControlLeft, NewControlTop(places_.size()), slot.InnerWidth(), slot.InnerHeight()});
  if (creationDefaults) {
    f.control.UserControl_InitProperties();
    SetSize(f, slot.InnerWidth(), slot.InnerHeight());
  }
  return f;
}

void ScriptedForm::SetClipboard(IClipboard* clipboard) {
  clipboard_ = clipboard;
  for (const auto& f : fields_) f->slot.Box().SetClipboard(clipboard);
}

void ScriptedForm::SetDesignMode(bool design) {
  designMode_ = design;
  for (const auto& f : fields_) f->slot.SetUserMode(!design);
}

HeadlessButton& ScriptedForm::AddButton(const Text& name, const Text& tag, const Placement* place) {
  HeadlessButton& b = form_->AddButton(name, tag);
  places_.push_back(place != nullptr ? *place
                                     : Placement{kNewControlLeft, NewControlTop(places_.size()), kNewButtonWidth, kNewButtonHeight});
  const std::string label = ToUtf8(name);
  b.onGotFocus = [this, label] { out_.Line("focus " + label); };
  b.onClick = [this, label] { out_.Line("event " + label + ".Click"); };
  return b;
}

void ScriptedForm::AddLabel(Label label) {
  label.before = form_->ControlCount();
  labels_.push_back(std::move(label));
}

ScriptedForm::Placement ScriptedForm::PlacementAt(std::size_t tabIndex) {
  Placement p = places_.at(tabIndex);
  if (const Field* f = FieldAt(tabIndex)) {
    p.width = f->slot.InnerWidth();
    p.height = f->slot.InnerHeight();
  }
  return p;
}

void ScriptedForm::SetPosition(std::size_t tabIndex, double left, double top) {
  places_.at(tabIndex).left = left;
  places_.at(tabIndex).top = top;
}

void ScriptedForm::SetSize(Field& field, double width, double height) {
  // The slot's resize reaches the control, which makes the box fill it.
  field.slot.SetInnerSize(static_cast<float>(width), static_cast<float>(height));
}

ScriptedForm::Field* ScriptedForm::FieldAt(std::size_t tabIndex) {
  const auto found = fieldOf_.find(&form_->ControlAt(tabIndex));
  return found == fieldOf_.end() ? nullptr : found->second;
}

void ScriptedForm::CopyHandlersTo(Field& target) {
  if (Field* f = FindField(ToUtf8(target.Name()))) target.transcript.CopyHandlersFrom(f->transcript);
}

ScriptedForm::Field* ScriptedForm::FindField(std::string_view name) {
  for (auto& f : fields_) {
    if (NameMatches(f->Name(), name)) return f.get();
  }
  return nullptr;
}

HeadlessControl* ScriptedForm::FindControl(std::string_view name) {
  for (std::size_t i = 0; i < form_->ControlCount(); ++i) {
    HeadlessControl& c = form_->ControlAt(i);
    if (NameMatches(c.StoredName(), name)) return &c;
  }
  return nullptr;
}

void ScriptedForm::AddHandler(Field& field, std::int32_t eventDispid, std::size_t argIndex, Variant value) {
  field.transcript.AddHandler(eventDispid, argIndex, std::move(value));
}

// --- Field ------------------------------------------------------------------

namespace {
ControlSite SiteWith(ControlSite site, IControlEvents& events, IChangeNotifier& notifier) {
  site.events = &events;
  site.notifier = &notifier;
  return site;
}
}  // namespace

ScriptedForm::Field::Field(ScriptedForm& h, HeadlessEditSlot& s, const Platform& platform)
    : host(h),
      slot(s),
      transcript(h.Out(), *platform.locale, s.StoredName()),
      notifier(*this, *s.Site().notifier),
      site(SiteWith(s.Site(), transcript.Events(), notifier)),
      control(s.Box(), site, platform),
      dispatch(std::make_shared<KivInputDispatch>(control)) {
  transcript.StandBetween(slot.Box(), control);
  slot.Box().SetClipboard(h.Clipboard());
  slot.SetUserMode(!h.DesignMode());
  slot.onResize = [this] { control.UserControl_Resize(); };
  slot.onMessageBox = [this](const MessageBoxCall& m) {
    // A caption shows only when the control gives one (messages in another language).
    const std::string caption = m.caption.empty() ? "" : " caption=" + Quote(ToUtf8(m.caption));
    host.Out().Line("msgbox style=" + std::to_string(m.style) + caption + " " + Quote(ToUtf8(m.prompt)));
    return host.Answer();
  };
  slot.whileShown = [this](IModalForm& form) { host.Out().Line("show " + ToUtf8(form.FormName())); };
}

ScriptedForm::Field::~Field() {
  dispatch->Disconnect();  // a page may still hold the binding
  transcript.Leave(slot.Box(), nullptr);
  slot.onResize = nullptr;
  slot.onMessageBox = nullptr;
  slot.whileShown = nullptr;
}

void ScriptedForm::Field::Notifier::PropertyChanged(TextView name) {
  field_.host.Out().Line("notify " + ToUtf8(field_.Name()) + " " + ToUtf8(name));
  next_.PropertyChanged(name);
}

}  // namespace kiv::host
