// Every place that describes the control's members agrees with the property
// table (kivinput/control/PropertyTable.h): the binding, the type information, the IDL
// text, the stored data and the page Custom. A row added to the table and
// nowhere else fails here (or does not build); the Qt side is held in
// tests/qt/designer/PropertyTableTest.cpp.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <kivinput/binding/IdlWriter.h>
#include <kivinput/binding/KivInputDispatch.h>
#include <kivinput/binding/TypeLibrary.h>
#include <kivinput/control/PropertyTable.h>
#include <kivinput/designer/PropertyPageCustom.h>
#include <kivinput/persistence/ControlPersistence.h>
#include <kivinput/persistence/StoredProperties.h>
#include "binding/StubbedControl.h"

namespace kiv {
namespace {

using properties::Access;
using properties::Property;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;

Text Utf16(std::string_view ascii) { return Text(ascii.begin(), ascii.end()); }

std::string Hex(std::int32_t dispid) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(dispid));
  return buf;
}

// The stored rows' names in their stored order, and the page's rows in the
// page's order, read from the table alone.
std::vector<Text> InOrder(int Property::*order) {
  std::vector<Text> out;
  for (int want = 1;; ++want) {
    const Property* found = nullptr;
    for (const Property& p : properties::kAll) {
      if (p.*order == want) found = &p;
    }
    if (found == nullptr) return out;
    out.push_back(Utf16(found->name));
  }
}

// Whether a default passed to the bag is the row's: of its kind and value.
bool IsDefault(const Variant& v, const properties::StoredDefault& d) {
  if (v.type() != d.type) return false;
  switch (d.type) {
    case VarType::Integer: return v.AsInteger() == d.number;
    case VarType::Long: return v.AsLong() == d.number;
    case VarType::Boolean: return v.AsBoolean() == (d.number != 0);
    case VarType::String: return v.AsString() == d.text;
    default: return false;
  }
}

class PropertyTableTest : public ::testing::Test, protected testing_binding::StubbedControl {
 protected:
  KivInputDispatch disp{control};
};

TEST_F(PropertyTableTest, EveryRowIsCallableByNameAtItsDispid) {
  for (const Property& p : properties::kAll) {
    SCOPED_TRACE(std::string(p.name));
    std::int32_t dispid = 1;
    ASSERT_EQ(disp.GetIDOfName(Utf16(p.name), dispid), hr::Ok);
    EXPECT_EQ(dispid, p.dispid);

    Variant value;
    ExcepInfo excep;
    if (p.access == Access::Method) {
      EXPECT_EQ(disp.Invoke(p.dispid, dispatch::Method, {}, &value, &excep), hr::Ok);
      EXPECT_EQ(disp.Invoke(p.dispid, dispatch::PropertyGet, {}, &value, &excep), hr::MemberNotFound);
      continue;
    }
    ASSERT_EQ(disp.Invoke(p.dispid, dispatch::PropertyGet, {}, &value, &excep), hr::Ok);
    Variant args[] = {value};
    const HResult put = disp.Invoke(p.dispid, dispatch::PropertyPut, args, nullptr, &excep);
    const HResult putRef = disp.Invoke(p.dispid, dispatch::PropertyPutRef, args, nullptr, &excep);
    EXPECT_EQ(put, p.access == Access::ReadWrite ? hr::Ok : hr::MemberNotFound);
    EXPECT_EQ(putRef, p.access == Access::ReadWriteByReference ? hr::Ok : hr::MemberNotFound);
    EXPECT_EQ(disp.Invoke(p.dispid, dispatch::Method, {}, &value, &excep), hr::MemberNotFound);
  }
  // What the control announces names rows: the Qt widget turns each name
  // into the NOTIFY signal of its property.
  EXPECT_FALSE(site.notifications.empty());
  for (const std::string& name : site.notifications) EXPECT_NE(properties::Find(name), nullptr) << name;
}

TEST_F(PropertyTableTest, TheBindingAnswersNoDispidTheTableLacks) {
  // The control's own DISPIDs are numbered down from 0x68030000 upwards in
  // the table; the standard ones lie around -500. A window on both sides.
  std::vector<std::int32_t> probes;
  for (std::int32_t d = 0x68030000 - 4; d <= 0x68030040; ++d) probes.push_back(d);
  for (std::int32_t d = -600; d <= 8; ++d) probes.push_back(d);
  for (const std::int32_t d : probes) {
    bool inTable = false;
    for (const Property& p : properties::kAll) inTable = inTable || p.dispid == d;
    if (inTable) continue;
    Variant value;
    ExcepInfo excep;
    EXPECT_EQ(disp.Invoke(d, dispatch::PropertyGet, {}, &value, &excep), hr::MemberNotFound) << Hex(d);
    EXPECT_EQ(disp.Invoke(d, dispatch::Method, {}, &value, &excep), hr::MemberNotFound) << Hex(d);
  }
  std::int32_t dispid = 0;
  EXPECT_EQ(disp.GetIDOfName(u"NoSuchMember", dispid), hr::UnknownName);
}

