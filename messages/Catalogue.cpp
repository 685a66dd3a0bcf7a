#include <kivinput/messages/Catalogue.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "messages/BuiltInPo.h"

namespace kiv::messages {

std::string Placeholders(TextView text) {
  std::string digits;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const char16_t d = text[i + 1];
    if (text[i] == u'%' && d >= u'1' && d <= u'9' && digits.find(static_cast<char>(d)) == std::string::npos) {
      digits += static_cast<char>(d);
    }
  }
  std::sort(digits.begin(), digits.end());
  return digits;
}

MessageCatalogue MessageCatalogue::FromPo(std::string_view content, std::string_view file) {
  MessageCatalogue catalogue;
  for (PoEntry& e : ReadPo(content, file)) {
    if (e.msgid.empty() || e.msgstr.empty() || e.fuzzy) continue;
    const std::string wanted = Placeholders(e.msgid);
    const std::string given = Placeholders(e.msgstr);
    if (wanted != given) {
      const auto list = [](const std::string& digits) {
        if (digits.empty()) return std::string("none");
        std::string out;
        for (char d : digits) out += (out.empty() ? "%" : " %") + std::string(1, d);
        return out;
      };
      throw PoError(file, e.line, "the translation has placeholders " + list(given) + ", its msgid " + list(wanted));
    }
    catalogue.translations_.emplace(std::move(e.msgid), std::move(e.msgstr));
  }
  return catalogue;
}

MessageCatalogue MessageCatalogue::FromPoFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  if (in) content << in.rdbuf();
  if (!in || in.bad()) throw PoError(file.string(), 0, "cannot be read");
  return FromPo(content.str(), file.string());
}

std::optional<TextView> MessageCatalogue::Find(TextView msgid) const {
  const auto it = translations_.find(msgid);
  if (it == translations_.end()) return std::nullopt;
  return TextView(it->second);
}

std::vector<Text> MessageCatalogue::Msgids() const {
  std::vector<Text> out;
  for (const auto& [id, text] : translations_) out.push_back(id);
  return out;
}

const std::vector<std::string_view>& BuiltInLanguages() {
  static const std::vector<std::string_view> languages = [] {
    std::vector<std::string_view> out{"es"};
    for (const PoSource& s : BuiltInPoSources()) out.push_back(s.language);
    return out;
  }();
  return languages;
}

const MessageCatalogue* BuiltInMessages(std::string_view language) {
  std::string code;
  for (char c : language) {
    if (c == '_' || c == '-' || c == '.') break;
    code += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (code == "es") {
    static const MessageCatalogue spanish;
    return &spanish;
  }
  // Read once, on first use; a shipped file that does not read is a fault
  // of the build, and the tests read every one.
  static const std::map<std::string_view, MessageCatalogue, std::less<>> catalogues = [] {
    std::map<std::string_view, MessageCatalogue, std::less<>> out;
    for (const PoSource& s : BuiltInPoSources()) out.emplace(s.language, MessageCatalogue::FromPo(s.content, s.file));
    return out;
  }();
  const auto it = catalogues.find(code);
  return it == catalogues.end() ? nullptr : &it->second;
}

}  // namespace kiv::messages
