#pragma once
// The control's members, written once: each row names a member of the
// dispatch interface _KivInput in slot order, with its DISPID, its type, its
// stored default, its place in the stored data, whether the property page
// Custom shows it, and how the Qt widget and its Designer field expose it.
//
// Generated from here: the type information's members and slots (and with
// them the IDL text and the binding's name and DISPID lookup) and the
// stored-data table of names, kinds, defaults and order. Held against here by
// tests: the binding's accessors, the writing and reading of the stored data,
// the page's transfers, the Qt widget's properties and the Designer field's.
//
// Constant data only, with no dependency beyond the variant kinds, so that
// every library above the control can read it.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include <kivinput/platform/oleaut/Variant.h>

namespace kiv::properties {

// The types that appear in the interfaces.
enum class TypeRef : std::uint8_t {
  Void,
  TypeInput,      // eTypeInput
  MinMaxDateVar,  // eMinMaxDateVar
  LUCase,         // eLUCase
  Variant,
  Boolean,
  Integer,  // 16-bit
  Long,     // 32-bit
  Single,
  String,
  OleColor,      // OLE_COLOR, 32-bit
  MousePointer,  // the container runtime's mouse pointer enumeration, carried as its 32-bit value
  Font,          // the standard font object
};

// Standard dispatch identifiers.
inline constexpr std::int32_t kDispidValue = 0;  // the default member
inline constexpr std::int32_t kDispidAboutBox = -552;
inline constexpr std::int32_t kDispidFont = -512;

// How a member is reached: a property read and written (put, or put by
// reference for an object), a property only read, or a method.
enum class Access : std::uint8_t { ReadWrite, ReadWriteByReference, ReadOnly, Method };

// What a saved form may hold under a stored name. The numeric settings take
// both Integer and Long (several defaults are Integers while the writer
// stores Longs); a number bound takes a number of any kind or a text, as its
// setter stores what the host gave; a date bound a Date or a date text.
enum class StoredKinds : std::uint8_t { None, Whole, Boolean, String, NumberBound, DateBound, Font };

// The default both the writing and the reading pass to the bag: a value of
// `type` (Integer, Long, Boolean or String), or the container's ambient font
// at the moment of the call.
struct StoredDefault {
  VarType type = VarType::Empty;
  std::int32_t number = 0;  // Integer, Long; Boolean: nonzero is True
  std::u16string_view text;
  bool ambientFont = false;

