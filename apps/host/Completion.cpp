#include "apps/host/Completion.h"

#include <algorithm>

#include <kivinput/binding/TypeLibrary.h>
#include <kivinput/messages/Catalogue.h>
#include "apps/host/ValueLiterals.h"

namespace kiv::host {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && AsciiLower(text.substr(0, prefix.size())) == AsciiLower(prefix);
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

void Add(std::vector<std::string>& out, std::string_view candidate, std::string_view word) {
  if (!StartsWith(candidate, word)) return;
  const std::string c(candidate);
  if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
}

}  // namespace

Completion Complete(ScriptHost& host, std::string_view before, std::string_view word) {
  Completion result;
  std::vector<std::string>& out = result.candidates;
  const std::vector<std::string_view> words = Words(before);
  if (words.empty()) {
    for (const std::string& k : host.Keywords()) Add(out, k, word);
    return result;
  }
  const std::string command = AsciiLower(words[0]);
  if (command == "help" && words.size() == 1) {
    for (const std::string& k : host.Keywords()) Add(out, k, word);
  } else if (command == "messages" && words.size() == 1) {
    for (std::string_view l : messages::BuiltInLanguages()) Add(out, l, word);
  } else if (command == "add") {
    if (words.size() == 1) {
      Add(out, "kivinput", word);
      Add(out, "button", word);
    } else if (words.size() == 3) {
      Add(out, "tag", word);
    }
  } else if (command == "set" || command == "setref" || command == "get" || command == "call" || command == "on") {
    if (words.size() != 1) return result;
    const auto dot = word.find('.');
    if (dot == std::string_view::npos) {
      if (command == "get") Add(out, "clipboard", word);
      FormRuntime& form = host.Form().Form();
      for (std::size_t i = 0; i < form.ControlCount(); ++i) Add(out, ToUtf8(form.ControlAt(i).StoredName()), word);
      const bool clipboardOnly = out.size() == 1 && out[0] == "clipboard";
      result.append = clipboardOnly ? ' ' : '.';
      return result;
    }
    const std::string control(word.substr(0, dot + 1));
    const std::string_view member = word.substr(dot + 1);
    if (command == "on") {
      for (const typelib::EventInfo& e : typelib::Events()) {
        if (StartsWith(e.name, member)) Add(out, control + std::string(e.name), word);
      }
    } else {
      for (const typelib::MemberInfo& m : typelib::Members()) {
        const bool method = m.kind == typelib::MemberKind::Method;
        if (method != (command == "call")) continue;
        if (command == "setref" && !m.putByReference) continue;
        if (StartsWith(m.name, member)) Add(out, control + std::string(m.name), word);
      }
    }
  } else if (command == "focus" || command == "select" || command == "value" || command == "acceptable" ||
             (command == "page" && words.size() >= 2 && AsciiLower(words[1]) == "open")) {
    if (command != "page" && words.size() != 1) return result;
    FormRuntime& form = host.Form().Form();
    for (std::size_t i = 0; i < form.ControlCount(); ++i) Add(out, ToUtf8(form.ControlAt(i).StoredName()), word);
  } else if (command == "page" && words.size() == 1) {
    for (std::string_view w : {"open", "set", "check", "apply", "show"}) Add(out, w, word);
  }
  return result;
}

}  // namespace kiv::host
