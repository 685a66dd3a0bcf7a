#include "apps/host/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>

#include <kivinput/binding/IdlWriter.h>
#include <kivinput/binding/TypeLibrary.h>
#include <kivinput/headless/FormStorage.h>
#include <kivinput/messages/Catalogue.h>
#include <kivinput/persistence/ControlName.h>
#include <kivinput/platform/automation/DispatchCalls.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/platform/oleaut/Text.h>
#include "apps/host/HeadlessFront.h"
#include "apps/host/HostPage.h"
#include "apps/host/KeyNames.h"
#include "apps/host/RecordCommands.h"
#include "apps/host/ScriptedFormFile.h"
#include "apps/host/ValueLiterals.h"

namespace kiv::host {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (IsBlank(s.front()) || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

[[noreturn]] void Malformed(const std::string& what) { throw ScriptError(what); }

// "NAME.MEMBER" split at its first point; member empty when there is none.
struct Dotted {
  std::string control;
  std::string member;
  bool hasMember = false;
};

Dotted SplitDotted(const Token& t, bool memberRequired, std::string_view usage) {
  if (t.kind != Token::Word) Malformed("expected " + std::string(usage) + ", found \"" + Excerpt(t.text) + "\"");
  Dotted d;
  const auto dot = t.text.find('.');
  d.control = t.text.substr(0, dot);
  if (dot != std::string::npos) {
    d.member = t.text.substr(dot + 1);
    d.hasMember = true;
    if (d.member.empty()) Malformed("missing member name after \"" + Excerpt(d.control) + ".\"");
  }
  if (d.control.empty()) Malformed("missing control name in \"" + Excerpt(t.text) + "\"");
  if (memberRequired && !d.hasMember) Malformed("expected " + std::string(usage) + ", found \"" + Excerpt(t.text) + "\"");
  return d;
}

Variant ValueOf(const Token& t) {
  if (t.kind == Token::Equals) Malformed("expected a value, found \"=\"");
  auto v = ParseLiteral(t.text, t.kind == Token::Quoted);
  if (!v) Malformed("not a value: " + Excerpt(t.text));
  return *v;
}

void ExpectCount(const CommandLine& line, std::size_t n, std::string_view usage) {
  if (line.tokens.size() != n) Malformed("usage: " + std::string(usage));
}

void ExpectEquals(const Token& t, std::string_view usage) {
  if (t.kind != Token::Equals) Malformed("usage: " + std::string(usage));
}

// --- the commands -------------------------------------------------------------

class Commands {
 public:
  explicit Commands(ScriptHost& host) : h_(host) {}

  FrontField& FieldNamed(const std::string& name) {
    if (FrontField* f = h_.Front().FindField(name)) return *f;
    if (h_.Front().HasControl(name)) Malformed(Excerpt(name) + " is not a KivInput");
    Malformed("unknown control \"" + Excerpt(name) + "\"");
  }

  [[noreturn]] static void NoSuchProperty(const Dotted& d) {
    if (!d.hasMember) Malformed(Excerpt(d.control) + " has no default property");
    Malformed(Excerpt(d.control) + " has no property \"" + Excerpt(d.member) + "\"");
  }

  // Checks that `name` is a control of the form.
  void ControlNamed(const std::string& name) {
    if (!h_.Front().HasControl(name)) Malformed("unknown control \"" + Excerpt(name) + "\"");
  }


  std::int32_t DispidOf(FrontField& f, const std::string& control, const Dotted& d) {
    if (!d.hasMember) return typelib::kDispidValue;
    std::int32_t dispid = 0;
    if (!IsValidUtf8(d.member) || f.Dispatch().GetIDOfName(FromUtf8(d.member), dispid) != hr::Ok) {
      Malformed(Excerpt(control) + " has no property or method \"" + Excerpt(d.member) + "\"");
    }
    return dispid;
  }

  void Invoke(FrontField& f, std::int32_t dispid, std::uint16_t flags, std::span<Variant> args, Variant* result,
              const std::string& member) {
    ExcepInfo excep;
    const HResult r = f.Dispatch().Invoke(dispid, flags, args, result, &excep);
    if (!hr::Succeeded(r)) ThrowDispatchFailure(r, excep, FromUtf8(member));
  }

  void Locale(const CommandLine& line) {
    ExpectCount(line, 1, "locale NAME");
    const std::string& name = line.tokens[0].text;
    RegionalSettings rs = RegionalSettings::ForLocale(name);
    if ((rs.localeName.empty() || rs.localeName == "root") && AsciiLower(name) != "root") {
      Malformed("unknown locale \"" + Excerpt(name) + "\"");
    }
    h_.Locale().Set(rs);
    h_.SetScriptChoseLocale();
  }

  void Help(const CommandLine& line) {
    if (line.tokens.size() > 1 || (line.tokens.size() == 1 && line.tokens[0].kind != Token::Word)) {
      Malformed("usage: help [COMMAND]");
    }
    for (const std::string& row : h_.Help(line.tokens.empty() ? std::string_view() : line.tokens[0].text)) {
      h_.Out().Line(row);
    }
  }

  void Messages(const CommandLine& line) {
    ExpectCount(line, 1, "messages LANG");
    const std::string& language = line.tokens[0].text;
    const messages::MessageCatalogue* catalogue = messages::BuiltInMessages(language);
    if (catalogue == nullptr) {
      std::string known;
      for (std::string_view l : messages::BuiltInLanguages()) known += (known.empty() ? "" : ", ") + std::string(l);
      Malformed("no messages in \"" + Excerpt(language) + "\": " + known);
    }
    h_.SetMessages(catalogue);
  }

  void Today(const CommandLine& line) {
    ExpectCount(line, 1, "today YYYY-MM-DD");
    auto v = ParseLiteral("#" + line.tokens[0].text + "#", false);
    if (!v || v->type() != VarType::Date) Malformed("not a date: " + Excerpt(line.tokens[0].text));
    h_.Clock().Set(std::trunc(v->AsDate()));
  }

  void Caption(const CommandLine& line) {
    ExpectCount(line, 1, "caption TEXT");
    h_.Front().SetCaption(FromUtf8(line.tokens[0].text));
  }

  void Add(const CommandLine& line) {
    constexpr std::string_view usage = "add kivinput|button NAME [tag TEXT]";
    if (line.tokens.size() != 2 && line.tokens.size() != 4) Malformed("usage: " + std::string(usage));
    const std::string kind = AsciiLower(line.tokens[0].text);
    const Token& nameToken = line.tokens[1];
    if (nameToken.kind != Token::Word || !IsValidUtf8(nameToken.text) ||
        !persistence::IsControlName(FromUtf8(nameToken.text))) {
      Malformed("not a control name (ASCII letters, digits and underscores, starting with a letter, at most " +
                std::to_string(persistence::kMaxControlNameLength) + " characters): " + Quote(Excerpt(nameToken.text)));
    }
    Text tag;
    if (line.tokens.size() == 4) {
      if (AsciiLower(line.tokens[2].text) != "tag" || line.tokens[2].kind != Token::Word) {
        Malformed("usage: " + std::string(usage));
      }
      if (!IsValidUtf8(line.tokens[3].text)) Malformed("the tag is not UTF-8");
      tag = FromUtf8(line.tokens[3].text);
    }
    if (h_.Front().HasControl(nameToken.text)) Malformed("a control named " + Excerpt(nameToken.text) + " exists");
    const Text name = FromUtf8(nameToken.text);
    if (kind == "kivinput") {
      h_.Front().AddKivInput(name, tag);
    } else if (kind == "button") {
      h_.Front().AddButton(name, tag);
    } else {
      Malformed("cannot add a \"" + Excerpt(line.tokens[0].text) + "\": kivinput or button");
    }
  }

  void Set(const CommandLine& line) {
    constexpr std::string_view usage = "set NAME.PROP = VALUE";
    ExpectCount(line, 3, usage);
    ExpectEquals(line.tokens[1], usage);
    const Dotted d = SplitDotted(line.tokens[0], false, "NAME.PROP");
    Variant value = ValueOf(line.tokens[2]);
    if (FrontField* f = h_.Front().FindField(d.control)) {
      const std::int32_t dispid = DispidOf(*f, d.control, d);
      Invoke(*f, dispid, dispatch::PropertyPut, std::span<Variant>(&value, 1), nullptr, line.tokens[0].text);
      return;
    }
    ControlNamed(d.control);
    const std::string prop = AsciiLower(d.member);
    const bool isButton = h_.Front().ButtonTag(d.control).has_value();
    if (isButton && prop == "tag") {
      h_.Front().SetButtonTag(d.control, oleaut::ToText(value, h_.Locale().Current()));
    } else if (isButton && prop == "enabled") {
      h_.Front().SetButtonEnabled(d.control, oleaut::ToBoolean(value, h_.Locale().Current()));
    } else {
      NoSuchProperty(d);
    }
  }

  void SetRef(const CommandLine& line) {
    constexpr std::string_view usage = "setref NAME.Font = font \"FACE\" SIZE [bold] [italic]";
    if (line.tokens.size() < 3) Malformed("usage: " + std::string(usage));
    ExpectEquals(line.tokens[1], usage);
    const Dotted d = SplitDotted(line.tokens[0], true, "NAME.PROP");
    FrontField& f = FieldNamed(d.control);
    const std::int32_t dispid = DispidOf(f, d.control, d);
    Variant value;
    if (line.tokens.size() == 3 && line.tokens[2].kind == Token::Word && AsciiLower(line.tokens[2].text) == "nothing") {
      value = Variant::Object(nullptr);
    } else {
      if (line.tokens.size() < 5 || AsciiLower(line.tokens[2].text) != "font" || line.tokens[3].kind != Token::Quoted) {
        Malformed("usage: " + std::string(usage));
      }
      auto size = ParseLiteral(line.tokens[4].text, false);
      if (!size || !size->IsNumber()) Malformed("not a font size: " + Excerpt(line.tokens[4].text));
      bool bold = false, italic = false;
      for (std::size_t i = 5; i < line.tokens.size(); ++i) {
        const std::string w = AsciiLower(line.tokens[i].text);
        if (w == "bold") {
          bold = true;
        } else if (w == "italic") {
          italic = true;
        } else {
          Malformed("not a font style: " + Excerpt(line.tokens[i].text));
        }
      }
      auto font = std::make_shared<Font>(FromUtf8(line.tokens[3].text), size->NumericValue(), bold, italic);
      value = Variant::Object(std::move(font));
    }
    Invoke(f, dispid, dispatch::PropertyPutRef, std::span<Variant>(&value, 1), nullptr, line.tokens[0].text);
  }

  void Get(const CommandLine& line) {
    ExpectCount(line, 1, "get NAME.PROP");
    if (line.tokens[0].kind == Token::Word && AsciiLower(line.tokens[0].text) == "clipboard") {
      h_.Out().Line("get clipboard = " + FormatValue(Variant::String(h_.Front().Clipboard().GetText())));
      return;
    }
    const Dotted d = SplitDotted(line.tokens[0], false, "NAME.PROP");
    Variant result;
    if (FrontField* f = h_.Front().FindField(d.control)) {
      const std::int32_t dispid = DispidOf(*f, d.control, d);
      Invoke(*f, dispid, dispatch::PropertyGet, {}, &result, line.tokens[0].text);
    } else {
      ControlNamed(d.control);
      const std::string prop = AsciiLower(d.member);
      const std::optional<Text> tag = h_.Front().ButtonTag(d.control);
      if (tag && prop == "tag") {
        result = Variant::String(*tag);
      } else if (tag && prop == "enabled") {
        result = Variant::Boolean(h_.Front().ButtonEnabled(d.control).value_or(false));
      } else {
        NoSuchProperty(d);
      }
    }
    h_.Out().Line("get " + line.tokens[0].text + " = " + FormatValue(result));
  }

  void Call(const CommandLine& line) {
    ExpectCount(line, 1, "call NAME.METHOD");
    const Dotted d = SplitDotted(line.tokens[0], true, "NAME.METHOD");
    FrontField& f = FieldNamed(d.control);
    const std::int32_t dispid = DispidOf(f, d.control, d);
    Invoke(f, dispid, dispatch::Method, {}, nullptr, line.tokens[0].text);
  }

  void Focus(const CommandLine& line) {
    ExpectCount(line, 1, "focus NAME");
    ControlNamed(line.tokens[0].text);
    h_.Front().Focus(line.tokens[0].text, h_.ToolkitDelivery());
  }

  void Tab(const CommandLine& line) {
    bool backwards = false;
    if (line.tokens.size() == 1 && AsciiLower(line.tokens[0].text) == "back") {
      backwards = true;
    } else if (!line.tokens.empty()) {
      Malformed("usage: tab [back]");
    }
    h_.Front().Tab(backwards, h_.ToolkitDelivery());
  }

  void Design(const CommandLine& line) {
    ExpectCount(line, 1, "design on|off");
    const std::string word = AsciiLower(line.tokens[0].text);
    if (word != "on" && word != "off") Malformed("usage: design on|off");
    h_.Front().SetDesignMode(word == "on");
  }

  void DeliverMode(const CommandLine& line) {
    ExpectCount(line, 1, "deliver toolkit|host");
    const std::string word = AsciiLower(line.tokens[0].text);
    if (word != "toolkit" && word != "host") Malformed("usage: deliver toolkit|host");
    h_.SetToolkitDelivery(word == "toolkit");
  }

  void Idle(const CommandLine& line) {
    ExpectCount(line, 0, "idle");
    h_.Front().Idle();
  }

  void Key(const CommandLine& line) {
    ExpectCount(line, 1, "key [Ctrl+][Alt+][Shift+]KEY");
    const std::optional<KeyChord> k = ParseKeyChord(line.tokens[0].text);
    if (!k) Malformed("unknown key \"" + Excerpt(line.tokens[0].text) + "\"");
    h_.Front().PressKey(*k, h_.ToolkitDelivery());
  }

  void Select(const CommandLine& line) {
    constexpr std::string_view usage = "select NAME ANCHOR CARET";
    ExpectCount(line, 3, usage);
    FrontField& f = FieldNamed(line.tokens[0].text);
    const auto position = [&](const Token& t) {
      std::size_t v = 0;
      if (t.kind != Token::Word || t.text.empty() || t.text.size() > 9) Malformed("usage: " + std::string(usage));
      for (const char c : t.text) {
        if (c < '0' || c > '9') Malformed("usage: " + std::string(usage));
        v = v * 10 + static_cast<std::size_t>(c - '0');
      }
      return v;
    };
    f.Box().Select(position(line.tokens[1]), position(line.tokens[2]));
  }

  void PutClipboard(const CommandLine& line) {
    if (line.tokens.size() != 1 || line.tokens[0].kind != Token::Quoted) Malformed("usage: clipboard \"TEXT\"");
    if (!IsValidUtf8(line.tokens[0].text)) Malformed("the text is not UTF-8");
    h_.Front().Clipboard().SetText(FromUtf8(line.tokens[0].text));
  }

  void Value(const CommandLine& line) {
    ExpectCount(line, 1, "value NAME");
    FrontField& f = FieldNamed(line.tokens[0].text);
    h_.Out().Line("value " + line.tokens[0].text + " = " + FormatValue(f.Control().Value()));
  }

  void Acceptable(const CommandLine& line) {
    ExpectCount(line, 1, "acceptable NAME");
    FrontField& f = FieldNamed(line.tokens[0].text);
    h_.Out().Line("acceptable " + line.tokens[0].text + " = " + (f.Control().IsAcceptable() ? "True" : "False"));
  }

  void Type(const CommandLine& line) {
    if (line.tokens.size() != 1 || line.tokens[0].kind != Token::Quoted) Malformed("usage: type \"TEXT\"");
    if (!IsValidUtf8(line.tokens[0].text)) Malformed("the text is not UTF-8");
    const Text text = FromUtf8(line.tokens[0].text);
    h_.Front().Type(text, h_.ToolkitDelivery());
  }

  void On(const CommandLine& line) {
    constexpr std::string_view usage = "on NAME.EVENT set ARG = VALUE";
    ExpectCount(line, 5, usage);
    if (AsciiLower(line.tokens[1].text) != "set" || line.tokens[1].kind != Token::Word) {
      Malformed("usage: " + std::string(usage));
    }
    ExpectEquals(line.tokens[3], usage);
    const Dotted d = SplitDotted(line.tokens[0], true, "NAME.EVENT");
    FrontField& f = FieldNamed(d.control);
    const typelib::EventInfo* e = typelib::FindEvent(std::string_view(d.member));
    if (e == nullptr) Malformed(Excerpt(d.control) + " has no event \"" + Excerpt(d.member) + "\"");
    const std::string& arg = line.tokens[2].text;
    for (std::size_t i = 0; i < e->parameters.size(); ++i) {
      if (typelib::NamesEqual(std::string_view(arg), e->parameters[i].name)) {
        f.AddHandler(e->dispid, i, ValueOf(line.tokens[4]));
        return;
      }
    }
    Malformed("event " + std::string(e->name) + " has no argument \"" + Excerpt(arg) + "\"");
  }

  void MsgBox(const CommandLine& line) {
    constexpr std::string_view usage = "msgbox answer N";
    ExpectCount(line, 2, usage);
    if (AsciiLower(line.tokens[0].text) != "answer") Malformed("usage: " + std::string(usage));
    auto v = ParseLiteral(line.tokens[1].text, line.tokens[1].kind == Token::Quoted);
    if (!v || (v->type() != VarType::Integer && v->type() != VarType::Long)) {
      Malformed("not a message box answer: " + Excerpt(line.tokens[1].text));
    }
    h_.Front().SetAnswer(v->type() == VarType::Integer ? v->AsInteger() : v->AsLong());
  }

  void TypeInfo(const CommandLine& line) {
    if (line.tokens.size() > 1) Malformed("usage: typeinfo [events|enums]");
    const std::string what = line.tokens.empty() ? "" : AsciiLower(line.tokens[0].text);
    if (what.empty()) {
      MemberTable();
    } else if (what == "events") {
      EventTable();
    } else if (what == "enums") {
      EnumTable();
    } else {
      Malformed("usage: typeinfo [events|enums]");
    }
  }

  void MemberTable() {
    h_.Out().Line("slot  member           kind    type            DISPID      help string");
    for (const auto& f : typelib::Functions()) {
      const auto& m = *f.member;
      const std::string type = m.type == typelib::TypeRef::Void ? "-" : std::string(typelib::TypeName(m.type));
      char buf[160];
      std::snprintf(buf, sizeof buf, "%-5d %-16s %-7s %-15s 0x%08X", f.slot, std::string(m.name).c_str(),
                    std::string(typelib::AccessorName(f.accessor)).c_str(), type.c_str(),
                    static_cast<unsigned>(m.dispid));
      std::string row = buf;
      if (!m.helpString.empty()) row += "  " + Quote(m.helpString);
      h_.Out().Line(row);
    }
  }

  void EventTable() {
    h_.Out().Line("slot  event      DISPID      parameters (by reference)");
    for (const auto& e : typelib::Events()) {
      std::string params;
      for (const auto& p : e.parameters) {
        if (!params.empty()) params += ", ";
        params += std::string(p.name) + " " + std::string(typelib::TypeName(p.type));
      }
      if (!e.raised) params += params.empty() ? "(never raised)" : "  (never raised)";
      char buf[160];
      std::snprintf(buf, sizeof buf, "%-5d %-10s 0x%08X  ", e.number, std::string(e.name).c_str(),
                    static_cast<unsigned>(e.dispid));
      std::string row = buf;
      row += params;
      while (!row.empty() && row.back() == ' ') row.pop_back();
      h_.Out().Line(row);
    }
  }

  void EnumTable() {
    for (const auto& e : typelib::Enumerations()) {
      std::string row = std::string(e.name) + " " + std::string(e.guid) + ":";
      for (const auto& m : e.members) {
        row += ' ';
        row += m.name;
        row += '=';
        row += std::to_string(m.value);
      }
      h_.Out().Line(row);
    }
  }

  void Idl(const CommandLine& line) {
    ExpectCount(line, 0, "idl");
    h_.Out().Stream() << typelib::WriteIdl();
    h_.Out().Stream().flush();
  }

  void Echo(const CommandLine& line) { h_.Out().Line(std::string(line.rest)); }

  static std::filesystem::path FileOf(const CommandLine& line, std::string_view usage) {
    if (line.tokens.size() != 1 || line.tokens[0].kind == Token::Equals || line.tokens[0].text.empty()) {
      Malformed("usage: " + std::string(usage));
    }
    if (!IsValidUtf8(line.tokens[0].text)) Malformed("the file name is not UTF-8");
    return std::filesystem::path(line.tokens[0].text);
  }

  void Save(const CommandLine& line) { h_.Front().Save(FileOf(line, "save FILE"), h_.SaveRule()); }

  void Load(const CommandLine& line) {
    const std::filesystem::path file = FileOf(line, "load FILE");
    const persistence::FormDocument doc = persistence::ReadFormFile(file);
    // The fields are built under the regional settings of the form, unless
    // the script chose its own; a failed load leaves them as they were.
    const RegionalSettings before = h_.Locale().Current();
    if (!doc.locale.empty() && !h_.ScriptChoseLocale()) {
      h_.Locale().Set(RegionalSettings::ForLocale(ToUtf8(doc.locale)));
    }
    try {
      h_.Front().Load(doc, file.string());
    } catch (...) {
      h_.Locale().Set(before);
      throw;
    }
    h_.ClosePage();
  }

 private:
  ScriptHost& h_;
};

template <void (Commands::*Fn)(const CommandLine&)>
ScriptHost::Command Bind() {
  return [](ScriptHost& h, const CommandLine& line) {
    Commands c(h);
    (c.*Fn)(line);
  };
}

}  // namespace

std::vector<Token> Tokenize(std::string_view line) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (IsBlank(c) || c == '\r' || c == '\n') {
      ++i;
    } else if (c == '=') {
      out.push_back({Token::Equals, "="});
      ++i;
    } else if (c == '"') {
      std::string text;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            text += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        text += line[i++];
      }
      if (!closed) Malformed("unterminated string");
      out.push_back({Token::Quoted, std::move(text)});
    } else if (c == '#') {
      const auto end = line.find('#', i + 1);
      if (end == std::string_view::npos) Malformed("unterminated date literal");
      out.push_back({Token::Word, std::string(line.substr(i, end - i + 1))});
      i = end + 1;
    } else {
      const std::size_t start = i;
      while (i < line.size() && !IsBlank(line[i]) && line[i] != '=' && line[i] != '"' && line[i] != '\r' &&
             line[i] != '\n') {
        ++i;
      }
      out.push_back({Token::Word, std::string(line.substr(start, i - start))});
    }
  }
  return out;
}

