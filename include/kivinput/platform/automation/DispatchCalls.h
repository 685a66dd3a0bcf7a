#pragma once
// Calls through a dispatch interface by member name, for C++ callers that
// want failures as exceptions (the property page reaches the control this
// way). Each looks the name up, invokes the member and turns a failed result
// into a PlatformError:
//   unknown name or no such accessor  MemberNotFound (438), naming the member
//   wrong argument count              WrongArgumentCount (450)
//   argument of the wrong kind        TypeMismatch (13)
//   the member failed                 the member's own error number and description

#include <kivinput/platform/interfaces/Dispatch.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv {

KIVINPUT_AUTOMATION_EXPORT Variant GetProperty(IDispatchObject& object, TextView name);
KIVINPUT_AUTOMATION_EXPORT void PutProperty(IDispatchObject& object, TextView name, const Variant& value);
// Put by reference: value holds the object the member keeps (Font).
KIVINPUT_AUTOMATION_EXPORT void PutPropertyRef(IDispatchObject& object, TextView name, const Variant& value);
KIVINPUT_AUTOMATION_EXPORT void CallMethod(IDispatchObject& object, TextView name);

// The PlatformError for a failed result of Invoke on `member` (for callers
// that invoke by DISPID themselves). `excep` is read for hr::Exception.
[[noreturn]] KIVINPUT_AUTOMATION_EXPORT void ThrowDispatchFailure(HResult result, const ExcepInfo& excep,
                                                                  TextView member);

}  // namespace kiv
