// Fuzz target: bytes decoded as a sequence of actions against two fields and
// a button on a headless form, the way the scripted host drives them: puts,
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
// - the action ends (libFuzzer's timeout), and its transcript stays bounded.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "apps/host/HostForm.h"
#include "binding/TypeLibrary.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Keys.h"
#include "platform/container/TextClipboard.h"
#include "platform/maskedit/EditMask.h"
#include "platform/oleaut/Errors.h"

namespace {

using namespace kiv;
using kiv::host::HostForm;

constexpr std::size_t kMaxActions = 200;
constexpr std::size_t kMaxTranscriptPerAction = 1 << 20;

// Texts that mean something to a field, and code units that are trouble.
constexpr std::u16string_view kTexts[] = {
    u"", u"12/02/1998", u"100398", u"31/02/1998", u"1,5", u"1.5", u"-12", u"40000", u"1e400", u"25:61",
    u"10:30", u"##/##/####", u"##:##", u"(###) ###-####", u"\\", u"&&&", u"AAA-999", u"canfocus", u"Tahoma",
    u"\U0001F600", u"\u00F1", u"{TAB}", u"abc"};
constexpr char16_t kUnits[] = {u'0', u'5', u'9', u'a', u'Z', u'-', u'.', u',', u'/', u':', u' ', u'_',
                               u'\b', u'\t', u'\r', u'\n', 0, 1, 22, 26, 0x7F, 0xD83D, 0xDE00, 0xDC00,
                               0xD800, 0xFFFF, 0x00F1, 0x00DF};
constexpr std::u16string_view kKeyWords[] = {u"{TAB}", u"{ENTER}", u"~", u"{BS}", u"{DEL}", u"{LEFT}",
                                             u"{RIGHT}", u"{HOME}", u"{END}", u"+", u"^", u"%", u"{",
                                             u"}", u"(", u"1", u"a", u"{{}", u"{UNKNOWN}"};
constexpr std::int16_t kKeyCodes[] = {vk::Back, vk::Tab, vk::Return, vk::Escape, vk::Space,
                                      vk::End, vk::Home, vk::Left, vk::Up, vk::Right, vk::Down,
                                      vk::Insert, vk::Delete, vk::F1, 'A', 'C', 'V', 'X', 'Y', 'Z',
                                      '0', '5', 0, 189, 190};

char16_t Unit(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? kUnits[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kUnits) - 1)]
                          : in.ConsumeIntegral<char16_t>();
}

Text SomeText(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return Text(kTexts[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kTexts) - 1)]);
  Text t;
  const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, 12);
  for (std::size_t i = 0; i < n; ++i) t.push_back(Unit(in));
  return t;
}

Variant SomeValue(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 11)) {
    case 0: return Variant();
    case 1: return Variant::Null();
    case 2: return Variant::Integer(in.ConsumeIntegral<std::int16_t>());
    case 3: return Variant::Long(in.ConsumeIntegralInRange<std::int32_t>(-2, 20));  // enumerations
    case 4: return Variant::Long(in.ConsumeIntegral<std::int32_t>());
    case 5: return Variant::Single(in.ConsumeFloatingPoint<float>());
    case 6: return Variant::Double(in.ConsumeFloatingPoint<double>());
    case 7: return Variant::Date(in.ConsumeFloatingPointInRange<double>(-700000, 3000000));
    case 8: return Variant::Boolean(in.ConsumeBool());
    case 9: return Variant::Object(nullptr);
    case 10: {
      auto font = std::make_shared<Font>(SomeText(in), in.ConsumeFloatingPointInRange<double>(-10, 3000),
                                         in.ConsumeBool(), in.ConsumeBool());
      return Variant::Object(std::move(font));
    }
    default: return Variant::String(SomeText(in));
  }
}

class Harness {
 public:
  explicit Harness(FuzzedDataProvider& in) : in_(in) {
    form_.SetClipboard(&clipboard_);
    fields_[0] = &form_.AddKivInput(u"txtA", u"");
    fields_[1] = &form_.AddKivInput(u"txtB", u"");
    button_ = &form_.AddButton(u"cmdB", in.ConsumeBool() ? u"canfocus" : u"");
  }

