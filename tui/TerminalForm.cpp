#include <kivinput/tui/TerminalForm.h>

#include <kivinput/headless/FormBuilder.h>
#include <kivinput/headless/FormStorage.h>
#include <kivinput/platform/container/TextClipboard.h>
#include <kivinput/platform/focus/TabOrder.h>
#include <kivinput/platform/oleaut/Errors.h>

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
  return Load(persistence::ReadFormFile(file), file.string(), platform, dialogs, observer);
}

// The form's controls for a document, each kept with its record so that
// saving writes every entry where it stood.
class TerminalForm::Builder final : public persistence::IFormFactory {
 public:
  explicit Builder(TerminalForm& form) : form_(form) {}

  KivInput& MakeField(const persistence::ControlRecord& record) override {
    auto slot = std::make_unique<TerminalEditSlot>(form_, record.name, record.tag, Place(record));
    field_ = slot.get();
    if (form_.observer_ != nullptr) form_.observer_->ControlMade(*slot);
    Keep(record, std::move(slot));
    return field_->Field();
  }
  void SizeField(const persistence::ControlRecord&) override { field_->Field().UserControl_Resize(); }
  void MakeButton(const persistence::ControlRecord& record) override {
    auto button = std::make_unique<TerminalButton>(form_, record.name, record.tag, Place(record));
    // A form file holds no action for a button: the status line says it was clicked.
    button->onClick = [f = &form_, name = record.name] { f->SetStatus(name + u": Click"); };
    if (form_.observer_ != nullptr) form_.observer_->ControlMade(*button);
    Keep(record, std::move(button));
  }
  void MakeLabel(const persistence::ControlRecord& record, const FontRef& font) override {
    Entry entry{persistence::Outline(record), nullptr, {}};
    entry.record.font = font;
    form_.entries_.push_back(std::move(entry));
    form_.labels_.push_back({record.name, record.caption, Place(record)});
  }

 private:
  static TwipsRect Place(const persistence::ControlRecord& r) { return {r.left, r.top, r.width, r.height}; }
  void Keep(const persistence::ControlRecord& record, std::unique_ptr<TerminalControl> control) {
    form_.entries_.push_back({persistence::Outline(record), control.get(), recordform::FormFileEntry(record)});
    form_.tabOrder_.push_back(control.get());
    form_.owned_.push_back(std::move(control));
  }

  TerminalForm& form_;
  TerminalEditSlot* field_ = nullptr;
};

std::unique_ptr<TerminalForm> TerminalForm::Load(const persistence::FormDocument& doc, const std::string& fileLabel,
                                                 const Platform& platform, ITerminalDialogs& dialogs,
                                                 ITerminalFormObserver* observer) {
  auto form = std::make_unique<TerminalForm>(platform, dialogs, doc.caption, observer);
  form->locale_ = doc.locale;
  form->record_ = doc.record;
  Builder builder(*form);
  persistence::BuildControls(doc, builder, fileLabel);
  form->changed_ = false;  // loading announces and changes what it loads
  return form;
}

persistence::FormDocument TerminalForm::Capture() const {
  persistence::FormDocument doc;
  doc.caption = caption_;
  doc.locale = locale_;
  doc.record = record_;
  for (const Entry& e : entries_) {
    persistence::ControlRecord record = persistence::Outline(e.record);
    record.font = e.record.font ? e.record.font->Clone() : nullptr;
    if (auto* slot = dynamic_cast<TerminalEditSlot*>(e.control)) {
      persistence::SaveFieldSettings(slot->Field(), record, "");
      e.fileEntry.Keep(record, recordsKept_);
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
  auto* active = static_cast<TerminalControl*>(Focus().Active());
  if (active == nullptr) {
    Raise(ErrorCode::ObjectRequired, "Object required: no control of form \"" + ToUtf8(caption_) + "\" has the focus");
  }
  return *active;
}

void TerminalForm::Start() {
  adapter_.ToolkitEvent([&] { Focus().Tab(false); });
}

void TerminalForm::Key(const KeyStroke& key) {
  adapter_.ToolkitEvent([&] { Focus().PressKey(key); });
}

void TerminalForm::Paste(const Text& text) {
  adapter_.ToolkitEvent([&] {
    if (auto* slot = dynamic_cast<TerminalEditSlot*>(Focused())) slot->Box().Paste(text);
  });
}

void TerminalForm::Click(TerminalControl& control, std::optional<std::size_t> caret) {
  if (!control.CanFocus()) return;
  ToolkitMovedFocus(control);
  if (Focused() != &control) return;  // a refused entry kept the focus
  adapter_.ToolkitEvent([&] {
    if (auto* slot = dynamic_cast<TerminalEditSlot*>(&control)) {
      if (caret) slot->Box().Click(*caret, false);
    } else if (auto* button = dynamic_cast<TerminalButton*>(&control)) {
      if (button->onClick) button->onClick();
    }
  });
}

void TerminalForm::ToolkitMovedFocus(TerminalControl& control) {
  adapter_.ToolkitMoved(control);  // posted: runs at once here
}

IFocusParticipant* TerminalForm::NextInTabOrder(const IFocusParticipant* from, bool backwards) {
  return NextFocusable(tabOrder_, from, backwards);
}

void TerminalForm::Report(const PlatformError& failure) {
  status_ = u"Failure: " + Shown(failure.what());
  if (observer_ != nullptr) observer_->FailureReported(failure);
}

}  // namespace kiv::tui
