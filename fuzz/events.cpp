// Fuzz target: bytes decoded as a sequence of actions (the event decoder the
// front ends' random-sequence tests share, tests/support/EventDecoder.h)
// against two fields and a button on a headless form, the way the scripted
// host drives them: puts,
// gets and calls through each field's dispatch binding with values of every
// kind, typed UTF-16 units, keys with any modifiers (Ctrl chords included),
// paste, cut, copy, undo, redo and selections, the clipboard, focus moves by
// the host and by a toolkit, Tab, SendKeys, idle time, the window losing the
// keyboard, host handlers that change event arguments, message box answers
// and design time.
// After every action:
// - under a mask, the text has the mask's length;
// - no text holds a lone surrogate (the boxes' texts, what they copy, the
//   Text property, message box prompts);
// - a focus move away from a field whose entry is refused with a message box
//   leaves the focus on that field, unless the host has disabled the field
//   (no handler of this host moves the focus);
// - a property put or method call that fails leaves every readable property
//   of every control as it was: each field's properties read through its
//   binding (a failing read by its error), its selection's ends and its
//   history, the button's state;
// - the action ends (libFuzzer's timeout), and its transcript stays bounded.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <kivinput/binding/TypeLibrary.h>
#include <kivinput/platform/container/TextClipboard.h>
#include <kivinput/platform/interfaces/Keys.h>
#include <kivinput/platform/oleaut/Errors.h>
#include "apps/host/ScriptedForm.h"
#include "fuzz/FuzzSupport.h"
#include "tests/support/EditBoxChecks.h"
#include "tests/support/EventDecoder.h"

namespace {

using namespace kiv;
using kiv::host::ScriptedForm;

constexpr std::size_t kMaxActions = 200;
constexpr std::size_t kMaxTranscriptPerAction = 1 << 20;

using kivtest::Action;
using kivtest::ActionValue;

Variant ToVariant(const ActionValue& v) {
  constexpr double kFloatMax = std::numeric_limits<float>::max();
  switch (v.kind) {
    case ActionValue::Kind::Empty: return Variant();
    case ActionValue::Kind::Null: return Variant::Null();
    case ActionValue::Kind::Integer: return Variant::Integer(static_cast<std::int16_t>(v.number));
    case ActionValue::Kind::Long: return Variant::Long(static_cast<std::int32_t>(v.number));
    case ActionValue::Kind::Single: return Variant::Single(static_cast<float>(std::clamp(v.number, -kFloatMax, kFloatMax)));
    case ActionValue::Kind::Double: return Variant::Double(v.number);
    case ActionValue::Kind::Date: return Variant::Date(std::clamp(v.number, -700000.0, 3000000.0));
    case ActionValue::Kind::Boolean: return Variant::Boolean(v.flag);
    case ActionValue::Kind::Nothing: return Variant::Object(nullptr);
    case ActionValue::Kind::Font:
      return Variant::Object(std::make_shared<Font>(v.text, v.number, v.flag, std::fmod(v.number, 2) != 0));
    case ActionValue::Kind::String: return Variant::String(v.text);
  }
  return Variant();
}

// One readable property as read: its value, or the error of its read. A font
// is kept as a copy (a refused put must not change the font in place either)
// with the identity of the one read.
struct Reading {
  std::string name;
  HResult result = hr::Ok;
  Variant value;
  const void* object = nullptr;
  std::int32_t error = 0;
  Text description;

  static Reading Of(std::string name, Variant value) {
    Reading r;
    r.name = std::move(name);
    r.value = std::move(value);
    return r;
  }

