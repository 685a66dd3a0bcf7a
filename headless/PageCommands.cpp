#include <kivinput/headless/PageCommands.h>

#include <algorithm>
#include <ostream>

#include <kivinput/platform/oleaut/Errors.h>

namespace kiv::designer {

namespace {

const char* ChangedText(const HeadlessPropertyPageSite& site) { return site.Changed() ? "True" : "False"; }

std::string Quoted(TextView text) {
  std::string out = "\"";
  for (char c : ToUtf8(text)) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

[[noreturn]] void BadCommand(const std::string& what) { Raise(ErrorCode::InvalidProcedureCall, "page: " + what); }

// Splits off the next blank-separated word; empty at the end.
std::string_view NextWord(std::string_view& rest) {
  const std::size_t start = rest.find_first_not_of(" \t");
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(start);
  const std::size_t end = std::min(rest.find_first_of(" \t="), rest.size());
  std::string_view word = rest.substr(0, end == 0 ? 1 : end);  // "=" is a word of its own
  rest.remove_prefix(word.size());
  return word;
}

void ExpectEnd(std::string_view rest, std::string_view command) {
  if (rest.find_first_not_of(" \t") != std::string_view::npos) {
    BadCommand("unexpected \"" + std::string(rest.substr(rest.find_first_not_of(" \t"))) + "\" after " +
               std::string(command));
  }
}

// A double-quoted text, "" standing for one quote; the rest must be blank.
std::string QuotedText(std::string_view rest, std::string_view field) {
  const std::size_t open = rest.find_first_not_of(" \t");
  if (open == std::string_view::npos || rest[open] != '"') {
    BadCommand("set " + std::string(field) + ": the text must be in double quotes");
  }
  std::string text;
  for (std::size_t i = open + 1; i < rest.size(); ++i) {
    if (rest[i] != '"') {
      text += rest[i];
    } else if (i + 1 < rest.size() && rest[i + 1] == '"') {
      text += '"';
      ++i;
    } else {
      ExpectEnd(rest.substr(i + 1), "the text");
      return text;
    }
  }
  BadCommand("set " + std::string(field) + ": the text has no closing quote");
}

}  // namespace

void PageOpen(HeadlessPropertyPageSite& site, PropertyPageCustom& page, const std::vector<NamedControl>& selection,
              std::ostream& out) {
  if (selection.empty()) BadCommand("open needs the name of at least one control");
  std::vector<DispatchRef> controls;
  std::string names;
  for (const NamedControl& c : selection) {
    controls.push_back(c.control);
    names += (names.empty() ? "" : ", ") + c.name;
  }
  site.Attach(&page);
  site.Select(std::move(controls));
  out << "page " << ToUtf8(PropertyPageCustom::Form().name) << " on " << names << ": loaded from "
      << selection.front().name << "; changed: " << ChangedText(site) << "\n";
}

void PageSet(PropertyPageCustom& page, const HeadlessPropertyPageSite& site, std::string_view field,
             std::string_view text, std::ostream& out) {
  const Text name = FromUtf8(field);
  page.SetFieldText(name, FromUtf8(text));
  out << field << " = " << Quoted(page.FieldText(name)) << "; changed: " << ChangedText(site) << "\n";
}

void PageCheck(PropertyPageCustom& page, const HeadlessPropertyPageSite& site, std::string_view field,
               std::optional<int> value, std::ostream& out) {
  const Text name = FromUtf8(field);
  if (value) {
    page.SetCheckValue(name, *value);
  } else {
    page.ClickCheck(name);
  }
  out << field << " = " << page.CheckValue(name) << "; changed: " << ChangedText(site) << "\n";
}

void PageApply(HeadlessPropertyPageSite& site, PropertyPageCustom& page, std::ostream& out) {
  page.SetWriteObserver([&out](std::u16string_view property, const Variant& value) {
    out << "  " << ToUtf8(property) << " = " << Describe(value) << "\n";
  });
  try {
    site.Apply();
  } catch (...) {
    page.SetWriteObserver(nullptr);
    throw;
  }
  page.SetWriteObserver(nullptr);
  out << "page applied; changed: " << ChangedText(site) << "\n";
}

void PageShow(const PropertyPageCustom& page, const HeadlessPropertyPageSite& site, std::ostream& out) {
  out << "page " << ToUtf8(PropertyPageCustom::Form().name) << "; changed: " << ChangedText(site) << "\n";
  for (const PageField& f : PropertyPageCustom::Form().fields) {
    if (f.kind == FieldKind::TextBox) {
      out << "  " << ToUtf8(f.name) << " = " << Quoted(page.FieldText(f.name)) << "\n";
    } else if (f.kind == FieldKind::CheckBox) {
      out << "  " << ToUtf8(f.name) << " = " << page.CheckValue(f.name) << "\n";
    }
  }
}

void RunPageCommand(PageCommandContext& context, std::string_view arguments, std::ostream& out) {
  std::string_view rest = arguments;
  const std::string_view command = NextWord(rest);
  if (command == "open") {
    std::vector<NamedControl> selection;
    for (std::string_view name = NextWord(rest); !name.empty(); name = NextWord(rest)) {
      selection.push_back({std::string(name), context.findControl(name)});
    }
    PageOpen(context.site, context.page, selection, out);
  } else if (command == "set") {
    const std::string_view field = NextWord(rest);
    if (field.empty() || field == "=") BadCommand("set needs a field: page set FIELD = \"TEXT\"");
    if (NextWord(rest) != "=") BadCommand("set " + std::string(field) + ": expected = after the field");
    PageSet(context.page, context.site, field, QuotedText(rest, field), out);
  } else if (command == "check") {
    const std::string_view field = NextWord(rest);
    if (field.empty()) BadCommand("check needs a field: page check FIELD [0|1|2]");
    const std::string_view value = NextWord(rest);
    ExpectEnd(rest, "the value");
    std::optional<int> v;
    if (!value.empty()) {
      if (value.size() != 1 || value[0] < '0' || value[0] > '2') {
        BadCommand("check " + std::string(field) + ": the value must be 0, 1 or 2, not " + std::string(value));
      }
      v = value[0] - '0';
    }
    PageCheck(context.page, context.site, field, v, out);
  } else if (command == "apply") {
    ExpectEnd(rest, "apply");
    PageApply(context.site, context.page, out);
  } else if (command == "show") {
    ExpectEnd(rest, "show");
    PageShow(context.page, context.site, out);
  } else if (command.empty()) {
    BadCommand("missing command: open, set, check, apply or show");
  } else {
    BadCommand("unknown command \"" + std::string(command) + "\": open, set, check, apply or show");
  }
}

}  // namespace kiv::designer
