#include "apps/host/HostPage.h"

#include <ostream>
#include <streambuf>
#include <string>

#include <kivinput/headless/PageCommands.h>
#include <kivinput/platform/oleaut/Text.h>
#include "apps/host/ValueLiterals.h"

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
      Malformed("the page's " + Excerpt(name) + " is a " + std::string(designer::FieldKindName(f.kind)) + ", not a " +
                std::string(designer::FieldKindName(kind)));
    }
    return name;
  }
  Malformed("the page has no " + std::string(designer::FieldKindName(kind)) + " \"" + Excerpt(token.text) + "\"");
}

// A stream whose every line goes to the transcript as soon as it ends, so
// that its control characters are escaped and its lines stand in order
// among the notifications and events that the command causes.
class TranscriptLines final : public std::streambuf {
 public:
  explicit TranscriptLines(Transcript& out) : out_(out) {}
  ~TranscriptLines() override {
    if (!line_.empty()) out_.Line(line_);
  }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (traits_type::to_char_type(c) == '\n') {
      out_.Line(line_);
      line_.clear();
    } else {
      line_ += traits_type::to_char_type(c);
    }
    return c;
  }

 private:
  Transcript& out_;
  std::string line_;
};

// Runs a page command that prints to a stream, its lines going to the
// transcript.
template <class PageCommand>
void Printed(ScriptHost& host, PageCommand&& command) {
  TranscriptLines lines(host.Out());
  std::ostream out(&lines);
  command(out);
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
      if (host.Front().HasControl(t.text)) Malformed(Excerpt(t.text) + " is not a KivInput");
      Malformed("unknown control \"" + Excerpt(t.text) + "\"");
    }
    selection.push_back({ToUtf8(f->ControlName()), f->SharedDispatch()});
  }
  HostPage& page = host.NewPage();
  Printed(host, [&](std::ostream& out) { designer::PageOpen(page.Site(), page.Page(), selection, out); });
}

void Set(ScriptHost& host, const CommandLine& line) {
  const auto& t = line.tokens;
  if (t.size() != 4 || t[2].kind != Token::Equals || t[3].kind != Token::Quoted) {
    Malformed("usage: " + std::string(kSetUsage));
  }
  const std::string field = PageFieldNamed(t[1], designer::FieldKind::TextBox, kSetUsage);
  if (!IsValidUtf8(t[3].text)) Malformed("the text is not UTF-8");
  HostPage& page = OpenPage(host);
  Printed(host, [&](std::ostream& out) { designer::PageSet(page.Page(), page.Site(), field, t[3].text, out); });
}

void Check(ScriptHost& host, const CommandLine& line) {
  const auto& t = line.tokens;
  if (t.size() != 2 && t.size() != 3) Malformed("usage: " + std::string(kCheckUsage));
  const std::string field = PageFieldNamed(t[1], designer::FieldKind::CheckBox, kCheckUsage);
  std::optional<int> value;
  if (t.size() == 3) {
    if (t[2].kind != Token::Word || (t[2].text != "0" && t[2].text != "1" && t[2].text != "2")) {
      Malformed("a check box holds 0, 1 or 2, not " + Excerpt(t[2].text));
    }
    value = t[2].text[0] - '0';
  }
  HostPage& page = OpenPage(host);
  Printed(host, [&](std::ostream& out) { designer::PageCheck(page.Page(), page.Site(), field, value, out); });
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
    Printed(host, [&](std::ostream& out) {
      if (command == "apply") {
        designer::PageApply(page.Site(), page.Page(), out);
      } else {
        designer::PageShow(page.Page(), page.Site(), out);
      }
    });
  } else {
    Malformed("unknown page command \"" + Excerpt(line.tokens[0].text) + "\": open, set, check, apply or show");
  }
}

}  // namespace kiv::host