  bool operator==(const Reading& o) const {
    if (result != o.result || error != o.error || description != o.description || object != o.object) return false;
    if (value.type() != o.value.type()) return false;
    if (value.IsString()) return value.AsString() == o.value.AsString();
    if (value.IsObject()) return fuzz::SameValue(value, o.value);
    return Describe(value) == Describe(o.value);  // NaN equal to itself
  }
  std::string Shown() const {
    std::string out = name + " = ";
    if (!hr::Succeeded(result)) return out + "error " + std::to_string(error) + " " + ToUtf8(description);
    return out + Describe(value) + (value.IsString() ? " (" + std::to_string(value.AsString().size()) + " units)" : "");
  }
};

using Snapshot = std::vector<Reading>;

class Harness {
 public:
  explicit Harness(kivtest::ByteReader& in) : in_(in) {
    form_.SetClipboard(&clipboard_);
    fields_[0] = &form_.AddKivInput(u"txtA", u"");
    fields_[1] = &form_.AddKivInput(u"txtB", u"");
    button_ = &form_.AddButton(u"cmdB", in.Bool() ? u"canfocus" : u"");
  }

  void Run() {
    for (std::size_t n = 0; n < kMaxActions && !in_.Empty(); ++n) {
      const std::size_t before = sink_.tellp();
      Step();
      if (trace_) {
        std::fprintf(stderr, "-- action %zu: %s; focus on %s\n%s", n, what_.c_str(),
                     Form().Active() != nullptr ? ToUtf8(Form().Active()->StoredName()).c_str() : "nothing",
                     sink_.str().c_str());
      }
      fuzz::Check(static_cast<std::size_t>(sink_.tellp()) - before < kMaxTranscriptPerAction,
                  "one action wrote more than a megabyte of transcript");
      CheckInvariants();
    }
  }

 private:
  ScriptedForm::Field& FieldOf(const Action& a) { return *fields_[a.field % 2]; }
  FormRuntime& Form() { return form_.Form(); }

  HeadlessControl& ControlOf(const Action& a) {
    const unsigned i = a.control % 3;
    return i == 2 ? static_cast<HeadlessControl&>(*button_) : static_cast<HeadlessControl&>(fields_[i]->slot);
  }

  void Invoke(ScriptedForm::Field& f, const Action& a) {
    const auto functions = typelib::Functions();
    const typelib::FunctionInfo& fn = functions[a.selector % functions.size()];
    Variant result;
    Variant value = ToVariant(a.value);
    ExcepInfo excep;
    what_ += " " + std::string(fn.member->name) + " " + std::string(typelib::AccessorName(fn.accessor)) + " " +
             std::string(VarTypeName(value.type()));
    if (value.IsString()) what_ += " \"" + ToUtf8(value.AsString()) + "\"";
    if (value.IsNumber()) what_ += " " + std::to_string(value.NumericValue());
    switch (fn.accessor) {
      case typelib::Accessor::Get:
        if (hr::Succeeded(f.dispatch->Invoke(fn.member->dispid, dispatch::PropertyGet, {}, &result, &excep)) &&
            result.IsString()) {
          fuzz::Check(!kivtest::HasLoneSurrogate(result.AsString()), "a get gave a lone surrogate");
        }
        break;
      case typelib::Accessor::Put:
      case typelib::Accessor::PutRef:
      case typelib::Accessor::Method: {
        const Snapshot before = Read();
        HResult outcome = hr::Ok;
        if (fn.accessor == typelib::Accessor::Method) {
          outcome = f.dispatch->Invoke(fn.member->dispid, dispatch::Method, {}, nullptr, &excep);
        } else {
          const std::uint16_t flags =
              fn.accessor == typelib::Accessor::Put ? dispatch::PropertyPut : dispatch::PropertyPutRef;
          outcome = f.dispatch->Invoke(fn.member->dispid, flags, std::span<Variant>(&value, 1), nullptr, &excep);
        }
        if (!hr::Succeeded(outcome)) CheckUnchanged(before, Read(), fn, excep);
        break;
      }
    }
  }

