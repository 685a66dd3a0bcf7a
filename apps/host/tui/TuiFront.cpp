#include "apps/host/tui/TuiFront.h"

#include "apps/host/tui/TerminalChords.h"

#include <curses.h>

#include <stdexcept>
#include <utility>

#include <kivinput/headless/FormStorage.h>
#include <kivinput/persistence/FormFile.h>
#include <kivinput/platform/interfaces/Keys.h>
#include <kivinput/tui/FormView.h>
#include <kivinput/tui/TerminalForm.h>
#include <kivinput/tui/TerminalSession.h>
#include "apps/host/ValueLiterals.h"

namespace kiv::host {

namespace {

bool NameMatches(const Text& name, std::string_view wanted) {
  return IsValidUtf8(wanted) && EqualsIgnoringAsciiCase(name, FromUtf8(wanted));
}

// A new field's size: the edit box's creation size (twips).
constexpr double kFieldWidth = 1290;
constexpr double kFieldHeight = 300;

tui::TerminalInput Char(std::uint32_t c) { return tui::TerminalInput::Char(static_cast<char32_t>(c)); }
tui::TerminalInput Code(int code) { return tui::TerminalInput::Key(code); }

}  // namespace

// The curses screen the form is drawn on: a terminal of its own whose
// output goes nowhere.
class TuiFront::Screen {
 public:
  Screen() : out_(std::fopen("/dev/null", "w")), in_(std::fopen("/dev/null", "r")) {
    if (out_ == nullptr || in_ == nullptr) {
      Close();
      throw std::runtime_error("kivinput-host: /dev/null cannot be opened for the terminal's screen");
    }
    try {
      session_ = std::make_unique<tui::TerminalSession>(out_, in_, "xterm", 24, 80);
    } catch (...) {
      Close();
      throw;
    }
  }
  ~Screen() {
    session_.reset();
    Close();
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

 private:
  void Close() {
    if (out_ != nullptr) std::fclose(out_);
    if (in_ != nullptr) std::fclose(in_);
    out_ = in_ = nullptr;
  }

  std::FILE* out_;
  std::FILE* in_;
  std::unique_ptr<tui::TerminalSession> session_;
};

// One TerminalEditSlot: its field's events and focus arrivals as the
// headless form's fields have them.
class TuiFront::Field final : public FrontField, private IChangeNotifier {
 public:
  Field(TuiFront& front, tui::TerminalEditSlot& slot)
      : front_(front),
        slot_(slot),
        transcript_(front.out_, *front.platform_.locale, slot.StoredName()),
        dispatch_(std::make_shared<KivInputDispatch>(slot.Field())) {
    slot_.SetHost(&transcript_.Events(), this);
    slot_.SetUserMode(!front.designMode_);
    transcript_.StandBetween(slot_.Box(), slot_.Field());
  }

  ~Field() {
    dispatch_->Disconnect();  // a page may still hold the binding
    if (slotGone_) return;
    slot_.SetHost(nullptr, nullptr);
    transcript_.Leave(slot_.Box(), &slot_.Field());  // the slot keeps its field
  }

  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  // The slot went with a form that failed to load.
  void SlotGone() { slotGone_ = true; }

  tui::TerminalEditSlot& Slot() { return slot_; }

  Text ControlName() const override { return slot_.StoredName(); }
  const std::shared_ptr<KivInputDispatch>& SharedDispatch() override { return dispatch_; }
  KivInput& Control() override { return slot_.Field(); }
  MaskedEditBox& Box() override { return slot_.Box(); }
  void AddHandler(std::int32_t eventDispid, std::size_t argIndex, Variant value) override {
    transcript_.AddHandler(eventDispid, argIndex, std::move(value));
  }
  // The host's code stays with the names when a loaded form replaces this one.
  void CopyHandlersFrom(const Field& other) { transcript_.CopyHandlersFrom(other.transcript_); }

 private:
  // IChangeNotifier
  void PropertyChanged(TextView name) override {
    front_.out_.Line("notify " + ToUtf8(slot_.StoredName()) + " " + ToUtf8(name));
  }

