#include <kivinput/web/WebForm.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <optional>
#include <string_view>

#include <kivinput/binding/TypeLibrary.h>
#include <kivinput/control/EntryDescription.h>
#include <kivinput/platform/interfaces/Clipboard.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv::web {

namespace {

using emscripten::val;

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

const typelib::EnumInfo* EnumerationOf(const typelib::MemberInfo& member) {
  return typelib::FindEnumeration(typelib::TypeName(member.type));
}

// A member's name without its lower-case prefix: "ccDate" -> "date",
// "vvBOM_Mas1" -> "bom_mas1".
std::string WithoutPrefix(std::string_view name) {
  std::size_t i = 0;
  while (i < name.size() && std::islower(static_cast<unsigned char>(name[i])) != 0) ++i;
  return Lower(name.substr(i));
}

std::optional<std::int32_t> EnumValue(const typelib::EnumInfo& e, const std::string& text) {
  const std::string wanted = Lower(text);
  for (const typelib::EnumMemberInfo& m : e.members) {
    if (Lower(m.name) == wanted || WithoutPrefix(m.name) == wanted) return m.value;
  }
  std::int32_t number = 0;
  const char* end = text.data() + text.size();
  if (!text.empty() && std::from_chars(text.data(), end, number).ptr == end) return number;
  return std::nullopt;
}

// The edit commands by the names the page uses.
struct NamedCommand {
  std::string_view name;
  MaskedEditBox::Command command;
};
constexpr NamedCommand kCommands[] = {
    {"copy", MaskedEditBox::Command::Copy},           {"cut", MaskedEditBox::Command::Cut},
    {"paste", MaskedEditBox::Command::Paste},         {"undo", MaskedEditBox::Command::Undo},
    {"redo", MaskedEditBox::Command::Redo},           {"selectall", MaskedEditBox::Command::SelectAll},
    {"delete", MaskedEditBox::Command::DeleteSelection},
};

}  // namespace

MaskedEditBox::Command EditCommandNamed(const std::string& name) {
  const std::string n = Lower(name);
  for (const NamedCommand& c : kCommands) {
    if (c.name == n) return c.command;
  }
  return MaskedEditBox::Command::None;
}

namespace {

std::string DispatchFailure(HResult r, const ExcepInfo& excep, const std::string& name) {
  if (r == hr::Exception) return ToUtf8(excep.description);
  if (r == hr::UnknownName) return "no property \"" + name + "\"";
  return "the property \"" + name + "\" failed";
}

}  // namespace

// The page's clipboard as the box sees it: what a copy or cut leaves is read
// by the page (WebForm::Clipboard) and what the page pastes is put first.
// During a key the box reads nothing: the page's clipboard comes with the
// browser's paste event that follows the key.
class WebForm::ClipboardBridge final : public IClipboard {
 public:
  explicit ClipboardBridge(WebForm& form) : form_(form) {}
  kiv::Text GetText() override {
    if (form_.inKey_) {
      form_.pasteAsked_ = true;
      return {};
    }
    return FromUtf8(form_.clipboard_);
  }
  void SetText(const kiv::Text& text) override {
    form_.clipboard_ = ToUtf8(text);
    form_.clipboardWritten_ = true;
  }

 private:
  WebForm& form_;
};

struct WebForm::Field {
  Field(HeadlessEditSlot& s, const Platform& platform)
      : slot(s), control(s.Box(), s.Site(), platform), dispatch(std::make_shared<KivInputDispatch>(control)) {}
  ~Field() { dispatch->Disconnect(); }
  HeadlessEditSlot& slot;
  KivInput control;
  std::shared_ptr<KivInputDispatch> dispatch;
};

WebForm::WebForm() : page_(form_.AddButton(u"page")), clipboardBridge_(std::make_unique<ClipboardBridge>(*this)) {}
WebForm::~WebForm() = default;

WebForm::Field& WebForm::At(int field) const {
  if (field < 0 || field >= static_cast<int>(fields_.size())) Raise(ErrorCode::InvalidProcedureCall);
  return *fields_[static_cast<std::size_t>(field)];
}

