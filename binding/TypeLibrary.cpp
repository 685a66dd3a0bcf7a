#include "binding/TypeLibrary.h"

#include <array>

namespace kiv::typelib {

namespace {

constexpr std::array<std::string_view, 1> kImports{"stdole2.tlb"};

constexpr LibraryInfo kLibrary{
    "prjKivInput", "{FE316A3B-AC4F-11D1-8D57-444553540000}", 1, 0, 1033, "KivInput", true, kImports,
};

constexpr std::array<ClassInterface, 2> kKivInputClassInterfaces{{
    {"_KivInput", true, false},
    {"__KivInput", true, true},
}};
constexpr std::array<ClassInterface, 1> kCustomClassInterfaces{{
    {"_Custom", true, false},
}};

constexpr std::array<ClassInfo, 2> kClasses{{
    {"KivInput", "{FE316A32-AC4F-11D1-8D57-444553540000}", true, kKivInputClassInterfaces},
    {"Custom", "{FE316A3A-AC4F-11D1-8D57-444553540000}", false, kCustomClassInterfaces},
}};

constexpr std::array<InterfaceInfo, 3> kInterfaces{{
    // name, guid, kind, hidden, dispatchable, nonextensible, source
    {"_KivInput", "{FE316A31-AC4F-11D1-8D57-444553540000}", InterfaceKind::Dual, true, true, true, false},
    {"__KivInput", "{FE316A36-AC4F-11D1-8D57-444553540000}", InterfaceKind::DispatchOnly, true, false, true, true},
    {"_Custom", "{FE316A39-AC4F-11D1-8D57-444553540000}", InterfaceKind::Dual, true, false, false, false},
}};

constexpr auto P = MemberKind::Property;
constexpr auto M = MemberKind::Method;

// The members of _KivInput in the order of the interface's slots.
constexpr std::array<MemberInfo, 24> kMembers{{
    // #, name, kind, type, DISPID, help string, put by reference, user-interface default
    {1, "TypeInput", P, TypeRef::TypeInput, 0x68030014, "", false, true},
    {2, "MinNum", P, TypeRef::Variant, 0x68030013, "", false, false},
    {3, "MaxNum", P, TypeRef::Variant, 0x68030012, "", false, false},
    {4, "MinDate", P, TypeRef::Variant, 0x68030011, "", false, false},
    {5, "MaxDate", P, TypeRef::Variant, 0x68030010, "", false, false},
    {6, "MinDateVar", P, TypeRef::MinMaxDateVar, 0x6803000F, "", false, false},
    {7, "MaxDateVar", P, TypeRef::MinMaxDateVar, 0x6803000E, "", false, false},
    {8, "AllowEmpty", P, TypeRef::Boolean, 0x6803000D, "", false, false},
    {9, "LUCase", P, TypeRef::LUCase, 0x6803000C, "", false, false},
    {10, "Dec", P, TypeRef::Integer, 0x6803000B, "", false, false},
    {11, "ShowAboutBox", M, TypeRef::Void, kDispidAboutBox, "", false, false},
    {12, "SelectWhenFocus", P, TypeRef::Boolean, 0x6803000A, "", false, false},
    {13, "AllowMsgBox", P, TypeRef::Boolean, 0x68030009, "", false, false},
    {14, "BackColor", P, TypeRef::OleColor, 0x68030008,
     "Returns/sets the background color used to display text and graphics in an object.", false, false},
    {15, "ForeColor", P, TypeRef::OleColor, 0x68030007,
     "Returns/sets the foreground color used to display text and graphics in an object.", false, false},
    {16, "Enabled", P, TypeRef::Boolean, 0x68030006,
     "Devuelve o establece un valor que determina si un objeto puede responder a eventos generados por el "
     "usuario.",
     false, false},
    {17, "MousePointer", P, TypeRef::MousePointer, 0x68030005,
     "Returns/sets the three-dimensional style of the check box caption.", false, false},
    {18, "Font", P, TypeRef::Font, kDispidFont, "Font Property", true, false},
    {19, "MaxLength", P, TypeRef::Integer, 0x68030004,
     "Returns/sets the maximum number of characters that can be entered in a control.", false, false},
    {20, "SelLength", P, TypeRef::Long, 0x68030003, "Returns/sets the number of characters selected.", false,
     false},
    {21, "SelStart", P, TypeRef::Long, 0x68030002, "Returns/sets the starting point of text selected.", false,
     false},
    {22, "SelText", P, TypeRef::String, 0x68030001,
     "Returns/sets the string containing the currently selected text.", false, false},
    {23, "Mask", P, TypeRef::String, 0x68030000, "Determines the input mask for the control.", false, false},
    {24, "Text", P, TypeRef::String, kDispidValue, "", false, false},
}};

// Each property gives its get accessor then its put (or put-by-reference)
// accessor; the method gives one slot.
constexpr std::size_t CountFunctions() {
  std::size_t n = 0;
  for (const auto& m : kMembers) n += m.kind == MemberKind::Property ? 2 : 1;
  return n;
}

constexpr std::array<FunctionInfo, CountFunctions()> kFunctions = [] {
  std::array<FunctionInfo, CountFunctions()> f{};
  int slot = 0;
  for (const auto& m : kMembers) {
    if (m.kind == MemberKind::Method) {
      f[static_cast<std::size_t>(slot)] = {slot + 1, &m, Accessor::Method};
      ++slot;
    } else {
      f[static_cast<std::size_t>(slot)] = {slot + 1, &m, Accessor::Get};
      ++slot;
      f[static_cast<std::size_t>(slot)] = {slot + 1, &m, m.putByReference ? Accessor::PutRef : Accessor::Put};
      ++slot;
    }
  }
  return f;
}();

constexpr std::array<ParameterInfo, 4> kMouseParams{{
    {"Button", TypeRef::Integer},
    {"Shift", TypeRef::Integer},
    {"X", TypeRef::Single},
    {"Y", TypeRef::Single},
}};
constexpr std::array<ParameterInfo, 2> kErrorParams{{
    {"sCodErr", TypeRef::String},
    {"sMsgErr", TypeRef::String},
}};
constexpr std::array<ParameterInfo, 2> kKeyParams{{
    {"KeyCode", TypeRef::Integer},
    {"Shift", TypeRef::Integer},
}};
constexpr std::array<ParameterInfo, 1> kKeyPressParams{{
    {"KeyAscii", TypeRef::Integer},
}};

constexpr std::array<EventInfo, 10> kEvents{{
    // #, name, DISPID, parameters, user-interface default, raised
    {1, "MouseUp", event_id::MouseUp, kMouseParams, false, false},
    {2, "Error", event_id::Error, kErrorParams, true, true},
    {3, "Click", event_id::Click, {}, false, false},
    {4, "DblClick", event_id::DblClick, {}, false, false},
    {5, "MouseDown", event_id::MouseDown, kMouseParams, false, false},
    {6, "MouseMove", event_id::MouseMove, kMouseParams, false, false},
    {7, "KeyDown", event_id::KeyDown, kKeyParams, false, true},
    {8, "KeyPress", event_id::KeyPress, kKeyPressParams, false, true},
    {9, "KeyUp", event_id::KeyUp, kKeyParams, false, true},
    {10, "Change", event_id::Change, {}, false, true},
}};

constexpr std::array<EnumMemberInfo, 16> kMinMaxDateVarMembers{{
    {"vvNoVar", 0},      {"vvDate", 1},        {"vvBOM", 2},         {"vvEOM", 3},
    {"vvBOY", 4},        {"vvEOY", 5},         {"vvDate_Mas1", 6},   {"vvDate_Menos1", 7},
    {"vvBOM_Mas1", 8},   {"vvBOM_Menos1", 9},  {"vvEOM_Mas1", 10},   {"vvEOM_Menos1", 11},
    {"vvBOY_Mas1", 12},  {"vvBOY_Menos1", 13}, {"vvEOY_Mas1", 14},   {"vvEOY_Menos1", 15},
}};
constexpr std::array<EnumMemberInfo, 5> kTypeInputMembers{{
    {"ccString", 0}, {"ccInteger", 1}, {"ccReal", 2}, {"ccDate", 3}, {"ccTime", 4},
}};
constexpr std::array<EnumMemberInfo, 3> kLUCaseMembers{{
    {"noCase", 0}, {"toUpperCase", 1}, {"toLowerCase", 2},
}};

constexpr std::array<EnumInfo, 3> kEnumerations{{
    {"eMinMaxDateVar", "{FE316A33-AC4F-11D1-8D57-444553540000}", kMinMaxDateVarMembers},
    {"eTypeInput", "{FE316A34-AC4F-11D1-8D57-444553540000}", kTypeInputMembers},
    {"eLUCase", "{FE316A35-AC4F-11D1-8D57-444553540000}", kLUCaseMembers},
}};

constexpr std::array<std::string_view, 3> kPropertyPages{"Custom", "StandardColor", "StandardFont"};

constexpr ToolboxBitmapInfo kToolboxBitmap{30000, 16, 15, 24};

template <typename Range, typename Pred>
auto FindIn(const Range& range, Pred pred) -> decltype(&*range.begin()) {
  for (const auto& item : range) {
    if (pred(item)) return &item;
  }
  return nullptr;
}

}  // namespace

std::string_view TypeName(TypeRef t) {
  switch (t) {
    case TypeRef::Void: return "";
    case TypeRef::TypeInput: return "eTypeInput";
    case TypeRef::MinMaxDateVar: return "eMinMaxDateVar";
    case TypeRef::LUCase: return "eLUCase";
    case TypeRef::Variant: return "Variant";
    case TypeRef::Boolean: return "Boolean";
    case TypeRef::Integer: return "Integer";
    case TypeRef::Long: return "Long";
    case TypeRef::Single: return "Single";
    case TypeRef::String: return "String";
    case TypeRef::OleColor: return "OLE_COLOR";
    case TypeRef::MousePointer: return "Long";
    case TypeRef::Font: return "Font";
  }
  return "?";
}

std::string_view AccessorName(Accessor a) {
  switch (a) {
    case Accessor::Get: return "get";
    case Accessor::Put: return "put";
    case Accessor::PutRef: return "putref";
    case Accessor::Method: return "method";
  }
  return "?";
}

const LibraryInfo& Library() { return kLibrary; }
std::span<const ClassInfo> Classes() { return kClasses; }
std::span<const InterfaceInfo> Interfaces() { return kInterfaces; }
std::span<const EnumInfo> Enumerations() { return kEnumerations; }
std::span<const MemberInfo> Members() { return kMembers; }
std::span<const FunctionInfo> Functions() { return kFunctions; }
std::span<const EventInfo> Events() { return kEvents; }
std::span<const std::string_view> PropertyPages() { return kPropertyPages; }
const ToolboxBitmapInfo& ToolboxBitmap() { return kToolboxBitmap; }

bool NamesEqual(TextView a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAsciiCase(a[i]) != FoldAsciiCase(static_cast<char16_t>(static_cast<unsigned char>(b[i])))) return false;
  }
  return true;
}

bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (FoldAsciiCase(x) != FoldAsciiCase(y)) return false;
  }
  return true;
}

const MemberInfo* FindMember(std::int32_t dispid) {
  return FindIn(kMembers, [dispid](const MemberInfo& m) { return m.dispid == dispid; });
}
const MemberInfo* FindMember(TextView name) {
  return FindIn(kMembers, [name](const MemberInfo& m) { return NamesEqual(name, m.name); });
}
const MemberInfo* FindMember(std::string_view name) {
  return FindIn(kMembers, [name](const MemberInfo& m) { return NamesEqual(name, m.name); });
}
const EventInfo* FindEvent(std::int32_t dispid) {
  return FindIn(kEvents, [dispid](const EventInfo& e) { return e.dispid == dispid; });
}
const EventInfo* FindEvent(std::string_view name) {
  return FindIn(kEvents, [name](const EventInfo& e) { return NamesEqual(name, e.name); });
}
const EnumInfo* FindEnumeration(std::string_view name) {
  return FindIn(kEnumerations, [name](const EnumInfo& e) { return NamesEqual(name, e.name); });
}
const InterfaceInfo* FindInterface(std::string_view name) {
  return FindIn(kInterfaces, [name](const InterfaceInfo& i) { return NamesEqual(name, i.name); });
}
const ClassInfo* FindClass(std::string_view name) {
  return FindIn(kClasses, [name](const ClassInfo& c) { return NamesEqual(name, c.name); });
}
const FunctionInfo* FindFunction(const MemberInfo& member, Accessor accessor) {
  return FindIn(kFunctions, [&](const FunctionInfo& f) { return f.member == &member && f.accessor == accessor; });
}

}  // namespace kiv::typelib
