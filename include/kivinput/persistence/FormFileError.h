#pragma once
// The failure of reading, loading or saving a form file. It is a
// PlatformError: InvalidFileFormat for a file that cannot be read as a form;
// FileNotFound, PermissionDenied or PathFileAccess for a file that cannot be
// read or written at all; the field's own code when a field cannot give a
// value to save. Its message names the file and, where they apply, the
// control and the property:
// `form file "a.json", control "txtFecha", property "MinNum": ...`.

#include <string>

#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv::persistence {

struct KIVINPUT_PERSISTENCE_EXPORT FormFileLocation {
  std::string file;      // as the caller named it
  std::string control;   // the control's Name, or "#3" (its place) before it is known
  std::string property;  // a name in the control's property bag
  std::string field;     // a field of the file ("version", "left", "value")
};

class KIVINPUT_PERSISTENCE_EXPORT FormFileError : public PlatformError {
 public:
  FormFileError(ErrorCode code, FormFileLocation where, std::string problem);

  const FormFileLocation& where() const noexcept { return where_; }
  const std::string& problem() const noexcept { return problem_; }

 private:
  FormFileLocation where_;
  std::string problem_;
};

// A problem found while decoding a part of a file, before its place in the
// file is known; the reader turns it into a FormFileError with the location.
class KIVINPUT_PERSISTENCE_EXPORT FormatProblem : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kiv::persistence