int WebForm::AddField(const std::string& name) {
  HeadlessEditSlot& slot = form_.AddEdit(FromUtf8(name));
  fields_.push_back(std::make_unique<Field>(slot, DefaultPlatform()));
  const int index = static_cast<int>(fields_.size()) - 1;
  Field& f = *fields_.back();
  f.control.UserControl_InitProperties();
  slot.Box().SetClipboard(clipboardBridge_.get());
  slot.onResize = [&f] { f.control.UserControl_Resize(); };
  // The control's events to the page, with writable arguments.
  auto raise = [this, index](const char* name, val detail) {
    if (!handler_.isUndefined() && !handler_.isNull()) handler_.call<void>("event", index, std::string(name), detail);
    return detail;
  };
  auto keyEvent = [raise](const char* name, std::int16_t& keyCode, std::int16_t& shift) {
    val detail = val::object();
    detail.set("keyCode", keyCode);
    detail.set("shift", shift);
    detail = raise(name, detail);
    keyCode = static_cast<std::int16_t>(detail["keyCode"].as<int>());
    shift = static_cast<std::int16_t>(detail["shift"].as<int>());
  };
  slot.onKeyDown = [keyEvent](std::int16_t& k, std::int16_t& s) { keyEvent("keydown", k, s); };
  slot.onKeyUp = [keyEvent](std::int16_t& k, std::int16_t& s) { keyEvent("keyup", k, s); };
  slot.onKeyPress = [raise](std::int16_t& keyAscii) {
    val detail = val::object();
    detail.set("keyAscii", keyAscii);
    detail = raise("keypress", detail);
    keyAscii = static_cast<std::int16_t>(detail["keyAscii"].as<int>());
  };
  slot.onChange = [raise] { raise("change", val::object()); };
  slot.onError = [raise](kiv::Text& code, kiv::Text& message) {
    val detail = val::object();
    detail.set("sCodErr", ToUtf8(code));
    detail.set("sMsgErr", ToUtf8(message));
    detail = raise("error", detail);
    code = FromUtf8(detail["sCodErr"].as<std::string>());
    message = FromUtf8(detail["sMsgErr"].as<std::string>());
  };
  slot.onMessageBox = [this, index](const MessageBoxCall& call) -> std::int32_t {
    if (handler_.isUndefined() || handler_.isNull()) return 1;
    const val answer = handler_.call<val>("messageBox", index, ToUtf8(call.prompt), call.style, ToUtf8(call.caption));
    return answer.isNumber() ? answer.as<int>() : 1;
  };
  return index;
}

int WebForm::Active() const {
  const HeadlessControl* active = form_.Active();
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (&fields_[i]->slot == active) return static_cast<int>(i);
  }
  return -1;
}

void WebForm::FocusField(int field) {
  Field& f = At(field);
  if (form_.Active() == &f.slot) return;
  form_.ToolkitMovedFocus(f.slot);
}

void WebForm::FocusPage() {
  if (form_.Active() == &page_) return;
  form_.ToolkitMovedFocus(page_);
}

void WebForm::WindowActivated(bool active) {
  form_.ToolkitEvent([this, active] {
    if (active) {
      form_.Activate();
    } else {
      form_.Deactivate();
    }
  });
}

void WebForm::Tab(bool backwards) {
  form_.ToolkitEvent([this, backwards] { form_.Tab(backwards); });
}

void WebForm::KeyDown(int field, int keyCode, int shift) {
  Field& f = At(field);
  inKey_ = true;
  form_.ToolkitEvent([&] { f.slot.Box().KeyDown(static_cast<std::int16_t>(keyCode), static_cast<std::int16_t>(shift)); });
  inKey_ = false;
}

void WebForm::Char(int field, int unit) {
  Field& f = At(field);
  form_.ToolkitEvent([&] { f.slot.Box().Char(static_cast<char16_t>(unit)); });
}

void WebForm::KeyUp(int field, int keyCode, int shift) {
  Field& f = At(field);
  form_.ToolkitEvent([&] { f.slot.Box().KeyUp(static_cast<std::int16_t>(keyCode), static_cast<std::int16_t>(shift)); });
}

void WebForm::Paste(int field, const std::string& text) {
  Field& f = At(field);
  const kiv::Text t = FromUtf8(text);
  form_.ToolkitEvent([&] { f.slot.Box().Paste(t); });
}

bool WebForm::Run(int field, const std::string& command) {
  Field& f = At(field);
  const MaskedEditBox::Command c = EditCommandNamed(command);
  if (c == MaskedEditBox::Command::None) return false;
  form_.ToolkitEvent([&] { f.slot.Box().Run(c); });
  return true;
}

bool WebForm::CanRun(int field, const std::string& command) const {
  const MaskedEditBox::Command c = EditCommandNamed(command);
  return c != MaskedEditBox::Command::None && At(field).slot.Box().CanRun(c);
}