  TuiFront& front_;
  tui::TerminalEditSlot& slot_;
  FieldTranscript transcript_;
  std::shared_ptr<KivInputDispatch> dispatch_;
  bool slotGone_ = false;
};

// One terminal form with the host's view of its controls: its dialogs are
// the script's answers, and it tells the host of each control it makes.
struct TuiFront::Form final : tui::ITerminalDialogs, tui::ITerminalFormObserver {
  explicit Form(TuiFront& f) : front(f) {}
  ~Form() override {
    view.reset();
    fields.clear();  // before the form whose slots they hold
    form.reset();
  }
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Field* FieldOf(const Text& name) {
    for (auto& f : fields) {
      if (EqualsIgnoringAsciiCase(f->ControlName(), name)) return f.get();
    }
    return nullptr;
  }

  tui::TerminalControl* Find(std::string_view name) {
    for (tui::TerminalControl* c : form->Controls()) {
      if (NameMatches(c->StoredName(), name)) return c;
    }
    return nullptr;
  }

  tui::TerminalButton* FindButton(std::string_view name) { return dynamic_cast<tui::TerminalButton*>(Find(name)); }

  // ITerminalDialogs
  std::int32_t MessageBox(const Text& prompt, std::int32_t style, const Text& caption) override {
    // A caption shows only when the control gives one: the form's own is the default.
    const std::string shown = caption == tui::TerminalForm::kDefaultCaption ? "" : " caption=" + Quote(ToUtf8(caption));
    front.out_.Line("msgbox style=" + std::to_string(style) + shown + " " + Quote(ToUtf8(prompt)));
    return front.answer_;
  }
  void ModalFormShown(IModalForm& shown) override { front.out_.Line("show " + ToUtf8(shown.FormName())); }

  // ITerminalFormObserver
  void ControlMade(tui::TerminalControl& control) override {
    if (auto* slot = dynamic_cast<tui::TerminalEditSlot*>(&control)) {
      fields.push_back(std::make_unique<Field>(front, *slot));
      if (previous != nullptr) {
        if (Field* old = previous->FieldOf(slot->StoredName())) fields.back()->CopyHandlersFrom(*old);
      }
    } else if (auto* button = dynamic_cast<tui::TerminalButton*>(&control)) {
      const std::string name = ToUtf8(button->StoredName());
      button->onFocus = [this, name] { front.out_.Line("focus " + name); };
      button->onClick = [this, name] { front.out_.Line("event " + name + ".Click"); };
    }
  }
  void FailureReported(const PlatformError& failure) override { front.failures_.push_back(failure); }