  // Every readable property of every control, in a fixed order.
  Snapshot Read() {
    Snapshot out;
    for (ScriptedForm::Field* f : fields_) {
      const std::string field = ToUtf8(f->slot.StoredName()) + ".";
      for (const typelib::FunctionInfo& fn : typelib::Functions()) {
        if (fn.accessor != typelib::Accessor::Get) continue;
        Reading r = Reading::Of(field + std::string(fn.member->name), Variant());
        ExcepInfo excep;
        r.result = f->dispatch->Invoke(fn.member->dispid, dispatch::PropertyGet, {}, &r.value, &excep);
        if (!hr::Succeeded(r.result)) {
          r.value = Variant();
          r.error = excep.number;
          r.description = excep.description;
        } else if (r.value.IsObject() && r.value.AsObject() != nullptr) {
          r.object = r.value.AsObject().get();
          if (auto font = std::dynamic_pointer_cast<const Font>(r.value.AsObject())) {
            r.value = Variant::Object(font->Clone());
          }
        }
        out.push_back(std::move(r));
      }
      MaskedEditBox& box = f->slot.Box();
      out.push_back(Reading::Of(field + "anchor", Variant::Long(static_cast<std::int32_t>(box.Anchor()))));
      out.push_back(Reading::Of(field + "caret", Variant::Long(static_cast<std::int32_t>(box.Caret()))));
      out.push_back(Reading::Of(field + "undo", Variant::Boolean(box.CanUndo())));
      out.push_back(Reading::Of(field + "redo", Variant::Boolean(box.CanRedo())));
    }
    out.push_back(Reading::Of("cmdB.Enabled", Variant::Boolean(button_->enabled)));
    out.push_back(Reading::Of("cmdB.Tag", Variant::String(button_->StoredTag())));
    return out;
  }

  static void CheckUnchanged(const Snapshot& before, const Snapshot& after, const typelib::FunctionInfo& fn,
                             const ExcepInfo& excep) {
    for (std::size_t i = 0; i < before.size(); ++i) {  // Read gives the same list each time
      if (before[i] == after[i]) continue;
      fuzz::Finding("a refused " + std::string(typelib::AccessorName(fn.accessor)) + " of " +
                    std::string(fn.member->name) + " (error " + std::to_string(excep.number) + " " +
                    ToUtf8(excep.description) + ") changed " + before[i].Shown() + " to " + after[i].Shown());
    }
  }

  // Runs a form operation as the host program or as a toolkit delivers it.
  template <class Operation>
  void Deliver(Operation&& operation) {
    if (toolkit_) {
      Form().ToolkitEvent(operation);
    } else {
      operation();
    }
  }

  void MoveFocus(const Action& a) {
    ScriptedForm::Field* from = nullptr;
    for (ScriptedForm::Field* f : fields_) {
      if (Form().Active() == &f->slot) from = f;
    }
    const bool quiet = Form().PendingKeyCount() == 0 && !form_.DesignMode();
    const std::size_t boxes = from != nullptr ? from->slot.MessageBoxes().size() : 0;
    if (a.kind == Action::Kind::Tab) {
      what_ += a.back ? " back tab" : " tab";
      Deliver([&] { Form().Tab(a.back); });
    } else if (a.byToolkit) {
      what_ += " focus moved by a toolkit";
      Form().ToolkitMovedFocus(ControlOf(a));
    } else {
      what_ += " focus";
      Form().Focus(ControlOf(a));
    }
    // A refusal with a message box keeps the focus on the field it refused,
    // unless the host has disabled the field, which then cannot hold it.
    if (from != nullptr && quiet && from->slot.MessageBoxes().size() > boxes && from->slot.Box().IsEnabled()) {
      fuzz::Check(Form().Active() == &from->slot, "the focus left a field whose entry was refused");
    }
  }

