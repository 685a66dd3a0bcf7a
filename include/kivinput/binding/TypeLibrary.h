#pragma once
// The type information the component carries: its library, classes,
// interfaces, the members of the control's dispatch interface in slot order,
// the event interface and the enumerations. Everything is constant data; the
// dispatch binding, the IDL writer and the scripted host read it from here.
// The members and their slots are made from the property table
// (kivinput/control/PropertyTable.h).

#include <cstdint>
#include <span>
#include <string_view>

#include <kivinput/control/PropertyTable.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv::typelib {

// The types that appear in the interfaces (the property table's).
using TypeRef = properties::TypeRef;

// The type as an object browser shows it: "eTypeInput", "Variant", "Boolean",
// "Integer", "Long", "String", "OLE_COLOR", "Font".
KIVINPUT_BINDING_EXPORT std::string_view TypeName(TypeRef t);

// Standard dispatch identifiers.
using properties::kDispidAboutBox;
using properties::kDispidFont;
using properties::kDispidValue;

// The DISPIDs of the events of __KivInput.
namespace event_id {
inline constexpr std::int32_t MouseUp = 1;
inline constexpr std::int32_t Error = 2;
inline constexpr std::int32_t Click = 3;
inline constexpr std::int32_t DblClick = 4;
inline constexpr std::int32_t MouseDown = 5;
inline constexpr std::int32_t MouseMove = 6;
inline constexpr std::int32_t KeyDown = 7;
inline constexpr std::int32_t KeyPress = 8;
inline constexpr std::int32_t KeyUp = 9;
inline constexpr std::int32_t Change = 10;
}  // namespace event_id

struct KIVINPUT_BINDING_EXPORT LibraryInfo {
  std::string_view name;
  std::string_view guid;  // "{...}"
  std::uint16_t majorVersion;
  std::uint16_t minorVersion;
  std::uint32_t lcid;
  std::string_view helpString;
  bool containsControls;  // library flag
  std::span<const std::string_view> imports;  // imported type libraries, by file name
};

enum class InterfaceKind : std::uint8_t { Dual, DispatchOnly };

struct KIVINPUT_BINDING_EXPORT InterfaceInfo {
  std::string_view name;
  std::string_view guid;
  InterfaceKind kind;
  bool hidden;
  bool dispatchable;   // usable by automation (oleautomation)
  bool nonExtensible;
  bool source;         // an event interface
};

struct KIVINPUT_BINDING_EXPORT ClassInterface {
  std::string_view name;
  bool isDefault;
  bool isSource;
};

struct KIVINPUT_BINDING_EXPORT ClassInfo {
  std::string_view name;
  std::string_view guid;
  bool control;  // class flag
  std::span<const ClassInterface> interfaces;
};

enum class MemberKind : std::uint8_t { Property, Method };

// One row of the control's interface: a property (get and put accessors, or
// get and put-by-reference for Font) or a method.
struct KIVINPUT_BINDING_EXPORT MemberInfo {
  int number;  // 1-based position in the interface
  std::string_view name;
  MemberKind kind;
  TypeRef type;  // Void for a method
  std::int32_t dispid;
  std::string_view helpString;  // empty: none
  bool putByReference;          // the setter is put-by-reference (Font)
  bool uiDefault;               // both accessors carry the user-interface-default flag
  bool readOnly;                // a property with a get accessor only
};

enum class Accessor : std::uint8_t { Get, Put, PutRef, Method };
KIVINPUT_BINDING_EXPORT std::string_view AccessorName(Accessor a);  // "get", "put", "putref", "method"

// One slot of the dual interface, after the slots of the dispatch interface
// itself. Every accessor returns a result code; a getter returns its value
// through an out-parameter.
struct KIVINPUT_BINDING_EXPORT FunctionInfo {
  int slot;  // 1-based
  const MemberInfo* member;
  Accessor accessor;
};

struct KIVINPUT_BINDING_EXPORT ParameterInfo {
  std::string_view name;
  TypeRef type;  // passed by reference
};

struct KIVINPUT_BINDING_EXPORT EventInfo {
  int number;
  std::string_view name;
  std::int32_t dispid;
  std::span<const ParameterInfo> parameters;
  bool uiDefault;
  bool raised;  // false: declared and never raised
};

struct KIVINPUT_BINDING_EXPORT EnumMemberInfo {
  std::string_view name;  // also its help string
  std::int32_t value;
};

struct KIVINPUT_BINDING_EXPORT EnumInfo {
  std::string_view name;
  std::string_view guid;
  std::span<const EnumMemberInfo> members;
};

// The class's toolbox picture: a bitmap resource.
struct KIVINPUT_BINDING_EXPORT ToolboxBitmapInfo {
  int resourceId;
  int width;
  int height;
  int bitsPerPixel;
};

KIVINPUT_BINDING_EXPORT const LibraryInfo& Library();
KIVINPUT_BINDING_EXPORT std::span<const ClassInfo> Classes();         // KivInput, Custom
KIVINPUT_BINDING_EXPORT std::span<const InterfaceInfo> Interfaces();  // _KivInput, __KivInput, _Custom
KIVINPUT_BINDING_EXPORT std::span<const EnumInfo> Enumerations();     // eMinMaxDateVar, eTypeInput, eLUCase

// _KivInput: its 24 members, and its 47 functions in slot order.
KIVINPUT_BINDING_EXPORT std::span<const MemberInfo> Members();
KIVINPUT_BINDING_EXPORT std::span<const FunctionInfo> Functions();
// __KivInput: its 10 events in slot order.
KIVINPUT_BINDING_EXPORT std::span<const EventInfo> Events();

// The property pages of the class KivInput, in order.
KIVINPUT_BINDING_EXPORT std::span<const std::string_view> PropertyPages();
KIVINPUT_BINDING_EXPORT const ToolboxBitmapInfo& ToolboxBitmap();

// Lookups; nullptr when there is none. Names compare case-insensitively.
KIVINPUT_BINDING_EXPORT const MemberInfo* FindMember(std::int32_t dispid);
KIVINPUT_BINDING_EXPORT const MemberInfo* FindMember(TextView name);
KIVINPUT_BINDING_EXPORT const MemberInfo* FindMember(std::string_view name);
KIVINPUT_BINDING_EXPORT const EventInfo* FindEvent(std::int32_t dispid);
KIVINPUT_BINDING_EXPORT const EventInfo* FindEvent(std::string_view name);
KIVINPUT_BINDING_EXPORT const EnumInfo* FindEnumeration(std::string_view name);
KIVINPUT_BINDING_EXPORT const InterfaceInfo* FindInterface(std::string_view name);
KIVINPUT_BINDING_EXPORT const ClassInfo* FindClass(std::string_view name);
// The slot of a member's accessor; nullptr when the member has no such accessor.
KIVINPUT_BINDING_EXPORT const FunctionInfo* FindFunction(const MemberInfo& member, Accessor accessor);

// ASCII case-insensitive equality, the rule of every name lookup here.
KIVINPUT_BINDING_EXPORT bool NamesEqual(TextView a, std::string_view b);
KIVINPUT_BINDING_EXPORT bool NamesEqual(std::string_view a, std::string_view b);

}  // namespace kiv::typelib
