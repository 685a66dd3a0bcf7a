#include <kivinput/messages/PoFile.h>

#include <map>
#include <utility>

namespace kiv::messages {

namespace {

// Appended one piece at a time: g++ 12 warns falsely on a chain of "+" at -O3.
std::string Located(std::string_view file, int line, const std::string& what) {
  std::string out(file);
  if (line > 0) {
    out += ':';
    out += std::to_string(line);
  }
  out += ": ";
  out += what;
  return out;
}

}  // namespace

PoError::PoError(std::string_view file, int line, const std::string& what)
    : std::runtime_error(Located(file, line, what)), line_(line) {}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

class Reader {
 public:
  explicit Reader(std::string_view file) : file_(file) {}

  [[noreturn]] void Fail(const std::string& what) const { throw PoError(file_, line_, what); }

  // One quoted string, the whole of `s`, escapes undone.
  std::string Quoted(std::string_view s) const {
    if (s.empty() || s.front() != '"') Fail("expected a quoted string");
    std::string out;
    std::size_t i = 1;
    for (;;) {
      if (i >= s.size()) Fail("unterminated string");
      const char c = s[i++];
      if (c == '"') break;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i >= s.size()) Fail("unterminated string");
      switch (const char e = s[i++]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        default: Fail(std::string("unknown escape \\") + e);
      }
    }
    if (!TrimSpaces(s.substr(i)).empty()) Fail("text after the closing quote");
    if (!IsValidUtf8(out)) Fail("the text is not UTF-8");
    return out;
  }

  std::vector<PoEntry> Read(std::string_view content) {
    enum class Part { None, Id, Str };
    Part part = Part::None;
    std::string id, str;
    bool fuzzy = false, pendingFuzzy = false;
    int idLine = 0;
    std::vector<PoEntry> entries;
    std::map<Text, int> seen;

    const auto finish = [&] {
      if (part == Part::None) return;
      if (part == Part::Id) {
        line_ = idLine;
        Fail("msgid without msgstr");
      }
      PoEntry e{FromUtf8(id), FromUtf8(str), fuzzy, idLine};
      const auto [it, inserted] = seen.emplace(e.msgid, idLine);
      if (!inserted) {
        line_ = idLine;
        Fail("duplicate msgid (first at line " + std::to_string(it->second) + ")");
      }
      entries.push_back(std::move(e));
      part = Part::None;
    };

    std::size_t pos = 0;
    line_ = 0;
    while (pos < content.size()) {
      std::size_t end = content.find('\n', pos);
      if (end == std::string_view::npos) end = content.size();
      std::string_view line = content.substr(pos, end - pos);
      pos = end + 1;
      ++line_;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
      line = TrimSpaces(line);

      if (line.empty()) continue;
      if (line.front() == '#') {
        if (line.substr(0, 2) == "#," && line.find("fuzzy") != std::string_view::npos) pendingFuzzy = true;
        continue;
      }
      if (line.front() == '"') {
        if (part == Part::None) Fail("a string that continues no msgid or msgstr");
        (part == Part::Id ? id : str) += Quoted(line);
        continue;
      }
      std::size_t k = 0;
      while (k < line.size() && !IsSpace(line[k]) && line[k] != '"') ++k;
      const std::string_view keyword = line.substr(0, k);
      const std::string_view rest = TrimSpaces(line.substr(k));
      if (keyword == "msgid") {
        finish();
        part = Part::Id;
        id = Quoted(rest);
        str.clear();
        idLine = line_;
        fuzzy = std::exchange(pendingFuzzy, false);
      } else if (keyword == "msgstr") {
        if (part != Part::Id) Fail(part == Part::Str ? "a second msgstr" : "msgstr without msgid");
        part = Part::Str;
        str = Quoted(rest);
      } else if (keyword == "msgctxt" || keyword == "msgid_plural" || keyword.substr(0, 7) == "msgstr[") {
        Fail(std::string(keyword) + " is not supported");
      } else {
        Fail("expected msgid, msgstr, a quoted string or a comment");
      }
    }
    finish();
    return entries;
  }

 private:
  std::string_view file_;
  int line_ = 0;
};

}  // namespace

std::vector<PoEntry> ReadPo(std::string_view content, std::string_view file) { return Reader(file).Read(content); }

}  // namespace kiv::messages
