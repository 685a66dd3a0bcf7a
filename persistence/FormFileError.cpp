#include <kivinput/persistence/FormFileError.h>

#include <kivinput/platform/oleaut/Text.h>

namespace kiv::persistence {

namespace {

// A name as a message shows it: cut short, on a character boundary, when a
// file holds a very long one.
std::string Shown(const std::string& name) {
  constexpr std::size_t kMax = 80;
  if (name.size() <= kMax) return name;
  std::size_t end = kMax;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end) + "...";
}

std::string Compose(const FormFileLocation& where, const std::string& problem) {
  std::string out = "form file \"" + where.file + "\"";
  if (!where.control.empty()) {
    out += where.control.front() == '#' ? ", control " + where.control : ", control \"" + Shown(where.control) + "\"";
  }
  if (!where.property.empty()) out += ", property \"" + Shown(where.property) + "\"";
  if (!where.field.empty()) out += ", field \"" + Shown(where.field) + "\"";
  // The file's name, its names and values quoted in the problem come from
  // the file and its user: shown with their control characters escaped.
  return EscapeControls(out + ": " + problem);
}

}  // namespace

FormFileError::FormFileError(ErrorCode code, FormFileLocation where, std::string problem)
    : PlatformError(code, Compose(where, problem)), where_(std::move(where)), problem_(std::move(problem)) {}

}  // namespace kiv::persistence
