#include "web/host/HostSession.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <filesystem>
#include <utility>

#include <kivinput/binding/ConnectionPoint.h>
#include <kivinput/binding/TypeLibrary.h>
#include <kivinput/control/EntryDescription.h>
#include <kivinput/platform/interfaces/Keys.h>
#include <kivinput/platform/maskedit/MaskedEditBox.h>
#include <kivinput/platform/oleaut/CharConv.h>
#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/platform/oleaut/Text.h>
#include <kivinput/web/WebForm.h>
#include "apps/host/HeadlessFront.h"
#include "apps/host/ValueLiterals.h"

namespace kiv::web {

using emscripten::val;

namespace {

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonNumber(double v) {
  // A whole number below 100,000 (places in twips, font sizes) as an
  // integer: the text the shortest form gives (below 10^5 the fixed form is
  // never longer than the exponent form), without its search for digits,
  // which made a large form's layout slow.
  if (v > -1e5 && v < 1e5 && v == static_cast<double>(static_cast<int>(v)) && !(v == 0 && std::signbit(v))) {
    return std::to_string(static_cast<int>(v));
  }
  char buf[64];
  const auto r = ToChars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The texts of the numbers one layout writes that are not whole (a form's
// fields mostly share a font size such as 8.25): each found once.
class NumberTexts {
 public:
  const std::string& operator()(double v) {
    for (const auto& [value, text] : seen_) {
      if (value == v && std::signbit(value) == std::signbit(v)) return text;
    }
    return seen_.emplace_back(v, JsonNumber(v)).second;
  }

 private:
  std::vector<std::pair<double, std::string>> seen_;
};

std::string FontJson(const FontRef& font, NumberTexts& numbers) {
  if (!font) return "null";
  const auto flag = [](bool b) { return b ? "true" : "false"; };
  return "{\"name\":" + JsonString(ToUtf8(font->Name())) + ",\"size\":" + numbers(font->Size()) +
         ",\"bold\":" + flag(font->Bold()) + ",\"italic\":" + flag(font->Italic()) +
         ",\"underline\":" + flag(font->Underline()) + ",\"strikethrough\":" + flag(font->Strikethrough()) + "}";
}

std::string PlaceJson(double left, double top, double width, double height) {
  return ",\"left\":" + JsonNumber(left) + ",\"top\":" + JsonNumber(top) + ",\"width\":" + JsonNumber(width) +
         ",\"height\":" + JsonNumber(height);
}

}  // namespace

// What a command asks of the person at the page, waiting for the driver.
struct HostSession::Request {
  enum Kind { TabKey, Keys, FocusMove, ButtonClick } kind = Keys;
  bool backwards = false;
  std::deque<host::KeyChord> keys;
  int field = -1;
  std::string button;
};

// The headless front end, except that a person's input stops at its request.
class HostSession::Front final : public host::HeadlessFront {
 public:
  Front(host::ScriptHost& host, HostSession& session) : HeadlessFront(host), session_(session) {}

  void Focus(std::string_view name, bool toolkit) override {
    // A host program's SetFocus is a call; the toolkit's focus arrives from
    // the page (a field's box takes it). A button's focus is the form's.
    const std::vector<host::FrontField*> fields = Fields();
    const auto it = std::find(fields.begin(), fields.end(), FindField(name));
    if (!toolkit || it == fields.end()) {
      HeadlessFront::Focus(name, toolkit);
      return;
    }
    auto r = std::make_unique<Request>();
    r->kind = Request::FocusMove;
    r->field = static_cast<int>(it - fields.begin());
    session_.pending_ = std::move(r);
  }
  void Tab(bool backwards, bool) override {
    auto r = std::make_unique<Request>();
    r->kind = Request::TabKey;
    r->backwards = backwards;
    session_.pending_ = std::move(r);
  }
  void PressKey(const host::KeyChord& key, bool) override {
    auto r = std::make_unique<Request>();
    r->keys.push_back(key);
    session_.pending_ = std::move(r);
  }
  // A script's press is a click on the page's button; the page's click
  // comes back through PressButton, outside any command, and is the form's.
  bool Press(std::string_view name, bool toolkit) override {
    if (!session_.inCommand_) return HeadlessFront::Press(name, toolkit);
    auto r = std::make_unique<Request>();
    r->kind = Request::ButtonClick;
    r->button = std::string(name);
    session_.pending_ = std::move(r);
    return true;
  }
  void Type(TextView text, bool) override {
    auto r = std::make_unique<Request>();
    for (const char16_t c : text) r->keys.push_back({MaskedEditBox::KeyCodeFor(c), 0, c});
    session_.pending_ = std::move(r);
  }

 private:
  HostSession& session_;
};

HostSession::HostSession() {
  auto front = std::make_unique<Front>(host_, *this);
  front_ = front.get();
  host_.UseFront(std::move(front));
}

HostSession::~HostSession() = default;

std::string HostSession::RunLine(const std::string& line, int number) {
  pending_.reset();
  struct InCommand {
    bool& flag;
    explicit InCommand(bool& f) : flag(f) { flag = true; }
    ~InCommand() { flag = false; }
  } inCommand(inCommand_);
  try {
    host_.RunLine(line, number);
  } catch (const host::ScriptError& e) {
    pending_.reset();
    HookMessageBoxes();
    return e.what();
  } catch (const std::exception& e) {
    pending_.reset();
    HookMessageBoxes();
    return std::string("the host failed: ") + e.what();
  }
  HookMessageBoxes();
  return {};
}

std::string HostSession::Pending() const {
  if (!pending_) return "null";
  switch (pending_->kind) {
    case Request::TabKey:
      return std::string("{\"kind\":\"tab\",\"back\":") + (pending_->backwards ? "true" : "false") + "}";
    case Request::FocusMove:
      return "{\"kind\":\"focus\",\"field\":" + std::to_string(pending_->field) + "}";
    case Request::ButtonClick:
      return "{\"kind\":\"click\",\"button\":" + JsonString(pending_->button) + "}";
    case Request::Keys:
      break;
  }
  std::string out = "{\"kind\":\"keys\",\"keys\":[";
  for (std::size_t i = 0; i < pending_->keys.size(); ++i) {
    const host::KeyChord& k = pending_->keys[i];
    if (i > 0) out += ',';
    out += "{\"keyCode\":" + std::to_string(k.keyCode) + ",\"shift\":" + std::to_string(k.shift) +
           ",\"ch\":" + std::to_string(static_cast<int>(k.ch)) + "}";
  }
  return out + "]}";
}

void HostSession::Finish() {
  pending_.reset();
  host_.WriteFailures();
  HookMessageBoxes();
}

std::string HostSession::TakeOutput() { return std::exchange(out_, std::ostringstream()).str(); }

bool HostSession::TakeStructureChanged() { return std::exchange(structureChanged_, false); }

std::string HostSession::FileArgument(const std::string& line) {
  std::string_view rest(line);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  std::size_t end = 0;
  while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
  const std::string keyword = host::AsciiLower(rest.substr(0, end));
  if (keyword != "save" && keyword != "load") return {};
  try {
    const std::vector<host::Token> tokens = host::Tokenize(rest.substr(end));
    if (tokens.size() == 1 && tokens[0].kind != host::Token::Equals) return tokens[0].text;
  } catch (const host::ScriptError&) {
    // the line itself will say what is wrong with it
  }
  return {};
}

void HostSession::SetWorkingFolder(const std::string& folder) {
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
}

// Every message box of a field reaches the page too, after the host has
// written and answered it, so that the field shows its dialog.
void HostSession::HookMessageBoxes() {
  const std::vector<host::FrontField*> fields = front_->Fields();
  if (fields == hooked_) return;
  hooked_ = fields;
  structureChanged_ = true;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    auto& field = static_cast<host::ScriptedForm::Field&>(*fields[i]);
    // A Change reaches the page too (after the host's own handlers): a field
    // shown as refused looks again at whether its entry is acceptable now.
    if (auto* point = dynamic_cast<ConnectionPoint*>(&field.transcript.Events())) {
      point->Advise([this, index = static_cast<int>(i)](std::int32_t dispid, std::span<Variant>) {
        if (dispid == typelib::event_id::Change && !handler_.isUndefined() && !handler_.isNull()) {
          handler_.call<val>("event", index, std::string("change"), val::object());
        }
      });
    }
    if (field.slot.onMessageBox == nullptr) continue;
    field.slot.onMessageBox = [this, index = static_cast<int>(i), host = std::move(field.slot.onMessageBox)](
                                  const MessageBoxCall& call) -> std::int32_t {
      const std::int32_t answer = host(call);
      if (!handler_.isUndefined() && !handler_.isNull()) {
        handler_.call<val>("messageBox", index, ToUtf8(call.prompt), call.style, ToUtf8(call.caption));
      }
      return answer;
    };
  }
}

host::ScriptedForm::Field& HostSession::At(int field) {
  // Between commands the fields are those of the last command's end: the
  // page asks for each of them at every redraw, and making the list anew
  // each time made opening a large form quadratic. During a command they
  // may change, so they are asked for.
  std::vector<host::FrontField*> asked;
  if (inCommand_) asked = front_->Fields();
  const std::vector<host::FrontField*>& fields = inCommand_ ? asked : hooked_;
  if (field < 0 || field >= static_cast<int>(fields.size())) Raise(ErrorCode::InvalidProcedureCall);
  return static_cast<host::ScriptedForm::Field&>(*fields[static_cast<std::size_t>(field)]);
}

// Input from the page as the script's deliver mode has it: a toolkit's
// events (a failure is reported, and written when the command ends) or a
// host program's calls (a failure is the command's "error" line).
template <class Operation>
void HostSession::Deliver(Operation&& operation) {
  FormRuntime& form = host_.Form().Form();
  if (host_.ToolkitDelivery()) {
    form.ToolkitEvent(std::forward<Operation>(operation));
    return;
  }
  try {
    operation();
  } catch (const PlatformError& e) {
    host_.Out().Line("error " + std::to_string(e.number()) + " " + e.description());
  }
}

int HostSession::FieldCount() { return static_cast<int>(inCommand_ ? front_->Fields().size() : hooked_.size()); }
std::string HostSession::FieldName(int field) { return ToUtf8(At(field).ControlName()); }

int HostSession::Active() {
  const HeadlessControl* active = host_.Form().Form().Active();
  const std::vector<host::FrontField*> fields = front_->Fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (&static_cast<host::ScriptedForm::Field*>(fields[i])->slot == active) return static_cast<int>(i);
  }
  return -1;
}

void HostSession::FocusField(int field) {
  host::ScriptedForm::Field& f = At(field);
  if (host_.Form().Form().Active() == &f.slot) return;
  if (pending_ && pending_->kind == Request::FocusMove) pending_.reset();
  host_.Form().Form().ToolkitMovedFocus(f.slot);
}

void HostSession::Tab(bool backwards) {
  // The Tab key the script's `key Tab` asked for is a key like any other.
  if (pending_ && pending_->kind == Request::Keys && !pending_->keys.empty() && pending_->keys.front().keyCode == 9) {
    PressKey(Active(), 9, backwards ? 1 : 0, u'\t');
    return;
  }
  if (pending_ && pending_->kind == Request::TabKey) pending_.reset();
  Deliver([&] { host_.Form().Form().Tab(backwards); });
}

void HostSession::ActivateWindow(bool active) {
  Deliver([&] {
    FormRuntime& form = host_.Form().Form();
    if (active) {
      form.Activate();
    } else {
      form.Deactivate();
    }
  });
}

void HostSession::PressKey(int, int keyCode, int shift, int ch) {
  // A key the script asked for keeps the character its chord types (Ctrl+A
  // types its control code; the page's key event carries none).
  if (pending_ && pending_->kind == Request::Keys && !pending_->keys.empty() &&
      pending_->keys.front().keyCode == keyCode && pending_->keys.front().shift == shift) {
    ch = pending_->keys.front().ch;
    pending_->keys.pop_front();
  } else if ((shift & keymod::Ctrl) != 0 && (shift & keymod::Alt) == 0 && vk::IsLetter(static_cast<std::int16_t>(keyCode))) {
    ch = keyCode - 'A' + 1;  // a person's Ctrl+letter types its control code, as the host's key names have it
  }
  Deliver([&] {
    host_.Form().Form().PressKey(static_cast<std::int16_t>(keyCode), static_cast<std::int16_t>(shift),
                                 static_cast<char16_t>(ch));
  });
}

// The browser keeps Ctrl+C, Ctrl+X and Ctrl+V (and Shift+Insert) for its
// clipboard: the field sees copy, cut and paste instead of the keys. When the
// script asked for one of those keys, the form gets the key, as it gets it
// on every other front end.
bool HostSession::TakeClipboardKey(std::int16_t keyCode, std::int16_t shift) {
  if (!pending_ || pending_->kind != Request::Keys || pending_->keys.empty()) return false;
  const host::KeyChord k = pending_->keys.front();
  if (k.keyCode != keyCode || k.shift != shift) return false;
  PressKey(Active(), k.keyCode, k.shift, k.ch);
  return true;
}

void HostSession::Paste(int field, const std::string& text) {
  if (TakeClipboardKey(86, 2) || TakeClipboardKey(45, 1)) return;
  host::ScriptedForm::Field& f = At(field);
  const Text t = FromUtf8(text);
  Deliver([&] { f.slot.Box().Paste(t); });
}

bool HostSession::Run(int field, const std::string& command) {
  host::ScriptedForm::Field& f = At(field);
  const MaskedEditBox::Command c = EditCommandNamed(command);
  if (c == MaskedEditBox::Command::None) return false;
  if ((c == MaskedEditBox::Command::Copy && (TakeClipboardKey(67, 2) || TakeClipboardKey(45, 2))) ||
      (c == MaskedEditBox::Command::Cut && (TakeClipboardKey(88, 2) || TakeClipboardKey(46, 1)))) {
    return true;
  }
  Deliver([&] { f.slot.Box().Run(c); });
  return true;
}

bool HostSession::CanRun(int field, const std::string& command) {
  const MaskedEditBox::Command c = EditCommandNamed(command);
  return c != MaskedEditBox::Command::None && At(field).slot.Box().CanRun(c);
}

void HostSession::Click(int field, int pos, bool extend) {
  host::ScriptedForm::Field& f = At(field);
  Deliver([&] { f.slot.Box().Click(static_cast<std::size_t>(std::max(pos, 0)), extend); });
}

void HostSession::DragTo(int field, int pos) { At(field).slot.Box().DragTo(static_cast<std::size_t>(std::max(pos, 0))); }

std::string HostSession::FieldText(int field) { return ToUtf8(At(field).slot.Box().TextRef()); }
int HostSession::Anchor(int field) { return static_cast<int>(At(field).slot.Box().Anchor()); }
int HostSession::Caret(int field) { return static_cast<int>(At(field).slot.Box().Caret()); }
bool HostSession::Focused(int field) { return At(field).slot.Box().Focused(); }
bool HostSession::Enabled(int field) { return At(field).slot.Box().IsEnabled(); }
std::string HostSession::Clipboard() { return ToUtf8(host_.Clipboard().GetText()); }
void HostSession::SetClipboard(const std::string& text) { host_.Clipboard().SetText(FromUtf8(text)); }

std::string HostSession::Get(int field, const std::string& name) { return GetByName(*At(field).dispatch, name); }

std::string HostSession::Put(int field, const std::string& name, const std::string& value) {
  std::string result = PutByName(*At(field).dispatch, name, value);
  if (!inCommand_) HookMessageBoxes();  // a TabIndex put reorders the fields
  return result;
}

bool HostSession::Acceptable(int field) { return At(field).control.IsAcceptable(); }

std::string HostSession::Accepts(int field) { return ToUtf8(DescribeEntry(At(field).control)); }

std::string HostSession::TakeFailure() { return {}; }  // the transcript has them

std::string HostSession::Caption() { return ToUtf8(host_.Form().Caption()); }

std::string HostSession::Layout() {
  host::ScriptedForm& form = host_.Form();
  FormRuntime& controls = form.Form();
  std::vector<std::string> rows;
  NumberTexts numbers;
  const auto labelsBefore = [&](std::size_t count, std::size_t& next) {
    const std::vector<host::ScriptedForm::Label>& labels = form.Labels();
    for (; next < labels.size() && labels[next].before <= count; ++next) {
      const host::ScriptedForm::Label& l = labels[next];
      rows.push_back("{\"kind\":\"label\",\"name\":" + JsonString(ToUtf8(l.name)) + ",\"caption\":" +
                     JsonString(ToUtf8(l.caption)) + ",\"font\":" + FontJson(l.font, numbers) +
                     PlaceJson(l.place.left, l.place.top, l.place.width, l.place.height) + "}");
    }
  };
  std::size_t nextLabel = 0;
  int fieldIndex = 0;
  for (std::size_t i = 0; i < controls.ControlCount(); ++i) {
    labelsBefore(i, nextLabel);
    const host::ScriptedForm::Placement p = form.PlacementAt(i);
    const std::string place = PlaceJson(p.left, p.top, p.width, p.height);
    if (host::ScriptedForm::Field* f = form.FieldAt(i)) {
      KivInput& c = f->control;
      rows.push_back("{\"kind\":\"field\",\"field\":" + std::to_string(fieldIndex++) + ",\"name\":" +
                     JsonString(ToUtf8(f->Name())) + ",\"font\":" + FontJson(c.GetFont(), numbers) + ",\"foreColor\":" +
                     std::to_string(c.GetForeColor()) + ",\"backColor\":" + std::to_string(c.GetBackColor()) +
                     ",\"enabled\":" + (f->slot.Box().IsEnabled() ? "true" : "false") + place + "}");
    } else {
      const HeadlessControl& b = controls.ControlAt(i);
      const auto* button = dynamic_cast<const HeadlessButton*>(&b);
      rows.push_back("{\"kind\":\"button\",\"name\":" + JsonString(ToUtf8(b.StoredName())) + ",\"enabled\":" +
                     (button == nullptr || button->enabled ? "true" : "false") + place + "}");
    }
  }
  labelsBefore(controls.ControlCount(), nextLabel);
  std::string out = "{\"caption\":" + JsonString(ToUtf8(form.Caption())) + ",\"locale\":" +
                    JsonString(ToUtf8(form.Locale())) + ",\"controls\":[";
  for (std::size_t i = 0; i < rows.size(); ++i) out += (i > 0 ? "," : "") + rows[i];
  return out + "]}";
}

void HostSession::PressButton(const std::string& name) {
  if (!front_->ButtonTag(name)) Raise(ErrorCode::InvalidProcedureCall, "no button " + name);
  if (pending_ && pending_->kind == Request::ButtonClick) pending_.reset();
  front_->Press(name, host_.ToolkitDelivery());
}

}  // namespace kiv::web
