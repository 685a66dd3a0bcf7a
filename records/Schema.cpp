#include <kivinput/records/Schema.h>

namespace kiv::records {

namespace {

constexpr std::size_t kMaxNameLength = 63;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameCharacter(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::string_view ColumnTypeName(ColumnType type) {
  switch (type) {
    case ColumnType::Text: return "text";
    case ColumnType::Integer: return "integer";
    case ColumnType::Real: return "real";
    case ColumnType::Date: return "date";
    case ColumnType::Time: return "time";
  }
  return "text";
}

std::string RecordNameProblem(std::string_view name) {
  if (name.empty()) return "it is empty";
  if (name.size() > kMaxNameLength) {
    return "it is " + std::to_string(name.size()) + " characters long, more than " + std::to_string(kMaxNameLength);
  }
  if (!IsAsciiLetter(name.front())) return "it does not start with an ASCII letter";
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (!IsNameCharacter(name[i])) {
      return "character " + std::to_string(i + 1) + " is not an ASCII letter, digit or underscore";
    }
  }
  if (StartsWithIgnoringCase(name, "sqlite_")) return "it starts with \"sqlite_\", which SQLite keeps for itself";
  return {};
}

bool IsRecordName(std::string_view name) { return RecordNameProblem(name).empty(); }

}  // namespace kiv::records
