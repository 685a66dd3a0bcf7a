#pragma once
// Late-bound access to a KivInput through its dispatch interface _KivInput.
//
// Names are found case-insensitively. Invoke calls a member by DISPID as get,
// put, put by reference or method; `Text` is the default member (DISPID 0),
// ShowAboutBox is -552 and Font -512 (get and put by reference only).
// Arguments are converted to the member's type as the runtime converts them,
// under the regional settings in force.
//
// Results:
//   hr::UnknownName     GetIDOfName: no member of that name
//   hr::MemberNotFound  no member with that DISPID, or the member has no such
//                       accessor (a plain put of Font, a get of the method, a
//                       call of a property)
//   hr::BadParamCount   a get or call with arguments, a put without exactly one
//   hr::TypeMismatch    an argument that cannot be converted to the type
//   hr::Exception       the member failed, or an argument is out of range for
//                       its type, or the control is gone (Disconnect):
//                       ExcepInfo holds the runtime error number, its
//                       description and scode = ToResultCode(number)
// Nothing throws out of Invoke.

#include <kivinput/platform/interfaces/Dispatch.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv {

class KivInput;

class KIVINPUT_BINDING_EXPORT KivInputDispatch final : public IDispatchObject {
 public:
  // The binding reaches `control` until Disconnect; holders of the binding
  // may outlive the control (a property page still open on it).
  explicit KivInputDispatch(KivInput& control) : control_(&control) {}

  // The control is being released: every later Invoke fails with
  // AutomationError; names are still found.
  void Disconnect() { control_ = nullptr; }

  std::u16string_view ClassName() const override { return u"KivInput"; }
  HResult GetIDOfName(TextView name, std::int32_t& dispid) override;
  HResult Invoke(std::int32_t dispid, std::uint16_t flags, std::span<Variant> args, Variant* result,
                 ExcepInfo* excep) override;

 private:
  KivInput* control_;
};

}  // namespace kiv
