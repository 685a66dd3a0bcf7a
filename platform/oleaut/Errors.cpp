/*
 * Defines the exception that carries an error code beside its text, and turns any exception in
 * flight into one. Raise throws a PlatformError, using the standard description of the code when
 * the caller gives none, and CurrentFailure converts whatever a handler has caught.
 */
#include <kivinput/platform/oleaut/Errors.h>

namespace kiv {

std::string_view DefaultDescription(ErrorCode code) {
  switch (code) {
    case ErrorCode::InvalidProcedureCall: return "Invalid procedure call or argument";
    case ErrorCode::Overflow: return "Overflow";
    case ErrorCode::TypeMismatch: return "Type mismatch";
    case ErrorCode::OutOfStackSpace: return "Out of stack space";
    case ErrorCode::FileNotFound: return "File not found";
    case ErrorCode::PermissionDenied: return "Permission denied";
    case ErrorCode::PathFileAccess: return "Path/File access error";
    case ErrorCode::InvalidUseOfNull: return "Invalid use of Null";
    case ErrorCode::InvalidFileFormat: return "Invalid file format";
    case ErrorCode::InvalidPropertyValue: return "Invalid property value";
    case ErrorCode::PropertyReadOnly: return "Property is read-only";
    case ErrorCode::ObjectRequired: return "Object required";
    case ErrorCode::MemberNotFound: return "Object doesn't support this property or method";
    case ErrorCode::AutomationError: return "Automation error";
    case ErrorCode::WrongArgumentCount: return "Wrong number of arguments or invalid property assignment";
  }
  return "Application-defined or object-defined error";
}

std::int32_t ToResultCode(ErrorCode code) {
  // The top bit makes the result negative, and the code fills the low 16 bits; a larger code would
  // run into the fixed upper half.
  return static_cast<std::int32_t>(0x800A0000u | static_cast<std::uint32_t>(code));
}

PlatformError::PlatformError(ErrorCode code)
    : std::runtime_error(std::string(DefaultDescription(code))), code_(code) {}

PlatformError::PlatformError(ErrorCode code, const std::string& description)
    : std::runtime_error(description), code_(code) {}

void Raise(ErrorCode code) { throw PlatformError(code); }
void Raise(ErrorCode code, const std::string& description) { throw PlatformError(code, description); }

PlatformError CurrentFailure() {
  try {
    // Rethrows the exception being handled, so this must be called from within a catch handler;
    // with none active, the program terminates.
    throw;
  } catch (const PlatformError& e) {
    return e;
  } catch (const std::exception& e) {
    return PlatformError(ErrorCode::AutomationError,
                         std::string(DefaultDescription(ErrorCode::AutomationError)) + ": " + e.what());
  } catch (...) {
    return PlatformError(ErrorCode::AutomationError);
  }
}

}  // namespace kiv
