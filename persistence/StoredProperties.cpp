#include "persistence/StoredProperties.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace kiv::persistence {

namespace {

constexpr KindSet kWhole = KindBit(VarType::Integer) | KindBit(VarType::Long);
constexpr KindSet kBoolean = KindBit(VarType::Boolean);
constexpr KindSet kString = KindBit(VarType::String);
// A number bound holds a number of any kind or a text: its setter stores the
// value as the host gave it.
constexpr KindSet kNumberBound = kWhole | KindBit(VarType::Single) | KindBit(VarType::Double) |
                                 KindBit(VarType::Boolean) | kString;
// A date bound holds a Date or a date text.
constexpr KindSet kDateBound = KindBit(VarType::Date) | kString;
constexpr KindSet kFont = KindBit(VarType::Object);

const std::array<StoredProperty, 23>& Table() {
  static const std::array<StoredProperty, 23> table = {{
      {u"TypeInput", kWhole, Variant::Long(0)},
      {u"MinNum", kNumberBound, Variant::Integer(0)},
      {u"MaxNum", kNumberBound, Variant::Long(2147483647)},
      {u"MinDate", kDateBound, Variant::String(u"")},
      {u"MaxDate", kDateBound, Variant::String(u"")},
      {u"MinDateVar", kWhole, Variant::Integer(0)},
      {u"MaxDateVar", kWhole, Variant::Integer(0)},
      {u"AllowEmpty", kBoolean, Variant::Boolean(true)},
      {u"LUCase", kWhole, Variant::Long(0)},
      {u"Dec", kWhole, Variant::Integer(2)},
      {u"SelectWhenFocus", kBoolean, Variant::Boolean(true)},
      {u"AllowMsgBox", kBoolean, Variant::Boolean(true)},
      {u"Enabled", kBoolean, Variant::Boolean(true)},
      {u"MousePointer", kWhole, Variant::Integer(0)},
      {u"Font", kFont, Variant(), true},
      {u"MaxLength", kWhole, Variant::Integer(10)},
      {u"SelLength", kWhole, Variant::Integer(0)},
      {u"SelStart", kWhole, Variant::Integer(0)},
      {u"SelText", kString, Variant::String(u"")},
      {u"Mask", kString, Variant::String(u"##/##/####")},
      {u"Text", kString, Variant::String(u"")},
      {u"BackColor", kWhole, Variant::Long(static_cast<std::int32_t>(0x80000005u))},
      {u"ForeColor", kWhole, Variant::Long(static_cast<std::int32_t>(0x80000008u))},
  }};
  return table;
}

}  // namespace

std::string DescribeKinds(KindSet set) {
  static constexpr VarType kAll[] = {VarType::Empty,  VarType::Null, VarType::Integer, VarType::Long,
                                     VarType::Single, VarType::Double, VarType::Date,  VarType::String,
                                     VarType::Boolean, VarType::Object};
  std::string out;
  int count = 0;
  for (VarType t : kAll) count += Contains(set, t) ? 1 : 0;
  int seen = 0;
  for (VarType t : kAll) {
    if (!Contains(set, t)) continue;
    if (seen > 0) out += (seen == count - 1) ? " or " : ", ";
    out += t == VarType::Object ? std::string("Font") : std::string(VarTypeName(t));
    ++seen;
  }
  return out;
}

std::span<const StoredProperty> StoredProperties() { return Table(); }

const StoredProperty* FindStoredProperty(TextView name) {
  for (const StoredProperty& p : Table()) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const StoredProperty* FindStoredProperty(std::string_view utf8Name) {
  // The stored names are ASCII: a name in UTF-8 is one of them when its
  // bytes are that name's characters.
  for (const StoredProperty& p : Table()) {
    if (std::equal(p.name.begin(), p.name.end(), utf8Name.begin(), utf8Name.end(),
                   [](char16_t a, char b) { return a == static_cast<unsigned char>(b); })) {
      return &p;
    }
  }
  return nullptr;
}

const Variant& StoredDefault(TextView name) {
  const StoredProperty* p = FindStoredProperty(name);
  if (p == nullptr || p->ambientFontDefault) throw std::logic_error("no fixed default for " + ToUtf8(name));
  return p->defaultValue;
}

}  // namespace kiv::persistence
