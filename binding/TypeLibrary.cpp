#include <kivinput/binding/TypeLibrary.h>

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

// The members of _KivInput in the order of the interface's slots: the rows
// of the property table.
constexpr MemberInfo ToMember(std::size_t index) {
  const properties::Property& p = properties::kAll[index];
  const bool method = p.access == properties::Access::Method;
  return {static_cast<int>(index) + 1,
          p.name,
          method ? MemberKind::Method : MemberKind::Property,
          p.type,
          p.dispid,
          p.helpString,
          p.access == properties::Access::ReadWriteByReference,
          p.uiDefault,
          p.access == properties::Access::ReadOnly};
}

constexpr auto kMembers = [] {
  std::array<MemberInfo, properties::kAll.size()> m{};
  for (std::size_t i = 0; i < m.size(); ++i) m[i] = ToMember(i);
  return m;
}();

// Each property gives its get accessor then its put (or put-by-reference)
// accessor, a read-only one its get accessor alone; the method gives one
// slot.
constexpr std::size_t CountFunctions() {
  std::size_t n = 0;
  for (const auto& m : kMembers) n += m.kind == MemberKind::Property && !m.readOnly ? 2 : 1;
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
      if (m.readOnly) continue;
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
