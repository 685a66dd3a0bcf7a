#pragma once
// Late-bound access to an object: members found by name and called by their
// dispatch identifier (DISPID) as get, put, put by reference or method, with
// Variant arguments. A failure inside a member comes back as its result code;
// nothing throws through Invoke.

#include <cstdint>
#include <span>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Font.h>
#include <kivinput/platform/oleaut/Variant.h>

namespace kiv {

using HResult = std::int32_t;

namespace hr {
inline constexpr HResult Ok = 0;
inline constexpr HResult MemberNotFound = static_cast<HResult>(0x80020003u);  // no such DISPID, or kind not supported
inline constexpr HResult TypeMismatch = static_cast<HResult>(0x80020005u);    // an argument of the wrong kind
inline constexpr HResult UnknownName = static_cast<HResult>(0x80020006u);     // no member of that name
inline constexpr HResult Exception = static_cast<HResult>(0x80020009u);       // the member failed: see ExcepInfo
inline constexpr HResult BadParamCount = static_cast<HResult>(0x8002000Eu);   // wrong number of arguments
inline constexpr HResult NoInterface = static_cast<HResult>(0x80004002u);
inline constexpr HResult Fail = static_cast<HResult>(0x80004005u);
inline bool Succeeded(HResult h) { return h >= 0; }
}  // namespace hr

namespace dispatch {
inline constexpr std::uint16_t Method = 1;
inline constexpr std::uint16_t PropertyGet = 2;
inline constexpr std::uint16_t PropertyPut = 4;
inline constexpr std::uint16_t PropertyPutRef = 8;
}  // namespace dispatch

// What a failed member reports: the runtime error number (ErrorCode), its
// result code and its description.
struct KIVINPUT_INTERFACE ExcepInfo {
  std::int32_t number = 0;
  HResult scode = hr::Ok;
  Text source;
  Text description;
};

class KIVINPUT_INTERFACE IDispatchObject : public Object {
 public:
  // Case-insensitive name lookup. UnknownName when there is no such member.
  virtual HResult GetIDOfName(TextView name, std::int32_t& dispid) = 0;
  // args are the member's arguments in declaration order, by reference (a put
  // takes the new value as its only argument). On hr::Exception `excep` says
  // what failed.
  virtual HResult Invoke(std::int32_t dispid, std::uint16_t flags, std::span<Variant> args, Variant* result,
                         ExcepInfo* excep) = 0;
};
using DispatchRef = std::shared_ptr<IDispatchObject>;

}  // namespace kiv