  void Run() {
    for (std::size_t n = 0; n < kMaxActions && in_.remaining_bytes() > 0; ++n) {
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
  HostForm::Field& SomeField() { return *fields_[in_.ConsumeIntegralInRange<int>(0, 1)]; }
  HeadlessForm& Form() { return form_.Form(); }

  HeadlessControl& SomeControl() {
    const int i = in_.ConsumeIntegralInRange<int>(0, 2);
    return i == 2 ? static_cast<HeadlessControl&>(*button_) : static_cast<HeadlessControl&>(fields_[i]->slot);
  }

  void Invoke(HostForm::Field& f) {
    const auto functions = typelib::Functions();
    const typelib::FunctionInfo& fn = functions[in_.ConsumeIntegralInRange<std::size_t>(0, functions.size() - 1)];
    Variant result;
    Variant value = SomeValue(in_);
    ExcepInfo excep;
    what_ += " " + std::string(fn.member->name) + " " + std::string(typelib::AccessorName(fn.accessor)) + " " +
             std::string(VarTypeName(value.type()));
    if (value.IsString()) what_ += " \"" + ToUtf8(value.AsString()) + "\"";
    if (value.IsNumber()) what_ += " " + std::to_string(value.NumericValue());
    switch (fn.accessor) {
      case typelib::Accessor::Get:
        if (hr::Succeeded(f.dispatch->Invoke(fn.member->dispid, dispatch::PropertyGet, {}, &result, &excep)) &&
            result.IsString()) {
          fuzz::Check(!fuzz::HasLoneSurrogate(result.AsString()), "a get gave a lone surrogate");
        }
        break;
      case typelib::Accessor::Put:
        (void)f.dispatch->Invoke(fn.member->dispid, dispatch::PropertyPut, std::span<Variant>(&value, 1), nullptr,
                                 &excep);
        break;
      case typelib::Accessor::PutRef:
        (void)f.dispatch->Invoke(fn.member->dispid, dispatch::PropertyPutRef, std::span<Variant>(&value, 1),
                                 nullptr, &excep);
        break;
      case typelib::Accessor::Method:
        (void)f.dispatch->Invoke(fn.member->dispid, dispatch::Method, {}, nullptr, &excep);
        break;
    }
  }

  void PressKey() {
    const std::int16_t code = kKeyCodes[in_.ConsumeIntegralInRange<std::size_t>(0, std::size(kKeyCodes) - 1)];
    const auto shift = static_cast<std::int16_t>(in_.ConsumeIntegralInRange<int>(0, 7));
    char16_t ch = 0;
    if (code >= 'A' && code <= 'Z') {
      ch = (shift & keymod::Ctrl) ? static_cast<char16_t>(code - 'A' + 1)
           : (shift & keymod::Alt) ? 0
           : (shift & keymod::Shift) ? static_cast<char16_t>(code)
                                     : static_cast<char16_t>(code + 32);
    } else if (code == vk::Back || code == vk::Tab || code == vk::Return || code == vk::Space ||
               code == vk::Escape || (code >= '0' && code <= '9')) {
      ch = static_cast<char16_t>(code);
    }
    if (in_.ConsumeBool()) ch = Unit(in_);
    Deliver([&] { Form().PressKey(code, shift, ch); });
  }

  void SendKeys() {
    Text keys;
    const std::size_t n = in_.ConsumeIntegralInRange<std::size_t>(0, 6);
    for (std::size_t i = 0; i < n; ++i) keys += kKeyWords[in_.ConsumeIntegralInRange<std::size_t>(0, std::size(kKeyWords) - 1)];
    Form().SendKeys(keys, in_.ConsumeBool());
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

  void MoveFocus() {
    HostForm::Field* from = nullptr;
    for (HostForm::Field* f : fields_) {
      if (Form().Active() == &f->slot) from = f;
    }
    const bool quiet = Form().PendingKeyCount() == 0 && !form_.DesignMode();
    const std::size_t boxes = from != nullptr ? from->slot.MessageBoxes().size() : 0;
    const int how = in_.ConsumeIntegralInRange<int>(0, 3);
    what_ += " focus move " + std::to_string(how);
    switch (how) {
      case 0: Form().Focus(SomeControl()); break;
      case 1: Form().ToolkitMovedFocus(SomeControl()); break;
      case 2: Deliver([&] { Form().Tab(false); }); break;
      default: Deliver([&] { Form().Tab(true); }); break;
    }
    // A refusal with a message box keeps the focus on the field it refused,
    // unless the host has disabled the field, which then cannot hold it.
    if (from != nullptr && quiet && from->slot.MessageBoxes().size() > boxes && from->slot.Box().IsEnabled()) {
      fuzz::Check(Form().Active() == &from->slot, "the focus left a field whose entry was refused");
    }
  }

  void Step() {
    try {
      const int op = in_.ConsumeIntegralInRange<int>(0, 18);
      what_ = "op " + std::to_string(op);
      switch (op) {
        case 0:
        case 1:
        case 2: Invoke(SomeField()); break;
        case 3:
        case 4: {
          const char16_t unit = Unit(in_);
          Deliver([&] { Form().PressKey(MaskedEditBox::KeyCodeFor(unit), 0, unit); });
          break;
        }
        case 5:
        case 6: PressKey(); break;
        case 7: {
          const Text text = SomeText(in_);
          Deliver([&] { Form().Type(text); });
          break;
        }
        case 8: SomeField().slot.Box().Paste(SomeText(in_)); break;
        case 9: {
          MaskedEditBox& box = SomeField().slot.Box();
          switch (in_.ConsumeIntegralInRange<int>(0, 5)) {
            case 0: clipboard_.SetText(box.Cut()); break;
            case 1: clipboard_.SetText(box.Copy()); break;
            case 2: box.Undo(); break;
            case 3: box.Redo(); break;
            case 4: box.DeleteSelection(); break;
            default: box.SelectAll(); break;
          }
          fuzz::Check(!fuzz::HasLoneSurrogate(clipboard_.GetText()) || clipboardFromHost_,
                      "a box copied a lone surrogate");
          break;
        }
        case 10: {
          const auto anchor = in_.ConsumeIntegralInRange<std::size_t>(0, 40);
          SomeField().slot.Box().Select(anchor, in_.ConsumeIntegralInRange<std::size_t>(0, 40));
          break;
        }
        case 11:
          clipboard_.SetText(SomeText(in_));
          clipboardFromHost_ = fuzz::HasLoneSurrogate(clipboard_.GetText());
          break;
        case 12:
        case 13: MoveFocus(); break;
        case 14: SendKeys(); break;
        case 15: form_.SetAnswer(in_.ConsumeIntegralInRange<std::int32_t>(-1, 8)); break;
        case 16:
          switch (in_.ConsumeIntegralInRange<int>(0, 5)) {
            case 0: Form().Idle(); break;
            case 1: Form().ProcessPendingKeys(); break;
            case 2: Form().Deactivate(); break;
            case 3: Form().Activate(); break;
            case 4: toolkit_ = !toolkit_; break;
            default: form_.SetDesignMode(!form_.DesignMode()); break;
          }
          break;
        case 17: {
          if (handlers_++ > 8) break;
          const auto events = typelib::Events();
          const typelib::EventInfo& e = events[in_.ConsumeIntegralInRange<std::size_t>(0, events.size() - 1)];
          if (e.parameters.empty()) break;
          HostForm::Field& f = SomeField();
          const auto arg = in_.ConsumeIntegralInRange<std::size_t>(0, e.parameters.size() - 1);
          form_.AddHandler(f, e.dispid, arg, SomeValue(in_));
          break;
        }
        default: {
          // The field's own keys and focus, straight into its box.
          MaskedEditBox& box = SomeField().slot.Box();
          box.Char(Unit(in_));
          break;
        }
      }
    } catch (const PlatformError&) {
      // A failure of a member or of a key reaches the caller: the host goes on.
    }
    Form().ClearFailures();
    Form().ClearFocusLog();
  }

  void CheckInvariants() {
    for (HostForm::Field* f : fields_) {
      MaskedEditBox& box = f->slot.Box();
      const Text& text = box.TextRef();
      const Text mask = box.GetMask();
      if (!mask.empty()) {
        fuzz::Check(EditMask(mask).EmptyLayout(box.PromptChar()).size() == text.size(),
                    "the text and the mask differ in length");
      }
      fuzz::Check(!fuzz::HasLoneSurrogate(text), "a lone surrogate in a box's text");
      fuzz::Check(!fuzz::HasLoneSurrogate(box.GetClipText()), "a lone surrogate in a box's ClipText");
      fuzz::Check(box.Caret() <= text.size() && box.Anchor() <= text.size(), "the selection is beyond the text");
      const auto& shown = f->slot.MessageBoxes();
      for (std::size_t i = seenBoxes_[f == fields_[0] ? 0 : 1]; i < shown.size(); ++i) {
        fuzz::Check(!fuzz::HasLoneSurrogate(shown[i].prompt), "a lone surrogate in a message box");
      }
      seenBoxes_[f == fields_[0] ? 0 : 1] = shown.size();
    }
    sink_.str("");  // the transcript is checked by the host script target
    sink_.clear();
  }

  FuzzedDataProvider& in_;
  fuzz::FuzzPlatform services_;
  std::ostringstream sink_;
  host::Transcript out_{sink_};
  TextClipboard clipboard_;
  HostForm form_{out_, services_.platform};
  std::array<HostForm::Field*, 2> fields_{};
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
  FuzzedDataProvider in(data, size);
  Harness(in).Run();
  return 0;
}