  static constexpr StoredDefault Integer(std::int16_t v) { return {VarType::Integer, v, {}, false}; }
  static constexpr StoredDefault Long(std::int32_t v) { return {VarType::Long, v, {}, false}; }
  static constexpr StoredDefault Boolean(bool v) { return {VarType::Boolean, v ? 1 : 0, {}, false}; }
  static constexpr StoredDefault String(std::u16string_view v) { return {VarType::String, 0, v, false}; }
  static constexpr StoredDefault AmbientFont() { return {VarType::Object, 0, {}, true}; }
};

// How the Qt widget exposes a member: as a QVariant property of the member's
// own name with the NOTIFY signal "<name>Changed", as one of QWidget's own
// properties (named in qtProperty), or not at all (a method).
enum class QtExposure : std::uint8_t { OwnProperty, WidgetProperty, None };

struct Property {
  std::string_view name;
  std::int32_t dispid;
  TypeRef type;  // Void for a method
  Access access;
  std::string_view helpString;  // empty: none
  bool uiDefault;               // its accessors carry the user-interface-default flag
  int storedOrder;              // 1-based place in the stored data; 0: not stored
  StoredKinds storedKinds;
  StoredDefault storedDefault;
  int pageOrder;  // 1-based place in the transfers of the page Custom; 0: not on the page
  QtExposure qt;
  std::string_view qtProperty;  // the widget's property that holds it (OwnProperty: the name)
  bool designerField;           // the Designer field shows it again with its own Qt type
};

namespace detail {
using D = StoredDefault;
constexpr auto RW = Access::ReadWrite;
constexpr auto Own = QtExposure::OwnProperty;
constexpr auto Whole = StoredKinds::Whole;
constexpr auto Bool = StoredKinds::Boolean;
constexpr auto Str = StoredKinds::String;

// The rows in the order of the interface's slots.
inline constexpr std::array<Property, 24> kProperties{{
    // name, DISPID, type, access, help string, ui default,
    //   stored order, stored kinds, stored default, page order, Qt, Qt property, Designer field
    {"TypeInput", 0x68030014, TypeRef::TypeInput, RW, "", true, 1, Whole, D::Long(0), 0, Own, "TypeInput", true},
    {"MinNum", 0x68030013, TypeRef::Variant, RW, "", false, 2, StoredKinds::NumberBound, D::Integer(0), 10, Own,
     "MinNum", true},
    {"MaxNum", 0x68030012, TypeRef::Variant, RW, "", false, 3, StoredKinds::NumberBound, D::Long(2147483647), 9,
     Own, "MaxNum", true},
    {"MinDate", 0x68030011, TypeRef::Variant, RW, "", false, 4, StoredKinds::DateBound, D::String(u""), 8, Own,
     "MinDate", true},
    {"MaxDate", 0x68030010, TypeRef::Variant, RW, "", false, 5, StoredKinds::DateBound, D::String(u""), 7, Own,
     "MaxDate", true},
    {"MinDateVar", 0x6803000F, TypeRef::MinMaxDateVar, RW, "", false, 6, Whole, D::Integer(0), 0, Own,
     "MinDateVar", true},
    {"MaxDateVar", 0x6803000E, TypeRef::MinMaxDateVar, RW, "", false, 7, Whole, D::Integer(0), 0, Own,
     "MaxDateVar", true},
    {"AllowEmpty", 0x6803000D, TypeRef::Boolean, RW, "", false, 8, Bool, D::Boolean(true), 6, Own, "AllowEmpty",
     true},
    {"LUCase", 0x6803000C, TypeRef::LUCase, RW, "", false, 9, Whole, D::Long(0), 0, Own, "LUCase", true},
    {"Dec", 0x6803000B, TypeRef::Integer, RW, "", false, 10, Whole, D::Integer(2), 5, Own, "Dec", true},
    {"ShowAboutBox", kDispidAboutBox, TypeRef::Void, Access::Method, "", false, 0, StoredKinds::None, D{}, 0,
     QtExposure::None, "", false},
    {"SelectWhenFocus", 0x6803000A, TypeRef::Boolean, RW, "", false, 11, Bool, D::Boolean(true), 4, Own,
     "SelectWhenFocus", true},
    {"AllowMsgBox", 0x68030009, TypeRef::Boolean, RW, "", false, 12, Bool, D::Boolean(true), 3, Own,
     "AllowMsgBox", true},
    {"BackColor", 0x68030008, TypeRef::OleColor, RW,
     "Returns/sets the background color used to display text and graphics in an object.", false, 22, Whole,
     D::Long(static_cast<std::int32_t>(0x80000005u)), 0, Own, "BackColor", true},
    {"ForeColor", 0x68030007, TypeRef::OleColor, RW,
     "Returns/sets the foreground color used to display text and graphics in an object.", false, 23, Whole,
     D::Long(static_cast<std::int32_t>(0x80000008u)), 0, Own, "ForeColor", true},
    {"Enabled", 0x68030006, TypeRef::Boolean, RW,
     "Devuelve o establece un valor que determina si un objeto puede responder a eventos generados por el "
     "usuario.",
     false, 13, Bool, D::Boolean(true), 0, QtExposure::WidgetProperty, "enabled", false},
    {"MousePointer", 0x68030005, TypeRef::MousePointer, RW,
     "Returns/sets the three-dimensional style of the check box caption.", false, 14, Whole, D::Integer(0), 0, Own,
     "MousePointer", false},
    {"Font", kDispidFont, TypeRef::Font, Access::ReadWriteByReference, "Font Property", false, 15,
     StoredKinds::Font, D::AmbientFont(), 0, QtExposure::WidgetProperty, "font", false},
    {"MaxLength", 0x68030004, TypeRef::Integer, RW,
     "Returns/sets the maximum number of characters that can be entered in a control.", false, 16, Whole,
     D::Integer(10), 2, Own, "MaxLength", true},
    {"SelLength", 0x68030003, TypeRef::Long, RW, "Returns/sets the number of characters selected.", false, 17,
     Whole, D::Integer(0), 0, Own, "SelLength", false},
    {"SelStart", 0x68030002, TypeRef::Long, RW, "Returns/sets the starting point of text selected.", false, 18,
     Whole, D::Integer(0), 0, Own, "SelStart", false},
    {"SelText", 0x68030001, TypeRef::String, RW, "Returns/sets the string containing the currently selected text.",
     false, 19, Str, D::String(u""), 0, Own, "SelText", false},
    {"Mask", 0x68030000, TypeRef::String, RW, "Determines the input mask for the control.", false, 20, Str,
     D::String(u"##/##/####"), 1, Own, "Mask", true},
    {"Text", kDispidValue, TypeRef::String, RW, "", false, 21, Str, D::String(u""), 0, Own, "Text", true},
}};

constexpr std::size_t Count(auto pred) {
  std::size_t n = 0;
  for (const Property& p : kProperties) n += pred(p) ? 1 : 0;
  return n;
}

// Every stored order from 1 to the number of stored rows once, and every
// page order likewise: a row added with a place that is taken, or with a gap
// before it, does not build.
constexpr bool Dense(int Property::*order) {
  int count = 0;
  for (const Property& p : kProperties) count += p.*order > 0 ? 1 : 0;
  for (int want = 1; want <= count; ++want) {
    int seen = 0;
    for (const Property& p : kProperties) seen += p.*order == want ? 1 : 0;
    if (seen != 1) return false;
  }
  return true;
}

constexpr bool Consistent() {
  for (std::size_t i = 0; i < kProperties.size(); ++i) {
    const Property& p = kProperties[i];
    const bool method = p.access == Access::Method;
    if (method != (p.type == TypeRef::Void)) return false;
    if ((p.storedOrder > 0) != (p.storedKinds != StoredKinds::None)) return false;
    if ((p.storedOrder > 0) == (p.storedDefault.type == VarType::Empty)) return false;
    if (method && (p.storedOrder > 0 || p.pageOrder > 0 || p.qt != QtExposure::None)) return false;
    if ((p.qt == QtExposure::None) != p.qtProperty.empty()) return false;
    if (p.qt == QtExposure::OwnProperty && p.qtProperty != p.name) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (kProperties[j].dispid == p.dispid) return false;
      // Names are unique without regard to case, the rule of every lookup.
      const std::string_view a = kProperties[j].name;
      const std::string_view b = p.name;
      bool same = a.size() == b.size();
      for (std::size_t k = 0; same && k < a.size(); ++k) {
        same = (a[k] | 0x20) == (b[k] | 0x20);
      }
      if (same) return false;
    }
  }
  return true;
}

static_assert(Dense(&Property::storedOrder), "stored orders must run 1..n without gaps or repeats");
static_assert(Dense(&Property::pageOrder), "page orders must run 1..n without gaps or repeats");
static_assert(Consistent(), "a row contradicts itself or repeats another's name or DISPID");
}  // namespace detail

inline constexpr std::span<const Property> kAll{detail::kProperties};

inline constexpr std::size_t kStoredCount = detail::Count([](const Property& p) { return p.storedOrder > 0; });
inline constexpr std::size_t kPageCount = detail::Count([](const Property& p) { return p.pageOrder > 0; });

// The row of a name, exactly as written (the stored data and the Qt
// properties are case-sensitive); nullptr when there is none.
constexpr const Property* Find(std::string_view name) {
  for (const Property& p : kAll) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

}  // namespace kiv::properties
