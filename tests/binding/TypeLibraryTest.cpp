#include <kivinput/binding/TypeLibrary.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <kivinput/binding/IdlWriter.h>

namespace kiv::typelib {
namespace {

using ::testing::ElementsAre;

// The interface _KivInput slot by slot, written out independently of the
// library's own table: a transposed row, a lost accessor or a changed help
// string shows up as a mismatch at that slot.
struct SlotRow {
  int slot;
  const char* member;
  Accessor accessor;
  std::int32_t dispid;
  const char* type;
  const char* help;
  bool uiDefault;
};

constexpr const char* kBack = "Returns/sets the background color used to display text and graphics in an object.";
constexpr const char* kFore = "Returns/sets the foreground color used to display text and graphics in an object.";
constexpr const char* kEnabled =
    "Devuelve o establece un valor que determina si un objeto puede responder a eventos generados por el usuario.";
constexpr const char* kPointer = "Returns/sets the three-dimensional style of the check box caption.";
constexpr const char* kMaxLen = "Returns/sets the maximum number of characters that can be entered in a control.";
constexpr const char* kSelLen = "Returns/sets the number of characters selected.";
constexpr const char* kSelStart = "Returns/sets the starting point of text selected.";
constexpr const char* kSelText = "Returns/sets the string containing the currently selected text.";
constexpr const char* kMask = "Determines the input mask for the control.";

constexpr auto G = Accessor::Get;
constexpr auto S = Accessor::Put;

const SlotRow kSlots[] = {
    {1, "TypeInput", G, 0x68030014, "eTypeInput", "", true},
    {2, "TypeInput", S, 0x68030014, "eTypeInput", "", true},
    {3, "MinNum", G, 0x68030013, "Variant", "", false},
    {4, "MinNum", S, 0x68030013, "Variant", "", false},
    {5, "MaxNum", G, 0x68030012, "Variant", "", false},
    {6, "MaxNum", S, 0x68030012, "Variant", "", false},
    {7, "MinDate", G, 0x68030011, "Variant", "", false},
    {8, "MinDate", S, 0x68030011, "Variant", "", false},
    {9, "MaxDate", G, 0x68030010, "Variant", "", false},
    {10, "MaxDate", S, 0x68030010, "Variant", "", false},
    {11, "MinDateVar", G, 0x6803000F, "eMinMaxDateVar", "", false},
    {12, "MinDateVar", S, 0x6803000F, "eMinMaxDateVar", "", false},
    {13, "MaxDateVar", G, 0x6803000E, "eMinMaxDateVar", "", false},
    {14, "MaxDateVar", S, 0x6803000E, "eMinMaxDateVar", "", false},
    {15, "AllowEmpty", G, 0x6803000D, "Boolean", "", false},
    {16, "AllowEmpty", S, 0x6803000D, "Boolean", "", false},
    {17, "LUCase", G, 0x6803000C, "eLUCase", "", false},
    {18, "LUCase", S, 0x6803000C, "eLUCase", "", false},
    {19, "Dec", G, 0x6803000B, "Integer", "", false},
    {20, "Dec", S, 0x6803000B, "Integer", "", false},
    {21, "ShowAboutBox", Accessor::Method, -552, "", "", false},
    {22, "SelectWhenFocus", G, 0x6803000A, "Boolean", "", false},
    {23, "SelectWhenFocus", S, 0x6803000A, "Boolean", "", false},
    {24, "AllowMsgBox", G, 0x68030009, "Boolean", "", false},
    {25, "AllowMsgBox", S, 0x68030009, "Boolean", "", false},
    {26, "BackColor", G, 0x68030008, "OLE_COLOR", kBack, false},
    {27, "BackColor", S, 0x68030008, "OLE_COLOR", kBack, false},
    {28, "ForeColor", G, 0x68030007, "OLE_COLOR", kFore, false},
    {29, "ForeColor", S, 0x68030007, "OLE_COLOR", kFore, false},
    {30, "Enabled", G, 0x68030006, "Boolean", kEnabled, false},
    {31, "Enabled", S, 0x68030006, "Boolean", kEnabled, false},
    {32, "MousePointer", G, 0x68030005, "Long", kPointer, false},
    {33, "MousePointer", S, 0x68030005, "Long", kPointer, false},
    {34, "Font", G, -512, "Font", "Font Property", false},
    {35, "Font", Accessor::PutRef, -512, "Font", "Font Property", false},
    {36, "MaxLength", G, 0x68030004, "Integer", kMaxLen, false},
    {37, "MaxLength", S, 0x68030004, "Integer", kMaxLen, false},
    {38, "SelLength", G, 0x68030003, "Long", kSelLen, false},
    {39, "SelLength", S, 0x68030003, "Long", kSelLen, false},
    {40, "SelStart", G, 0x68030002, "Long", kSelStart, false},
    {41, "SelStart", S, 0x68030002, "Long", kSelStart, false},
    {42, "SelText", G, 0x68030001, "String", kSelText, false},
    {43, "SelText", S, 0x68030001, "String", kSelText, false},
    {44, "Mask", G, 0x68030000, "String", kMask, false},
    {45, "Mask", S, 0x68030000, "String", kMask, false},
    {46, "Text", G, 0, "String", "", false},
    {47, "Text", S, 0, "String", "", false},
};

TEST(TypeLibraryTest, EverySlotOfTheControlInterfaceMatchesTheTable) {
  const auto functions = Functions();
  ASSERT_EQ(functions.size(), std::size(kSlots));
  for (std::size_t i = 0; i < functions.size(); ++i) {
    const SlotRow& want = kSlots[i];
    const FunctionInfo& got = functions[i];
    SCOPED_TRACE("slot " + std::to_string(want.slot) + " " + want.member);
    EXPECT_EQ(got.slot, want.slot);
    EXPECT_EQ(got.member->name, want.member);
    EXPECT_EQ(got.accessor, want.accessor);
    EXPECT_EQ(got.member->dispid, want.dispid);
    EXPECT_EQ(TypeName(got.member->type), want.type);
    EXPECT_EQ(got.member->helpString, want.help);
    EXPECT_EQ(got.member->uiDefault, want.uiDefault);
  }
}

TEST(TypeLibraryTest, MembersAreNumberedInSlotOrderAndFoundByTheirDispid) {
  const auto members = Members();
  ASSERT_EQ(members.size(), 24u);
  for (std::size_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(members[i].number, static_cast<int>(i) + 1);
    EXPECT_EQ(FindMember(members[i].dispid), &members[i]) << members[i].name;
  }
}

TEST(TypeLibraryTest, WellKnownDispidsNameTheirMembers) {
  struct Case {
    std::int32_t dispid;
    const char* name;
  } cases[] = {
      {0, "Text"},                    // the default member
      {-552, "ShowAboutBox"},         // the standard about-box identifier
      {-512, "Font"},                 // the standard font identifier
      {0x68030014, "TypeInput"},      // the first slot, user-interface default
      {static_cast<std::int32_t>(0xFFFFFDD8u), "ShowAboutBox"},
  };
  for (const auto& c : cases) {
    const MemberInfo* m = FindMember(c.dispid);
    ASSERT_NE(m, nullptr) << c.name;
    EXPECT_EQ(m->name, c.name);
  }
  EXPECT_EQ(FindMember(0x68030015), nullptr);
  EXPECT_EQ(FindMember(1), nullptr);
}

TEST(TypeLibraryTest, NameLookupIgnoresLetterCaseButNothingElse) {
  EXPECT_EQ(FindMember(u"typeinput"), FindMember(0x68030014));
  EXPECT_EQ(FindMember(u"TEXT"), FindMember(0));
  EXPECT_EQ(FindMember("showaboutbox"), FindMember(-552));
  EXPECT_EQ(FindMember(u"Text "), nullptr);
  EXPECT_EQ(FindMember(u"Tex"), nullptr);
  EXPECT_EQ(FindMember(u""), nullptr);
  // A non-ASCII letter is not folded onto an ASCII one.
  EXPECT_EQ(FindMember(u"T\u00c9xt"), nullptr);
  EXPECT_EQ(FindEvent("keypress"), FindEvent(8));
}

TEST(TypeLibraryTest, OnlyFontIsPutByReference) {
  for (const auto& m : Members()) {
    const bool isFont = m.name == "Font";
    EXPECT_EQ(m.putByReference, isFont) << m.name;
    if (m.kind == MemberKind::Property) {
      EXPECT_EQ(FindFunction(m, Accessor::Put) != nullptr, !isFont) << m.name;
      EXPECT_EQ(FindFunction(m, Accessor::PutRef) != nullptr, isFont) << m.name;
      EXPECT_NE(FindFunction(m, Accessor::Get), nullptr) << m.name;
    }
  }
}

std::vector<std::string> ParameterList(const EventInfo& e) {
  std::vector<std::string> out;
  for (const auto& p : e.parameters) out.push_back(std::string(p.name) + " " + std::string(TypeName(p.type)));
  return out;
}

TEST(TypeLibraryTest, EventInterfaceDeclaresTenEventsWithTheirParameters) {
  const auto events = Events();
  ASSERT_EQ(events.size(), 10u);
  struct Row {
    const char* name;
    std::int32_t dispid;
    bool raised;
  } rows[] = {
      {"MouseUp", 1, false},  {"Error", 2, true},     {"Click", 3, false}, {"DblClick", 4, false},
      {"MouseDown", 5, false}, {"MouseMove", 6, false}, {"KeyDown", 7, true}, {"KeyPress", 8, true},
      {"KeyUp", 9, true},     {"Change", 10, true},
  };
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].number, static_cast<int>(i) + 1);
    EXPECT_EQ(events[i].name, rows[i].name);
    EXPECT_EQ(events[i].dispid, rows[i].dispid) << rows[i].name;
    EXPECT_EQ(events[i].raised, rows[i].raised) << rows[i].name;
    EXPECT_EQ(events[i].uiDefault, std::string(rows[i].name) == "Error") << rows[i].name;
  }
  const std::vector<std::string> mouse{"Button Integer", "Shift Integer", "X Single", "Y Single"};
  EXPECT_EQ(ParameterList(*FindEvent("MouseUp")), mouse);
  EXPECT_EQ(ParameterList(*FindEvent("MouseDown")), mouse);
  EXPECT_EQ(ParameterList(*FindEvent("MouseMove")), mouse);
  EXPECT_THAT(ParameterList(*FindEvent("Error")), ElementsAre("sCodErr String", "sMsgErr String"));
  EXPECT_THAT(ParameterList(*FindEvent("KeyDown")), ElementsAre("KeyCode Integer", "Shift Integer"));
  EXPECT_THAT(ParameterList(*FindEvent("KeyUp")), ElementsAre("KeyCode Integer", "Shift Integer"));
  EXPECT_THAT(ParameterList(*FindEvent("KeyPress")), ElementsAre("KeyAscii Integer"));
  EXPECT_TRUE(FindEvent("Click")->parameters.empty());
  EXPECT_TRUE(FindEvent("Change")->parameters.empty());
}