ScriptHost::ScriptHost(std::ostream& out)
    : out_(out),
      locale_(RegionalSettings::ForLocale("en_US")),
      clock_(SystemClock().Today()),
      platform_{&locale_, &clock_},
      form_(std::make_unique<ScriptedForm>(out_, platform_)),
      front_(std::make_unique<HeadlessFront>(*this)) {
  form_->SetClipboard(&clipboard_);
  // The commands, with the syntax and summary `help` shows (Script.h lists
  // the same syntaxes).
  struct Row {
    const char* keyword;
    Command handler;
    const char* syntax;
    const char* summary;
  };
  const Row rows[] = {
      {"help", Bind<&Commands::Help>(), "help [COMMAND]", "lists the commands, or shows one command's syntax"},
      {"locale", Bind<&Commands::Locale>(), "locale NAME", "regional settings (es-ES, en-US, de-DE, ...)"},
      {"messages", Bind<&Commands::Messages>(), "messages LANG",
       "the language of the fields' messages: es (the default), en, fr, de or pt"},
      {"today", Bind<&Commands::Today>(), "today YYYY-MM-DD", "the date the controls take as today"},
      {"caption", Bind<&Commands::Caption>(), "caption TEXT", "the form's caption"},
      {"add", Bind<&Commands::Add>(), "add kivinput NAME [tag TEXT]\nadd button NAME [tag TEXT]",
       "adds a KivInput (with its creation defaults) or a button at the end of the tab order"},
      {"set", Bind<&Commands::Set>(), "set NAME.PROP = VALUE\nset NAME = VALUE",
       "puts a property by name (NAME alone: the default member, Text)"},
      {"setref", Bind<&Commands::SetRef>(), "setref NAME.Font = font \"FACE\" SIZE [bold] [italic]",
       "puts a font by reference (or = Nothing)"},
      {"get", Bind<&Commands::Get>(), "get NAME.PROP | get NAME\nget clipboard",
       "writes a property's value, or the clipboard's text"},
      {"call", Bind<&Commands::Call>(), "call NAME.METHOD", "calls a method of a field"},
      {"focus", Bind<&Commands::Focus>(), "focus NAME", "the focus to a control"},
      {"tab", Bind<&Commands::Tab>(), "tab [back]", "the focus to the next (back: the previous) control"},
      {"key", Bind<&Commands::Key>(), "key [Ctrl+][Alt+][Shift+]KEY", "one key into the focused control"},
      {"type", Bind<&Commands::Type>(), "type \"TEXT\"", "types the text, one KeyDown, KeyPress, KeyUp a character"},
      {"select", Bind<&Commands::Select>(), "select NAME ANCHOR CARET", "the field's selection (0-based positions)"},
      {"clipboard", Bind<&Commands::PutClipboard>(), "clipboard \"TEXT\"", "puts the text on the host's clipboard"},
      {"value", Bind<&Commands::Value>(), "value NAME", "writes the entry as a typed value"},
      {"acceptable", Bind<&Commands::Acceptable>(), "acceptable NAME", "writes whether the entry would pass the check"},
      {"design", Bind<&Commands::Design>(), "design on|off", "design time for every field"},
      {"deliver", Bind<&Commands::DeliverMode>(), "deliver toolkit|host",
       "focus, tab, key and type as a toolkit's events or as a host program's calls"},
      {"idle", Bind<&Commands::Idle>(), "idle", "the toolkit is idle: queued keys are handled"},
      {"on", Bind<&Commands::On>(), "on NAME.EVENT set ARG = VALUE", "a host handler that assigns an event argument"},
      {"msgbox", Bind<&Commands::MsgBox>(), "msgbox answer N", "what following message boxes answer"},
      {"typeinfo", Bind<&Commands::TypeInfo>(), "typeinfo [events|enums]",
       "the control's interface, events or enumerations as a table"},
      {"idl", Bind<&Commands::Idl>(), "idl", "the type library as IDL text"},
      {"echo", Bind<&Commands::Echo>(), "echo TEXT", "writes the text"},
      {"save", Bind<&Commands::Save>(), "save FILE", "writes the form to a form file"},
      {"load", Bind<&Commands::Load>(), "load FILE", "replaces the form with the one in the file"},
{"page", RunPage, "page open|set|check|apply|show ...", "the property page Custom (HostPage.h)"},
  };
  for (const Row& r : rows) Register(r.keyword, r.handler, r.syntax, r.summary);
  RegisterRecordCommands(*this);
}

