#include <kivinput/platform/automation/DispatchCalls.h>

#include <string>

#include <kivinput/platform/oleaut/Errors.h>

namespace kiv {

namespace {

std::int32_t Lookup(IDispatchObject& object, TextView name) {
  std::int32_t dispid = 0;
  const HResult h = object.GetIDOfName(name, dispid);
  if (!hr::Succeeded(h)) ThrowDispatchFailure(h, ExcepInfo{}, name);
  return dispid;
}

Variant Call(IDispatchObject& object, TextView name, std::uint16_t flags, std::span<Variant> args) {
  const std::int32_t dispid = Lookup(object, name);
  Variant result;
  ExcepInfo excep;
  const HResult h = object.Invoke(dispid, flags, args, &result, &excep);
  if (!hr::Succeeded(h)) ThrowDispatchFailure(h, excep, name);
  return result;
}

}  // namespace

void ThrowDispatchFailure(HResult result, const ExcepInfo& excep, TextView member) {
  const std::string who = ToUtf8(member);
  switch (result) {
    case hr::UnknownName:
    case hr::MemberNotFound:
      Raise(ErrorCode::MemberNotFound, std::string(DefaultDescription(ErrorCode::MemberNotFound)) + ": " + who);
    case hr::BadParamCount:
      Raise(ErrorCode::WrongArgumentCount,
            std::string(DefaultDescription(ErrorCode::WrongArgumentCount)) + ": " + who);
    case hr::TypeMismatch:
      Raise(ErrorCode::TypeMismatch, std::string(DefaultDescription(ErrorCode::TypeMismatch)) + ": " + who);
    case hr::Exception:
      Raise(static_cast<ErrorCode>(excep.number), ToUtf8(excep.description));
    default: break;
  }
  Raise(ErrorCode::AutomationError, std::string(DefaultDescription(ErrorCode::AutomationError)) + ": " + who);
}

Variant GetProperty(IDispatchObject& object, TextView name) {
  return Call(object, name, dispatch::PropertyGet, {});
}

void PutProperty(IDispatchObject& object, TextView name, const Variant& value) {
  Variant arg = value;
  Call(object, name, dispatch::PropertyPut, std::span<Variant>(&arg, 1));
}

void PutPropertyRef(IDispatchObject& object, TextView name, const Variant& value) {
  Variant arg = value;
  Call(object, name, dispatch::PropertyPutRef, std::span<Variant>(&arg, 1));
}

void CallMethod(IDispatchObject& object, TextView name) { Call(object, name, dispatch::Method, {}); }

}  // namespace kiv
