#include <kivinput/persistence/ControlName.h>

namespace kiv::persistence {

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsControlCharacter(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The first way a name breaks the rule, and where.
struct Breach {
  enum Kind { None, Empty, TooLong, ControlCharacter, NoLetterFirst, OtherCharacter };
  Kind kind = None;
  std::size_t at = 0;
};

Breach FirstBreach(TextView name, std::size_t maxLength) {
  if (name.empty()) return {Breach::Empty};
  if (name.size() > maxLength) return {Breach::TooLong};
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (IsControlCharacter(c)) return {Breach::ControlCharacter, i};
    if (i == 0 && !IsAsciiLetter(c)) return {Breach::NoLetterFirst, i};
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != u'_') return {Breach::OtherCharacter, i};
  }
  return {};
}

std::string Problem(TextView name, std::size_t maxLength, const char* what) {
  const Breach breach = FirstBreach(name, maxLength);
  if (breach.kind == Breach::None) return "";
  if (breach.kind == Breach::Empty) return "the name is empty";
  std::string problem = std::string(what) + " is ASCII letters, digits and underscores, starting with a letter, at most " +
                        std::to_string(maxLength) + " characters; this one ";
  const std::string at = " at position " + std::to_string(breach.at + 1);
  switch (breach.kind) {
    case Breach::TooLong: return problem + "has " + std::to_string(name.size()) + " code units";
    case Breach::ControlCharacter: return problem + "holds a control character" + at;
    case Breach::NoLetterFirst: return problem + "does not start with a letter";
    default: return problem + "holds another character" + at;
  }
}

}  // namespace

std::string ControlNameProblem(TextView name) { return Problem(name, kMaxControlNameLength, "a control name"); }

bool IsControlName(TextView name) { return FirstBreach(name, kMaxControlNameLength).kind == Breach::None; }

std::string RecordNameProblem(TextView name) { return Problem(name, kMaxRecordNameLength, "a table or column name"); }

bool IsRecordName(TextView name) { return FirstBreach(name, kMaxRecordNameLength).kind == Breach::None; }

}  // namespace kiv::persistence