  // One decoded action. A headless form has no pointer, no window size and
  // no terminal: clicks, resizes and escape sequences are left out, and a
  // key's press and release come as one.
  void Step() {
    try {
      const Action a = kivtest::DecodeAction(in_);
      what_ = "action " + std::to_string(static_cast<int>(a.kind));
      switch (a.kind) {
        case Action::Kind::Put: Invoke(FieldOf(a), a); break;
        case Action::Kind::Type:
          Deliver([&] { Form().PressKey(MaskedEditBox::KeyCodeFor(a.unit), 0, a.unit); });
          break;
        case Action::Kind::Key: Deliver([&] { Form().PressKey(a.keyCode, a.shift, a.unit); }); break;
        case Action::Kind::TypeText: Deliver([&] { Form().Type(a.text); }); break;
        case Action::Kind::Edit: {
          MaskedEditBox& box = FieldOf(a).slot.Box();
          switch (a.edit) {
            case Action::Edit::Paste: box.Paste(a.text); break;
            case Action::Edit::Cut: clipboard_.SetText(box.Cut()); break;
            case Action::Edit::Copy: clipboard_.SetText(box.Copy()); break;
            case Action::Edit::Undo: box.Undo(); break;
            case Action::Edit::Redo: box.Redo(); break;
            case Action::Edit::Delete: box.DeleteSelection(); break;
            case Action::Edit::SelectAll: box.SelectAll(); break;
          }
          fuzz::Check(!kivtest::HasLoneSurrogate(clipboard_.GetText()) || clipboardFromHost_,
                      "a box copied a lone surrogate");
          break;
        }
        case Action::Kind::Select: FieldOf(a).slot.Box().Select(a.anchor, a.caret); break;
        case Action::Kind::SetClipboard:
          clipboard_.SetText(a.text);
          clipboardFromHost_ = kivtest::HasLoneSurrogate(clipboard_.GetText());
          break;
        case Action::Kind::Focus:
        case Action::Kind::Tab: MoveFocus(a); break;
        case Action::Kind::SendKeys: Form().SendKeys(a.text, a.back); break;
        case Action::Kind::AnswerMessageBoxes: form_.SetAnswer(static_cast<std::int32_t>(a.anchor) - 1); break;
        case Action::Kind::Idle: Form().Idle(); break;
        case Action::Kind::PendingKeys: Form().ProcessPendingKeys(); break;
        case Action::Kind::Deactivate: Form().Deactivate(); break;
        case Action::Kind::Activate: Form().Activate(); break;
        case Action::Kind::Toolkit: toolkit_ = !toolkit_; break;
        case Action::Kind::DesignMode: form_.SetDesignMode(!form_.DesignMode()); break;
        case Action::Kind::Handler: {
          if (handlers_++ > 8) break;
          const auto events = typelib::Events();
          const typelib::EventInfo& e = events[a.selector % events.size()];
          if (e.parameters.empty()) break;
          form_.AddHandler(FieldOf(a), e.dispid, a.anchor % e.parameters.size(), ToVariant(a.value));
          break;
        }
        case Action::Kind::BoxChar: FieldOf(a).slot.Box().Char(a.unit); break;  // straight into the box
        case Action::Kind::Click:
        case Action::Kind::EscapeSequence:
        case Action::Kind::Resize: break;
      }
    } catch (const PlatformError&) {
      // A failure of a member or of a key reaches the caller: the host goes on.
    }
    Form().ClearFailures();
    Form().ClearFocusLog();
  }

  void CheckInvariants() {
    for (ScriptedForm::Field* f : fields_) {
      const std::string fault = kivtest::BoxFault(f->slot.Box());
      fuzz::Check(fault.empty(), "a box: " + fault);
      const auto& shown = f->slot.MessageBoxes();
      for (std::size_t i = seenBoxes_[f == fields_[0] ? 0 : 1]; i < shown.size(); ++i) {
        fuzz::Check(!kivtest::HasLoneSurrogate(shown[i].prompt), "a lone surrogate in a message box");
      }
      seenBoxes_[f == fields_[0] ? 0 : 1] = shown.size();
    }
    sink_.str("");  // the transcript is checked by the host script target
    sink_.clear();
  }

  kivtest::ByteReader& in_;
  fuzz::FuzzPlatform services_;
  std::ostringstream sink_;
  host::Transcript out_{sink_};
  TextClipboard clipboard_;
  ScriptedForm form_{out_, services_.platform};
  std::array<ScriptedForm::Field*, 2> fields_{};
  HeadlessButton* button_ = nullptr;
  bool toolkit_ = false;
  bool clipboardFromHost_ = false;
  int handlers_ = 0;
  // KIVINPUT_FUZZ_TRACE set: each action and its transcript go to stderr.
  bool trace_ = std::getenv("KIVINPUT_FUZZ_TRACE") != nullptr;
  std::string what_;
  std::array<std::size_t, 2> seenBoxes_{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kivtest::ByteReader in(data, size);
  Harness(in).Run();
  return 0;
}