TEST(TypeLibraryTest, LibraryClassesAndInterfacesCarryTheirIdentifiers) {
  const LibraryInfo& lib = Library();
  EXPECT_EQ(lib.name, "prjKivInput");
  EXPECT_EQ(lib.guid, "{FE316A3B-AC4F-11D1-8D57-444553540000}");
  EXPECT_EQ(lib.majorVersion, 1);
  EXPECT_EQ(lib.minorVersion, 0);
  EXPECT_EQ(lib.lcid, 1033u);
  EXPECT_EQ(lib.helpString, "KivInput");
  EXPECT_TRUE(lib.containsControls);

  const ClassInfo* control = FindClass("KivInput");
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->guid, "{FE316A32-AC4F-11D1-8D57-444553540000}");
  EXPECT_TRUE(control->control);
  ASSERT_EQ(control->interfaces.size(), 2u);
  EXPECT_EQ(control->interfaces[0].name, "_KivInput");
  EXPECT_TRUE(control->interfaces[0].isDefault);
  EXPECT_FALSE(control->interfaces[0].isSource);
  EXPECT_EQ(control->interfaces[1].name, "__KivInput");
  EXPECT_TRUE(control->interfaces[1].isDefault);
  EXPECT_TRUE(control->interfaces[1].isSource);

  const ClassInfo* page = FindClass("Custom");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->guid, "{FE316A3A-AC4F-11D1-8D57-444553540000}");
  EXPECT_FALSE(page->control);
  ASSERT_EQ(page->interfaces.size(), 1u);
  EXPECT_EQ(page->interfaces[0].name, "_Custom");

  struct Row {
    const char* name;
    const char* guid;
    InterfaceKind kind;
    bool hidden, dispatchable, nonExtensible, source;
  } rows[] = {
      {"_KivInput", "{FE316A31-AC4F-11D1-8D57-444553540000}", InterfaceKind::Dual, true, true, true, false},
      {"__KivInput", "{FE316A36-AC4F-11D1-8D57-444553540000}", InterfaceKind::DispatchOnly, true, false, true, true},
      {"_Custom", "{FE316A39-AC4F-11D1-8D57-444553540000}", InterfaceKind::Dual, true, false, false, false},
  };
  for (const auto& r : rows) {
    const InterfaceInfo* i = FindInterface(r.name);
    ASSERT_NE(i, nullptr) << r.name;
    EXPECT_EQ(i->guid, r.guid);
    EXPECT_EQ(i->kind, r.kind) << r.name;
    EXPECT_EQ(i->hidden, r.hidden) << r.name;
    EXPECT_EQ(i->dispatchable, r.dispatchable) << r.name;
    EXPECT_EQ(i->nonExtensible, r.nonExtensible) << r.name;
    EXPECT_EQ(i->source, r.source) << r.name;
  }
}

