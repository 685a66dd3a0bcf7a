#pragma once
// Typed failures of the platform. Every failure carries a stable number (the
// runtime error numbers hosts know) and travels as an exception up to the
// member the host called; the automation binding turns it into a result code.
// A description given by the platform begins with the standard text of its
// code and then says what failed ("Overflow: 40000 does not fit in ...").

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <kivinput/platform/oleaut/Export.h>

namespace kiv {

enum class ErrorCode : std::int32_t {
  InvalidProcedureCall = 5,    // "Invalid procedure call or argument"
  Overflow = 6,                // "Overflow"
  TypeMismatch = 13,           // "Type mismatch"
  OutOfStackSpace = 28,        // "Out of stack space"
  FileNotFound = 53,           // "File not found"
  PermissionDenied = 70,       // "Permission denied"
  PathFileAccess = 75,         // "Path/File access error"
  InvalidUseOfNull = 94,       // "Invalid use of Null"
  InvalidFileFormat = 321,     // "Invalid file format"
  InvalidPropertyValue = 380,  // "Invalid property value"
  PropertyReadOnly = 383,      // "Property is read-only"
  ObjectRequired = 424,        // "Object required"
  MemberNotFound = 438,        // "Object doesn't support this property or method"
  AutomationError = 440,       // "Automation error"
  WrongArgumentCount = 450,    // "Wrong number of arguments or invalid property assignment"
};

// The standard description of a code ("Overflow" for 6).
KIVINPUT_OLEAUT_EXPORT std::string_view DefaultDescription(ErrorCode code);

// The result code the automation binding returns for a failure of this code:
// 0x800A0000 | number (the facility of control errors).
KIVINPUT_OLEAUT_EXPORT std::int32_t ToResultCode(ErrorCode code);

class KIVINPUT_OLEAUT_EXPORT PlatformError : public std::runtime_error {
 public:
  explicit PlatformError(ErrorCode code);
  PlatformError(ErrorCode code, const std::string& description);

  ErrorCode code() const noexcept { return code_; }
  std::int32_t number() const noexcept { return static_cast<std::int32_t>(code_); }
  std::string description() const { return what(); }

 private:
  ErrorCode code_;
};

[[noreturn]] KIVINPUT_OLEAUT_EXPORT void Raise(ErrorCode code);
[[noreturn]] KIVINPUT_OLEAUT_EXPORT void Raise(ErrorCode code, const std::string& description);

// The exception being handled (call it only inside a catch block) as a
// PlatformError: itself when it is one, otherwise an AutomationError that
// says what the exception said.
KIVINPUT_OLEAUT_EXPORT PlatformError CurrentFailure();

}  // namespace kiv
