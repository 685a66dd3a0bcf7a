#include "persistence/ControlName.h"

namespace kiv::persistence {

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsControlCharacter(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string ControlNameProblem(TextView name) {
  const std::string rule =
      "a control name is ASCII letters, digits and underscores, starting with a letter, at most " +
      std::to_string(kMaxControlNameLength) + " characters";
  if (name.empty()) return "the name is empty";
  if (name.size() > kMaxControlNameLength) {
    return rule + "; this one has " + std::to_string(name.size()) + " code units";
  }
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    const std::string at = " at position " + std::to_string(i + 1);
    if (IsControlCharacter(c)) return rule + "; this one holds a control character" + at;
    if (i == 0 && !IsAsciiLetter(c)) return rule + "; this one does not start with a letter";
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != u'_') return rule + "; this one holds another character" + at;
  }
  return "";
}

bool IsControlName(TextView name) { return ControlNameProblem(name).empty(); }

}  // namespace kiv::persistence