TEST(PropertyTable, TheTypeInformationListsTheRowsInOrderWithTheirSlots) {
  const auto members = typelib::Members();
  ASSERT_EQ(members.size(), properties::kAll.size());
  std::vector<std::string> slots;  // "name accessor" in slot order, from the table
  for (std::size_t i = 0; i < members.size(); ++i) {
    const Property& p = properties::kAll[i];
    const typelib::MemberInfo& m = members[i];
    SCOPED_TRACE(std::string(p.name));
    EXPECT_EQ(m.name, p.name);
    EXPECT_EQ(m.dispid, p.dispid);
    EXPECT_EQ(m.type, p.type);
    EXPECT_EQ(m.helpString, p.helpString);
    EXPECT_EQ(m.uiDefault, p.uiDefault);
    EXPECT_EQ(m.kind == typelib::MemberKind::Method, p.access == Access::Method);
    const std::string name(p.name);
    switch (p.access) {
      case Access::Method: slots.push_back(name + " method"); break;
      case Access::ReadOnly: slots.push_back(name + " get"); break;
      case Access::ReadWrite: slots.insert(slots.end(), {name + " get", name + " put"}); break;
      case Access::ReadWriteByReference: slots.insert(slots.end(), {name + " get", name + " putref"}); break;
    }
  }
  std::vector<std::string> listed;
  for (const typelib::FunctionInfo& f : typelib::Functions()) {
    EXPECT_EQ(f.slot, static_cast<int>(listed.size()) + 1);
    listed.push_back(std::string(f.member->name) + " " + std::string(typelib::AccessorName(f.accessor)));
  }
  EXPECT_THAT(listed, ElementsAreArray(slots));
}

TEST(PropertyTable, TheIdlDeclaresEveryRowAtItsDispidAndNothingElse) {
  // The accessors of _KivInput as the IDL text declares them: the attribute
  // line's id and accessor, then the function's name.
  const std::string idl = typelib::WriteIdl();
  const auto begin = idl.find("interface _KivInput : IDispatch {");
  ASSERT_NE(begin, std::string::npos);
  const auto end = idl.find("};", begin);
  std::istringstream body(idl.substr(begin, end - begin));
  std::vector<std::string> declared;
  std::string line;
  std::string attrs;
  while (std::getline(body, line)) {
    const auto at = line.find_first_not_of(' ');
    if (at == std::string::npos) continue;
    if (line[at] == '[') attrs = line;
    const auto fn = line.find("HRESULT ");
    if (fn == std::string::npos) continue;
    const auto open = line.find('(', fn);
    std::string accessor = attrs.find("propputref") != std::string::npos ? "putref"
                           : attrs.find("propput") != std::string::npos  ? "put"
                           : attrs.find("propget") != std::string::npos  ? "get"
                                                                         : "method";
    const auto id = attrs.find("id(");
    declared.push_back(line.substr(fn + 8, open - fn - 8) + " " + accessor + " " +
                       (id == std::string::npos ? "?" : attrs.substr(id + 3, 10)));
  }
  std::vector<std::string> expected;
  for (const Property& p : properties::kAll) {
    std::string tail = Hex(p.dispid);
    tail.insert(tail.begin(), ' ');
    const std::string name(p.name);
    switch (p.access) {
      case Access::Method: expected.push_back(name + " method" + tail); break;
      case Access::ReadOnly: expected.push_back(name + " get" + tail); break;
      case Access::ReadWrite: expected.insert(expected.end(), {name + " get" + tail, name + " put" + tail}); break;
      case Access::ReadWriteByReference:
        expected.insert(expected.end(), {name + " get" + tail, name + " putref" + tail});
        break;
    }
  }
  EXPECT_THAT(declared, ElementsAreArray(expected));
}

// Records every call of the bag; reads give the default.
class RecordingBag final : public IPropertyBag {
 public:
  Variant ReadProperty(TextView name, const Variant& defaultValue) override {
    read.emplace_back(name);
    return defaultValue;
  }
  void WriteProperty(TextView name, const Variant&, const Variant& defaultValue) override {
    written.emplace_back(name);
    defaults.push_back(defaultValue);
  }
  std::vector<Text> read;
  std::vector<Text> written;
  std::vector<Variant> defaults;
};

TEST(PropertyTable, TheStoredDataHoldsTheStoredRowsInTheirOrder) {
  const std::vector<Text> order = InOrder(&Property::storedOrder);
  std::vector<Text> names;
  for (const persistence::StoredProperty& s : persistence::StoredProperties()) {
    names.emplace_back(s.name);
    const Property* p = properties::Find(ToUtf8(s.name));
    ASSERT_NE(p, nullptr) << ToUtf8(s.name);
    EXPECT_EQ(s.ambientFontDefault, p->storedDefault.ambientFont) << p->name;
    if (!s.ambientFontDefault) {
      EXPECT_TRUE(IsDefault(s.defaultValue, p->storedDefault)) << p->name;
    }
  }
  EXPECT_THAT(names, ElementsAreArray(order));
}

TEST_F(PropertyTableTest, TheControlWritesAndReadsExactlyTheStoredRows) {
  const std::vector<Text> order = InOrder(&Property::storedOrder);
  RecordingBag bag;
  UserControl_WriteProperties(control, bag);
  EXPECT_THAT(bag.written, ElementsAreArray(order));
  for (std::size_t i = 0; i < bag.written.size(); ++i) {
    const Property* p = properties::Find(ToUtf8(bag.written[i]));
    ASSERT_NE(p, nullptr);
    if (!p->storedDefault.ambientFont) {
      EXPECT_TRUE(IsDefault(bag.defaults[i], p->storedDefault)) << p->name;
    }
  }
  // The reading has an order of its own (the text twice: before and after
  // the mask); it asks for every stored row and for nothing else.
  UserControl_ReadProperties(control, bag);
  std::vector<Text> once;
  for (const Text& n : bag.read) {
    if (std::find(once.begin(), once.end(), n) == once.end()) once.push_back(n);
  }
  EXPECT_THAT(once, UnorderedElementsAreArray(order));
}

TEST(PropertyTable, ThePageTransfersThePageRowsInTheirOrder) {
  std::vector<Text> transferred;
  for (const designer::PageTransfer& t : designer::CustomPageTransfers()) transferred.emplace_back(t.property);
  EXPECT_THAT(transferred, ElementsAreArray(InOrder(&Property::pageOrder)));
}

}  // namespace
}  // namespace kiv
