#include "persistence/FormFileError.h"

namespace kiv::persistence {

namespace {
std::string Compose(const FormFileLocation& where, const std::string& problem) {
  std::string out = "form file \"" + where.file + "\"";
  if (!where.control.empty()) {
    out += where.control.front() == '#' ? ", control " + where.control : ", control \"" + where.control + "\"";
  }
  if (!where.property.empty()) out += ", property \"" + where.property + "\"";
  if (!where.field.empty()) out += ", field \"" + where.field + "\"";
  return out + ": " + problem;
}
}  // namespace

FormFileError::FormFileError(ErrorCode code, FormFileLocation where, std::string problem)
    : PlatformError(code, Compose(where, problem)), where_(std::move(where)), problem_(std::move(problem)) {}

}  // namespace kiv::persistence