  TuiFront& front;
  Form* previous = nullptr;  // while a load replaces it: the form whose handlers carry over
  std::unique_ptr<tui::TerminalForm> form;
  std::vector<std::unique_ptr<Field>> fields;
  std::unique_ptr<tui::FormView> view;
};

TuiFront::TuiFront(Transcript& out, const Platform& platform)
    : out_(out), platform_(platform), screen_(std::make_unique<Screen>()), form_(std::make_unique<Form>(*this)) {
  form_->form = std::make_unique<tui::TerminalForm>(platform_, *form_, u"Form1", form_.get());
  form_->view = std::make_unique<tui::FormView>(*form_->form);
  Paint();
}

TuiFront::~TuiFront() {
  form_.reset();
  screen_.reset();
}

void TuiFront::Paint() { form_->view->Paint(); }

void TuiFront::Save(const std::filesystem::path& file, const DocumentRule& rule) {
  persistence::FormDocument doc = form_->form->Capture();
  WriteForm(doc, file, rule);
  form_->form->ClearChanged();
}

void TuiFront::Load(const persistence::FormDocument& doc, const std::string& fileLabel) {
  auto next = std::make_unique<Form>(*this);
  next->previous = form_.get();
  try {
    next->form = tui::TerminalForm::Load(doc, fileLabel, platform_, *next, next.get());
  } catch (...) {
    // The fields made so far went with the form the reader gave up.
    for (auto& f : next->fields) f->SlotGone();
    throw;
  }
  next->previous = nullptr;
  next->view = std::make_unique<tui::FormView>(*next->form);
  form_ = std::move(next);
  Paint();
}

void TuiFront::AddKivInput(const Text& name, const Text& tag) {
  const double top = NewControlTop(form_->form->Controls().size());
  form_->form->AddField(name, {kNewControlLeft, top, kFieldWidth, kFieldHeight}, tag);
  form_->view->Invalidate();
  Paint();
}

void TuiFront::AddButton(const Text& name, const Text& tag) {
  const double top = NewControlTop(form_->form->Controls().size());
  form_->form->AddButton(name, {kNewControlLeft, top, kNewButtonWidth, kNewButtonHeight}, tag);
  form_->view->Invalidate();
  Paint();
}

bool TuiFront::HasControl(std::string_view name) { return form_->Find(name) != nullptr; }

FrontField* TuiFront::FindField(std::string_view name) {
  for (auto& f : form_->fields) {
    if (NameMatches(f->ControlName(), name)) return f.get();
  }
  return nullptr;
}

std::optional<Text> TuiFront::ButtonTag(std::string_view name) {
  if (tui::TerminalButton* b = form_->FindButton(name)) return b->StoredTag();
  return std::nullopt;
}

std::optional<bool> TuiFront::ButtonEnabled(std::string_view name) {
  if (tui::TerminalButton* b = form_->FindButton(name)) return b->enabled;
  return std::nullopt;
}

bool TuiFront::SetButtonTag(std::string_view name, const Text& tag) {
  tui::TerminalButton* b = form_->FindButton(name);
  if (b != nullptr) b->SetTag(tag);
  return b != nullptr;
}

bool TuiFront::SetButtonEnabled(std::string_view name, bool enabled) {
  tui::TerminalButton* b = form_->FindButton(name);
  if (b != nullptr) b->enabled = enabled;
  return b != nullptr;
}

void TuiFront::SetCaption(const Text& caption) {
  form_->form->SetCaption(caption);
  form_->view->Invalidate();
  Paint();
}

void TuiFront::SetDesignMode(bool design) {
  designMode_ = design;
  for (auto& f : form_->fields) f->Slot().SetUserMode(!design);
}

IClipboard& TuiFront::Clipboard() { return form_->form->Clipboard(); }

void TuiFront::Focus(std::string_view name, bool toolkit) {
  tui::TerminalControl& target = *form_->Find(name);
  if (toolkit) {
    form_->form->ToolkitMovedFocus(target);
  } else {
    form_->form->SetFocus(target);
  }
  Paint();
}

bool TuiFront::Press(std::string_view name, bool toolkit) {
  tui::TerminalButton* button = form_->FindButton(name);
  if (button == nullptr) return false;
  Focus(name, toolkit);
  if (form_->form->Focused() != button) return false;
  if (toolkit) {
    form_->form->ToolkitEvent([&] {
      if (button->onClick) button->onClick();
    });
  } else if (button->onClick) {
    button->onClick();
  }
  Paint();
  return true;
}

std::vector<FrontField*> TuiFront::Fields() {
  std::vector<FrontField*> fields;
  for (tui::TerminalControl* c : form_->form->Controls()) {
    if (auto* slot = dynamic_cast<tui::TerminalEditSlot*>(c)) {
      if (Field* f = form_->FieldOf(slot->StoredName())) fields.push_back(f);
    }
  }
  return fields;
}

void TuiFront::Deliver(const std::vector<tui::TerminalInput>& input, bool toolkit) {
  // Paints also when a host's call fails part-way.
  struct PaintAfter {
    TuiFront& front;
    ~PaintAfter() { front.Paint(); }
  } paint{*this};
  for (const tui::TerminalEvent& e : tui::DecodeInput(input)) {
    if (e.command != tui::Command::Key) continue;  // the terminal program's own commands
    if (toolkit) {
      form_->form->Key(e.key);
    } else {
      form_->form->PressKey(e.key);
    }
  }
}

void TuiFront::Tab(bool backwards, bool toolkit) {
  if (!toolkit) {
    form_->form->Tab(backwards);
    Paint();
    return;
  }
  Deliver({backwards ? Code(KEY_BTAB) : Char(9)}, toolkit);
}

void TuiFront::PressKey(const KeyChord& key, bool toolkit) { Deliver(TerminalSends(key), toolkit); }

void TuiFront::Type(TextView text, bool toolkit) {
  std::vector<tui::TerminalInput> input;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    // A pair is one character of the terminal's UTF-8.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    input.push_back(Char(c));
  }
  Deliver(input, toolkit);
}

void TuiFront::Idle() {
  form_->form->Idle();
  Paint();
}

std::vector<PlatformError> TuiFront::TakeFailures() { return std::exchange(failures_, {}); }

}  // namespace kiv::host