std::string WebForm::CommandForKey(int keyCode, int shift) {
  const MaskedEditBox::Command command =
      MaskedEditBox::CommandForKey(static_cast<std::int16_t>(keyCode), static_cast<std::int16_t>(shift));
  for (const NamedCommand& c : kCommands) {
    if (c.command == command) return std::string(c.name);
  }
  return {};
}

void WebForm::Click(int field, int pos, bool extend) {
  Field& f = At(field);
  form_.ToolkitEvent([&] { f.slot.Box().Click(static_cast<std::size_t>(std::max(pos, 0)), extend); });
}

void WebForm::DragTo(int field, int pos) {
  At(field).slot.Box().DragTo(static_cast<std::size_t>(std::max(pos, 0)));
}

std::string WebForm::FieldText(int field) const { return ToUtf8(At(field).slot.Box().TextRef()); }
int WebForm::Anchor(int field) const { return static_cast<int>(At(field).slot.Box().Anchor()); }
int WebForm::Caret(int field) const { return static_cast<int>(At(field).slot.Box().Caret()); }
bool WebForm::Focused(int field) const { return At(field).slot.Box().Focused(); }
bool WebForm::Enabled(int field) const { return At(field).slot.Box().IsEnabled(); }

std::string GetByName(KivInputDispatch& dispatch, const std::string& name) {
  std::int32_t dispid = 0;
  if (dispatch.GetIDOfName(FromUtf8(name), dispid) != hr::Ok) Raise(ErrorCode::MemberNotFound, "no property \"" + name + "\"");
  Variant result;
  ExcepInfo excep;
  const HResult r = dispatch.Invoke(dispid, dispatch::PropertyGet, {}, &result, &excep);
  if (!hr::Succeeded(r)) Raise(ErrorCode::InvalidPropertyValue, DispatchFailure(r, excep, name));
  if (const typelib::MemberInfo* member = typelib::FindMember(FromUtf8(name))) {
    if (const typelib::EnumInfo* e = EnumerationOf(*member)) {
      const std::int32_t v = oleaut::ToLong(result, DefaultPlatform().Settings());
      for (const typelib::EnumMemberInfo& m : e->members) {
        if (m.value == v) return std::string(m.name);
      }
    }
  }
  if (result.type() == VarType::Boolean) return oleaut::ToBoolean(result, DefaultPlatform().Settings()) ? "true" : "false";
  return ToUtf8(oleaut::ToText(result, DefaultPlatform().Settings()));
}

std::string PutByName(KivInputDispatch& dispatch, const std::string& name, const std::string& value) {
  std::int32_t dispid = 0;
  if (dispatch.GetIDOfName(FromUtf8(name), dispid) != hr::Ok) return "no property \"" + name + "\"";
  Variant v = Variant::String(FromUtf8(value));
  if (const typelib::MemberInfo* member = typelib::FindMember(FromUtf8(name))) {
    if (const typelib::EnumInfo* e = EnumerationOf(*member)) {
      const std::optional<std::int32_t> n = EnumValue(*e, value);
      if (!n) return "\"" + value + "\" is not a value of " + std::string(e->name);
      v = Variant::Long(*n);
    } else if (member->type == typelib::TypeRef::Boolean) {
      const std::string b = Lower(value);
      if (b == "true" || b == "" || b == Lower(name)) {
        v = Variant::Boolean(true);
      } else if (b == "false") {
        v = Variant::Boolean(false);
      }
    }
  }
  ExcepInfo excep;
  const HResult r = dispatch.Invoke(dispid, dispatch::PropertyPut, std::span<Variant>(&v, 1), nullptr, &excep);
  return hr::Succeeded(r) ? std::string() : DispatchFailure(r, excep, name);
}

std::string WebForm::Get(int field, const std::string& name) { return GetByName(*At(field).dispatch, name); }

std::string WebForm::Put(int field, const std::string& name, const std::string& value) {
  return PutByName(*At(field).dispatch, name, value);
}

bool WebForm::Acceptable(int field) { return At(field).control.IsAcceptable(); }

std::string WebForm::Accepts(int field) { return ToUtf8(DescribeEntry(At(field).control)); }

std::string WebForm::TakeFailure() {
  if (form_.Failures().empty()) return {};
  std::string text = form_.Failures().back().description();
  form_.ClearFailures();
  return text;
}

}  // namespace kiv::web