ScriptHost::~ScriptHost() {
  page_.reset();
  front_.reset();
  form_.reset();
}

void ScriptHost::ReplaceForm(std::unique_ptr<ScriptedForm> form) {
  page_.reset();
  form->SetClipboard(&clipboard_);
  form->SetDesignMode(form_->DesignMode());
  std::unique_ptr<ScriptedForm> old = std::exchange(form_, std::move(form));
  old.reset();  // its fields disconnect their bindings
}

void ScriptHost::ClosePage() { page_.reset(); }

HostPage& ScriptHost::NewPage() {
  page_.reset();
  page_ = std::make_unique<HostPage>(locale_);
  return *page_;
}

void ScriptHost::Register(std::string keyword, Command handler, std::string syntax, std::string summary) {
  Entry& entry = commands_[AsciiLower(keyword)];
  entry.handler = std::move(handler);
  // A replacement without help of its own keeps the command's.
  if (!syntax.empty() || !summary.empty()) {
    entry.syntax = std::move(syntax);
    entry.summary = std::move(summary);
  }
}

std::vector<std::string> ScriptHost::Keywords() const {
  std::vector<std::string> out;
  for (const auto& [keyword, entry] : commands_) out.push_back(keyword);
  return out;
}

std::vector<std::string> ScriptHost::Help(std::string_view keyword) const {
  std::vector<std::string> out;
  if (keyword.empty()) {
    std::size_t width = 0;
    for (const auto& [word, entry] : commands_) width = std::max(width, word.size());
    for (const auto& [word, entry] : commands_) {
      std::string row = word;
      if (!entry.summary.empty()) row += std::string(width + 2 - word.size(), ' ') + entry.summary;
      out.push_back(std::move(row));
    }
    return out;
  }
  const auto it = commands_.find(AsciiLower(keyword));
  if (it == commands_.end()) Malformed("unknown command \"" + Excerpt(keyword) + "\"");
  const Entry& e = it->second;
  std::string_view syntax = e.syntax.empty() ? std::string_view(it->first) : std::string_view(e.syntax);
  for (;;) {
    const auto nl = syntax.find('\n');
    out.push_back("usage: " + std::string(syntax.substr(0, nl)));
    if (nl == std::string_view::npos) break;
    syntax.remove_prefix(nl + 1);
  }
  if (!e.summary.empty()) out.push_back(e.summary);
  return out;
}

