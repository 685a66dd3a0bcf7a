#include "apps/host/HostPage.h"

#include "apps/host/ValueLiterals.h"
#include "headless/PageCommands.h"

namespace kiv::host {

namespace {

[[noreturn]] void Malformed(const std::string& what) { throw ScriptError(what); }

constexpr std::string_view kOpenUsage = "page open NAME...";
constexpr std::string_view kSetUsage = "page set FIELD = \"TEXT\"";
constexpr std::string_view kCheckUsage = "page check FIELD [0|1|2]";

// The page's field of that kind named `token` (letter case aside), as the
// page spells it.
std::string PageFieldNamed(const Token& token, designer::FieldKind kind, std::string_view usage) {
  if (token.kind != Token::Word) Malformed("usage: " + std::string(usage));
  const std::string wanted = AsciiLower(token.text);
  for (const designer::PageField& f : designer::CustomPageForm().fields) {
    const std::string name = ToUtf8(f.name);
    if (AsciiLower(name) != wanted) continue;
    if (f.kind != kind) {
      Malformed("the page's " + name + " is a " + std::string(designer::FieldKindName(f.kind)) + ", not a " +
                std::string(designer::FieldKindName(kind)));
    }
    return name;
  }
  Malformed("the page has no " + std::string(designer::FieldKindName(kind)) + " \"" + token.text + "\"");
}

HostPage& OpenPage(ScriptHost& host) {
  HostPage* page = host.Page();
  if (page == nullptr) Malformed("no page is open: " + std::string(kOpenUsage));
  return *page;
}

void Open(ScriptHost& host, const CommandLine& line) {
  if (line.tokens.size() < 2) Malformed("usage: " + std::string(kOpenUsage));
  std::vector<designer::NamedControl> selection;
  for (std::size_t i = 1; i < line.tokens.size(); ++i) {
    const Token& t = line.tokens[i];
    if (t.kind != Token::Word) Malformed("usage: " + std::string(kOpenUsage));
    FrontField* f = host.Front().FindField(t.text);
    if (f == nullptr) {
      if (host.Front().HasControl(t.text)) Malformed(t.text + " is not a KivInput");
      Malformed("unknown control \"" + t.text + "\"");
    }
    selection.push_back({ToUtf8(f->ControlName()), f->SharedDispatch()});
  }
  HostPage& page = host.NewPage();
  designer::PageOpen(page.Site(), page.Page(), selection, host.Out().Stream());
}

void Set(ScriptHost& host, const CommandLine& line) {
  const auto& t = line.tokens;
  if (t.size() != 4 || t[2].kind != Token::Equals || t[3].kind != Token::Quoted) {
    Malformed("usage: " + std::string(kSetUsage));
  }
  const std::string field = PageFieldNamed(t[1], designer::FieldKind::TextBox, kSetUsage);
  if (!IsValidUtf8(t[3].text)) Malformed("the text is not UTF-8");
  HostPage& page = OpenPage(host);
  designer::PageSet(page.Page(), page.Site(), field, t[3].text, host.Out().Stream());
}

void Check(ScriptHost& host, const CommandLine& line) {
  const auto& t = line.tokens;
  if (t.size() != 2 && t.size() != 3) Malformed("usage: " + std::string(kCheckUsage));
  const std::string field = PageFieldNamed(t[1], designer::FieldKind::CheckBox, kCheckUsage);
  std::optional<int> value;
  if (t.size() == 3) {
    if (t[2].kind != Token::Word || (t[2].text != "0" && t[2].text != "1" && t[2].text != "2")) {
      Malformed("a check box holds 0, 1 or 2, not " + t[2].text);
    }
    value = t[2].text[0] - '0';
  }
  HostPage& page = OpenPage(host);
  designer::PageCheck(page.Page(), page.Site(), field, value, host.Out().Stream());
}

}  // namespace

void RunPage(ScriptHost& host, const CommandLine& line) {
  constexpr std::string_view usage = "page open|set|check|apply|show ...";
  if (line.tokens.empty() || line.tokens[0].kind != Token::Word) Malformed("usage: " + std::string(usage));
  const std::string command = AsciiLower(line.tokens[0].text);
  if (command == "open") {
    Open(host, line);
  } else if (command == "set") {
    Set(host, line);
  } else if (command == "check") {
    Check(host, line);
  } else if (command == "apply" || command == "show") {
    if (line.tokens.size() != 1) Malformed("usage: page " + command);
    HostPage& page = OpenPage(host);
    if (command == "apply") {
      designer::PageApply(page.Site(), page.Page(), host.Out().Stream());
    } else {
      designer::PageShow(page.Page(), page.Site(), host.Out().Stream());
    }
  } else {
    Malformed("unknown page command \"" + line.tokens[0].text + "\": open, set, check, apply or show");
  }
}

}  // namespace kiv::host