std::string MemberList(const EnumInfo& e) {
  std::string out;
  for (const auto& m : e.members) out += std::string(m.name) + "=" + std::to_string(m.value) + " ";
  return out;
}

TEST(TypeLibraryTest, EnumerationsListTheirMembersWithValues) {
  const EnumInfo* dateVar = FindEnumeration("eMinMaxDateVar");
  const EnumInfo* type = FindEnumeration("eTypeInput");
  const EnumInfo* lucase = FindEnumeration("eLUCase");
  ASSERT_TRUE(dateVar && type && lucase);
  EXPECT_EQ(dateVar->guid, "{FE316A33-AC4F-11D1-8D57-444553540000}");
  EXPECT_EQ(type->guid, "{FE316A34-AC4F-11D1-8D57-444553540000}");
  EXPECT_EQ(lucase->guid, "{FE316A35-AC4F-11D1-8D57-444553540000}");
  EXPECT_EQ(MemberList(*dateVar),
            "vvNoVar=0 vvDate=1 vvBOM=2 vvEOM=3 vvBOY=4 vvEOY=5 vvDate_Mas1=6 vvDate_Menos1=7 vvBOM_Mas1=8 "
            "vvBOM_Menos1=9 vvEOM_Mas1=10 vvEOM_Menos1=11 vvBOY_Mas1=12 vvBOY_Menos1=13 vvEOY_Mas1=14 "
            "vvEOY_Menos1=15 ");
  EXPECT_EQ(MemberList(*type), "ccString=0 ccInteger=1 ccReal=2 ccDate=3 ccTime=4 ");
  EXPECT_EQ(MemberList(*lucase), "noCase=0 toUpperCase=1 toLowerCase=2 ");
  EXPECT_THAT(PropertyPages(), ElementsAre("Custom", "StandardColor", "StandardFont"));
  // The toolbox picture: resource 30000, 16 x 15 pixels, 24 bits a pixel.
  const ToolboxBitmapInfo& picture = ToolboxBitmap();
  EXPECT_EQ(std::make_tuple(picture.resourceId, picture.width, picture.height, picture.bitsPerPixel),
            std::make_tuple(30000, 16, 15, 24));
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The golden file is the IDL a reader checks against the interface tables;
// the comparison goes line by line so that a difference names its line.
TEST(IdlWriterTest, RendersTheGoldenFile) {
  const auto golden = std::filesystem::path(__FILE__).parent_path() / "golden" / "KivInput.idl";
  const std::string want = ReadFile(golden);
  ASSERT_FALSE(want.empty()) << "cannot read " << golden;
  const std::string got = WriteIdl();
  const auto wantLines = Lines(want);
  const auto gotLines = Lines(got);
  for (std::size_t i = 0; i < std::min(wantLines.size(), gotLines.size()); ++i) {
    ASSERT_EQ(gotLines[i], wantLines[i]) << "line " << i + 1;
  }
  EXPECT_EQ(gotLines.size(), wantLines.size());
  EXPECT_EQ(got, want);
}

TEST(IdlWriterTest, EveryAccessorAppearsWithItsDispidAndKind) {
  const std::string idl = WriteIdl();
  const char* expected[] = {
      "[id(0x68030014), propget, uidefault]  // slot 1",
      "HRESULT TypeInput([in] eTypeInput);",
      "[id(0xFFFFFDD8)]  // slot 21",
      "HRESULT ShowAboutBox();",
      "[id(0xFFFFFE00), propputref, helpstring(\"Font Property\")]  // slot 35",
      "HRESULT Font([out, retval] Font**);",
      "[id(0x00000000), propput]  // slot 47",
      "[id(0x00000002), uidefault]",
      "void Error([in, out] BSTR* sCodErr, [in, out] BSTR* sMsgErr);",
      "[default, source] dispinterface __KivInput;",
      "importlib(\"stdole2.tlb\");",
      "lcid(1033),",
  };
  for (const char* e : expected) EXPECT_NE(idl.find(e), std::string::npos) << e;
  // A plain put of Font does not exist.
  EXPECT_EQ(idl.find("propput, helpstring(\"Font Property\")"), std::string::npos);
}

}  // namespace
}  // namespace kiv::typelib