ScriptHost::Command ScriptHost::Handler(std::string_view keyword) const {
  auto it = commands_.find(AsciiLower(keyword));
  return it == commands_.end() ? Command() : it->second.handler;
}

void ScriptHost::RunLine(std::string_view text, int number) {
  const std::string_view line = TrimBlanks(text);
  if (line.empty() || line.front() == '#') return;
  CommandLine cmd;
  cmd.number = number;
  std::size_t end = 0;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  cmd.keyword = AsciiLower(line.substr(0, end));
  cmd.rest = TrimBlanks(line.substr(end));
  auto it = commands_.find(cmd.keyword);
  if (it == commands_.end()) Malformed("unknown command \"" + Excerpt(line.substr(0, end)) + "\"");
  cmd.tokens = Tokenize(cmd.rest);
  try {
    it->second.handler(*this, cmd);
  } catch (const PlatformError& e) {
    out_.Line("error " + std::to_string(e.number()) + " " + e.description());
  } catch (const ScriptError&) {
    WriteFailures();
    throw;
  }
  WriteFailures();
}

void ScriptHost::WriteFailures() {
  for (const PlatformError& e : front_->TakeFailures()) {
    out_.Line("failure " + std::to_string(e.number()) + " " + e.description());
  }
}

namespace {

// Reads a line of `in` into `line`, without its line feed, holding at most
// `max` bytes of it: the rest of a longer line is read and dropped. `length`
// is the whole line's length. False at the end of the input.
bool ReadBoundedLine(std::istream& in, std::string& line, std::size_t max, std::size_t& length) {
  line.clear();
  length = 0;
  std::streambuf* buffer = in.rdbuf();
  if (buffer == nullptr || !in.good()) return false;
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return length > 0;
    }
    if (c == '\n') return true;
    if (length++ < max) line += static_cast<char>(c);
  }
}

}  // namespace

int ScriptHost::Run(std::istream& in, std::string_view label, std::ostream& err, bool interactive, bool keepGoing) {
  std::string line;
  std::size_t length = 0;
  int number = 0;
  bool failed = false;
  for (;;) {
    if (interactive) {
      out_.Stream() << "> ";
      out_.Stream().flush();
    }
    if (!ReadBoundedLine(in, line, kMaxLineBytes, length)) break;
    ++number;
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a UTF-8 byte order mark
    try {
      if (length > kMaxLineBytes) {
        Malformed("the line is " + std::to_string(length) + " bytes long, more than the " +
                  std::to_string(kMaxLineBytes) + " a line may hold: " + Excerpt(line, 64, length));
      }
      RunLine(line, number);
    } catch (const ScriptError& e) {
      // The message quotes the script: its control characters go out escaped.
      err << EscapeControls(label) << ", line " << number << ": " << EscapeControls(e.what()) << '\n';
      if (!interactive && !keepGoing) return 2;
      failed = !interactive;
    }
  }
  return failed ? 2 : 0;
}

}  // namespace kiv::host
