#include "tui/TerminalForm.h"

#include "headless/FormStorage.h"
#include "platform/container/TextClipboard.h"
#include "platform/focus/TabOrder.h"
#include "platform/oleaut/Errors.h"

namespace kiv::tui {

namespace {

// A message for the screen, its control characters escaped; never fails,
// whatever the bytes.
Text Shown(std::string_view utf8) { return FromUtf8(EscapeControls(utf8)); }

}  // namespace

TerminalForm::TerminalForm(const Platform& platform, ITerminalDialogs& dialogs, Text caption,
                           ITerminalFormObserver* observer)
    : platform_(platform),
      dialogs_(dialogs),
      observer_(observer),
      caption_(std::move(caption)),
      clipboard_(std::make_unique<TextClipboard>()) {}

TerminalForm::~TerminalForm() {
  tabOrder_.clear();
  owned_.clear();  // the fields go before the form whose services they hold
}

std::unique_ptr<TerminalForm> TerminalForm::Load(const std::filesystem::path& file, const Platform& platform,
                                                 ITerminalDialogs& dialogs, ITerminalFormObserver* observer) {
  const persistence::FormDocument doc = persistence::ReadFormFile(file);
  auto form = std::make_unique<TerminalForm>(platform, dialogs, doc.caption, observer);
  for (const persistence::ControlRecord& record : doc.controls) {
    const TwipsRect place{record.left, record.top, record.width, record.height};
    Entry entry;
    entry.record.className = record.className;
    entry.record.name = record.name;
    entry.record.tag = record.tag;
    entry.record.left = record.left;
    entry.record.top = record.top;
    entry.record.width = record.width;
    entry.record.height = record.height;
    if (record.IsLabel()) {
      entry.record.caption = record.caption;
      entry.record.font = record.font ? record.font->Clone() : nullptr;
      form->labels_.push_back({record.name, record.caption, place});
    } else if (record.IsKivInput()) {
      auto slot = std::make_unique<TerminalEditSlot>(*form, record.name, record.tag, place);
      if (observer != nullptr) observer->ControlMade(*slot);
      persistence::LoadFieldSettings(slot->Field(), record, file.string());
      slot->Field().UserControl_Resize();
      entry.control = slot.get();
      form->owned_.push_back(std::move(slot));
    } else if (record.className == persistence::kCommandButtonClass) {
      auto button = std::make_unique<TerminalButton>(*form, record.name, record.tag, place);
      // A form file holds no action for a button: the status line says it was clicked.
      TerminalForm* f = form.get();
      button->onClick = [f, name = record.name] { f->SetStatus(name + u": Click"); };
      if (observer != nullptr) observer->ControlMade(*button);
      entry.control = button.get();
      form->owned_.push_back(std::move(button));
    } else {
      Raise(ErrorCode::InvalidFileFormat, file.string() + ": control \"" + ToUtf8(record.name) +
                                              "\": there is no control class \"" + ToUtf8(record.className) + "\"");
    }
    if (entry.control != nullptr) form->tabOrder_.push_back(entry.control);
    form->entries_.push_back(std::move(entry));
  }
  form->changed_ = false;  // loading announces and changes what it loads
  return form;
}

persistence::FormDocument TerminalForm::Capture() const {
  persistence::FormDocument doc;
  doc.caption = caption_;
  for (const Entry& e : entries_) {
    persistence::ControlRecord record;
    record.className = e.record.className;
    record.name = e.record.name;
    record.tag = e.record.tag;
    record.left = e.record.left;
    record.top = e.record.top;
    record.width = e.record.width;
    record.height = e.record.height;
    record.caption = e.record.caption;
    record.font = e.record.font ? e.record.font->Clone() : nullptr;
    if (auto* slot = dynamic_cast<TerminalEditSlot*>(e.control)) {
      persistence::SaveFieldSettings(slot->Field(), record, "");
    }
    doc.controls.push_back(std::move(record));
  }
  return doc;
}

bool TerminalForm::Save(const std::filesystem::path& file) {
  try {
    persistence::WriteFormFile(Capture(), file);
  } catch (const std::exception& e) {
    status_ = u"Not saved: " + Shown(e.what());
    return false;
  }
  changed_ = false;
  status_ = u"Saved " + Shown(file.string());
  return true;
}

TerminalEditSlot& TerminalForm::AddField(Text name, TwipsRect place, Text tag) {
  auto slot = std::make_unique<TerminalEditSlot>(*this, name, tag, place);
  TerminalEditSlot& ref = *slot;
  if (observer_ != nullptr) observer_->ControlMade(ref);
  ref.Field().UserControl_InitProperties();
  ref.Field().UserControl_Resize();
  Append(std::move(slot), persistence::kKivInputClass, std::move(name), std::move(tag), place);
  return ref;
}

TerminalButton& TerminalForm::AddButton(Text name, TwipsRect place, Text tag) {
  auto button = std::make_unique<TerminalButton>(*this, name, tag, place);
  TerminalButton& ref = *button;
  if (observer_ != nullptr) observer_->ControlMade(ref);
  Append(std::move(button), persistence::kCommandButtonClass, std::move(name), std::move(tag), place);
  return ref;
}

void TerminalForm::Append(std::unique_ptr<TerminalControl> control, TextView className, Text name, Text tag,
                          TwipsRect place) {
  Entry entry;
  entry.record.className = Text(className);
  entry.record.name = std::move(name);
  entry.record.tag = std::move(tag);
  entry.record.left = place.left;
  entry.record.top = place.top;
  entry.record.width = place.width;
  entry.record.height = place.height;
  entry.control = control.get();
  entries_.push_back(std::move(entry));
  tabOrder_.push_back(control.get());
  owned_.push_back(std::move(control));
}

void TerminalForm::AddLabel(Text name, Text caption, TwipsRect place) {
  Entry entry;
  entry.record.className = Text(persistence::kLabelClass);
  entry.record.name = name;
  entry.record.caption = caption;
  entry.record.left = place.left;
  entry.record.top = place.top;
  entry.record.width = place.width;
  entry.record.height = place.height;
  entry.record.font = MakeDefaultFont();
  entries_.push_back(std::move(entry));
  labels_.push_back({std::move(name), std::move(caption), place});
}

const TerminalLabel* TerminalForm::LabelOf(const TerminalControl& control) const {
  const TerminalLabel* last = nullptr;
  std::size_t label = 0;
  for (const Entry& e : entries_) {
    if (e.control == nullptr) {
      last = &labels_[label++];
    } else if (e.control == &control) {
      return last;
    } else {
      last = nullptr;
    }
  }
  return nullptr;
}

IControlView& TerminalForm::ActiveControl() {
  auto* active = static_cast<TerminalControl*>(focus_.Active());
  if (active == nullptr) {
    Raise(ErrorCode::ObjectRequired, "Object required: no control of form \"" + ToUtf8(caption_) + "\" has the focus");
  }
  return *active;
}

void TerminalForm::Start() {
  focus_.ToolkitEvent([&] { focus_.Tab(false); });
}

void TerminalForm::Key(const KeyStroke& key) {
  focus_.ToolkitEvent([&] { focus_.PressKey(key); });
}

void TerminalForm::Click(TerminalControl& control, std::optional<std::size_t> caret) {
  if (!control.CanFocus()) return;
  focus_.ToolkitMovedFocus(&control);
  if (Focused() != &control) return;  // a refused entry kept the focus
  focus_.ToolkitEvent([&] {
    if (auto* slot = dynamic_cast<TerminalEditSlot*>(&control)) {
      if (caret) slot->Box().Click(*caret, false);
    } else if (auto* button = dynamic_cast<TerminalButton*>(&control)) {
      if (button->onClick) button->onClick();
    }
  });
}

IFocusParticipant* TerminalForm::NextInTabOrder(const IFocusParticipant* from, bool backwards) {
  return NextFocusable(tabOrder_, from, backwards);
}

void TerminalForm::Report(const PlatformError& failure) {
  status_ = u"Failure: " + Shown(failure.what());
  if (observer_ != nullptr) observer_->FailureReported(failure);
}

}  // namespace kiv::tui
