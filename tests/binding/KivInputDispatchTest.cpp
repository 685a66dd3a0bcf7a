#include <kivinput/binding/KivInputDispatch.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <kivinput/binding/ConnectionPoint.h>
#include <kivinput/binding/TypeLibrary.h>
#include <kivinput/control/KivInput.h>
#include <kivinput/platform/automation/DispatchCalls.h>
#include <kivinput/platform/maskedit/MaskedEditBox.h>
#include <kivinput/platform/oleaut/Errors.h>
#include "binding/StubbedControl.h"

namespace kiv {
namespace {


class KivInputDispatchTest : public ::testing::Test, protected testing_binding::StubbedControl {
 protected:

  // Invoke with one argument (put) or none.
  HResult Put(std::int32_t dispid, Variant v, std::uint16_t flags = dispatch::PropertyPut) {
    Variant args[] = {std::move(v)};
    return disp.Invoke(dispid, flags, args, nullptr, &excep);
  }
  HResult Get(std::int32_t dispid, Variant& out, std::uint16_t flags = dispatch::PropertyGet) {
    return disp.Invoke(dispid, flags, {}, &out, &excep);
  }
  static std::int32_t Id(const char* name) { return typelib::FindMember(std::string_view(name))->dispid; }

  KivInputDispatch disp{control};
  ExcepInfo excep;
};

TEST_F(KivInputDispatchTest, NamesAreFoundWithoutRegardToLetterCase) {
  struct Case {
    const char16_t* name;
    std::int32_t dispid;
  } cases[] = {
      {u"Text", 0}, {u"text", 0}, {u"TYPEINPUT", 0x68030014}, {u"showAboutBox", -552}, {u"font", -512},
  };
  for (const auto& c : cases) {
    std::int32_t dispid = 12345;
    EXPECT_EQ(disp.GetIDOfName(c.name, dispid), hr::Ok) << ToUtf8(c.name);
    EXPECT_EQ(dispid, c.dispid) << ToUtf8(c.name);
  }
  std::int32_t dispid = 12345;
  EXPECT_EQ(disp.GetIDOfName(u"Txt", dispid), hr::UnknownName);
  EXPECT_EQ(dispid, 12345);
}

TEST_F(KivInputDispatchTest, GetsReturnTheMemberTypeAsItsVariantKind) {
  control.PutDec(3);
  control.PutAllowEmpty(true);
  control.PutTypeInput(ccDate);
  struct Case {
    const char* member;
    Variant expected;
  } cases[] = {
      {"Dec", Variant::Integer(3)},
      {"AllowEmpty", Variant::Boolean(true)},
      {"TypeInput", Variant::Long(ccDate)},  // an enumeration is a Long
      {"Mask", Variant::String(u"##/##/####")},
      {"MaxLength", Variant::Integer(control.GetMaxLength())},
      {"SelStart", Variant::Long(0)},
      {"BackColor", Variant::Long(control.GetBackColor())},
  };
  for (const auto& c : cases) {
    Variant out;
    ASSERT_EQ(Get(Id(c.member), out), hr::Ok) << c.member;
    EXPECT_EQ(out, c.expected) << c.member;
  }
}

TEST_F(KivInputDispatchTest, TextIsTheDefaultMember) {
  ASSERT_EQ(Put(typelib::kDispidValue, Variant::String(u"hola")), hr::Ok);
  EXPECT_EQ(control.GetText(), u"hola");
  Variant out;
  // Hosts read a default member with the method and get flags together.
  ASSERT_EQ(Get(0, out, dispatch::Method | dispatch::PropertyGet), hr::Ok);
  EXPECT_EQ(out, Variant::String(u"hola"));
}

TEST_F(KivInputDispatchTest, PutArgumentsAreConvertedToTheMemberType) {
  struct Case {
    const char* why;
    const char* member;
    Variant given;
    Variant readBack;
  } cases[] = {
      {"a text number to an Integer", "Dec", Variant::String(u"4"), Variant::Integer(4)},
      {"a Double to an Integer rounds half to even", "Dec", Variant::Double(4.5), Variant::Integer(4)},
      {"a Long within 16 bits", "MaxLength", Variant::Long(20), Variant::Integer(20)},
      {"any non-zero number is True", "AllowEmpty", Variant::Integer(1), Variant::Boolean(true)},
      {"a text True", "SelectWhenFocus", Variant::String(u"True"), Variant::Boolean(true)},
      {"a number to a text under the decimal comma", "Text", Variant::Double(1.5), Variant::String(u"1,5")},
      {"an Integer to an enumeration", "TypeInput", Variant::Integer(2), Variant::Long(ccReal)},
      {"an enumeration value outside the members is kept", "LUCase", Variant::Long(99), Variant::Long(99)},
      {"a Variant member takes any kind; its getter converts it", "MinNum", Variant::String(u"5,5"),
       Variant::Double(5.5)},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Put(Id(c.member), c.given), hr::Ok) << c.why;
    Variant out;
    ASSERT_EQ(Get(Id(c.member), out), hr::Ok) << c.why;
    EXPECT_EQ(out, c.readBack) << c.why;
  }
}

TEST_F(KivInputDispatchTest, EachFailureClassHasItsOwnResult) {
  Variant font = Variant::Object(MakeDefaultFont());
  Variant one = Variant::Integer(1);
  Variant two[] = {one, one};
  Variant out;
  struct Case {
    const char* why;
    std::int32_t dispid;
    std::uint16_t flags;
    std::span<Variant> args;
    HResult expected;
  } cases[] = {
      {"no such DISPID", 0x68030015, dispatch::PropertyGet, {}, hr::MemberNotFound},
      {"a get of the method", -552, dispatch::PropertyGet, {}, hr::MemberNotFound},
      {"a put of the method", -552, dispatch::PropertyPut, {&one, 1}, hr::MemberNotFound},
      {"a call of a property", 0x6803000B, dispatch::Method, {}, hr::MemberNotFound},
      {"a plain put of Font", -512, dispatch::PropertyPut, {&font, 1}, hr::MemberNotFound},
      {"a put by reference of a value property", 0x6803000B, dispatch::PropertyPutRef, {&one, 1},
       hr::MemberNotFound},
      {"no invoke kind at all", 0, 0, {}, hr::MemberNotFound},
      {"a get with an argument", 0x6803000B, dispatch::PropertyGet, {&one, 1}, hr::BadParamCount},
      {"a put without its value", 0x6803000B, dispatch::PropertyPut, {}, hr::BadParamCount},
      {"a put with two values", 0x6803000B, dispatch::PropertyPut, two, hr::BadParamCount},
      {"a call with an argument", -552, dispatch::Method, {&one, 1}, hr::BadParamCount},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(disp.Invoke(c.dispid, c.flags, c.args, &out, &excep), c.expected) << c.why;
  }
  EXPECT_EQ(control.GetDec(), 2) << "nothing reached the control";
}

// An object a Variant can refer to that is not a font.
class NotAFont final : public Object {
 public:
  std::u16string_view ClassName() const override { return u"Picture"; }
};

TEST_F(KivInputDispatchTest, AnArgumentThatCannotBeConvertedIsATypeMismatchAndChangesNothing) {
  control.PutDec(3);
  site.notifications.clear();
  struct Case {
    const char* why;
    const char* member;
    Variant given;
  } cases[] = {
      {"a text that is no number", "Dec", Variant::String(u"abc")},
      {"a text that is no Boolean", "AllowEmpty", Variant::String(u"quizas")},
      {"an object to a number", "Dec", Variant::Object(MakeDefaultFont())},
      {"a text as a font", "Font", Variant::String(u"Tahoma")},
      {"an object that is no font, as the font", "Font", Variant::Object(std::make_shared<NotAFont>())},
  };
  for (const auto& c : cases) {
    const std::uint16_t flags = std::string_view(c.member) == "Font" ? dispatch::PropertyPutRef : dispatch::PropertyPut;
    EXPECT_EQ(Put(Id(c.member), c.given, flags), hr::TypeMismatch) << c.why;
  }
  EXPECT_EQ(control.GetDec(), 3);
  EXPECT_TRUE(site.notifications.empty());
}

TEST_F(KivInputDispatchTest, AnArgumentOutOfRangeFailsAsOverflow) {
  ASSERT_EQ(Put(Id("Dec"), Variant::Long(40000)), hr::Exception);
  EXPECT_EQ(excep.number, 6);
  EXPECT_EQ(excep.scode, ToResultCode(ErrorCode::Overflow));
  EXPECT_EQ(control.GetDec(), 2);
}

TEST_F(KivInputDispatchTest, AFailureInsideAMemberComesBackAsItsResultCode) {
  // A new control switched to integers has an upper bound beyond 16 bits.
  control.PutTypeInput(ccInteger);
  Variant out = Variant::String(u"untouched");
  ASSERT_EQ(Get(Id("MaxNum"), out), hr::Exception);
  EXPECT_EQ(excep.number, 6);
  EXPECT_EQ(excep.scode, static_cast<HResult>(0x800A0006u));
  EXPECT_EQ(ToUtf8(excep.description).rfind("Overflow", 0), 0u) << ToUtf8(excep.description);
  EXPECT_EQ(out, Variant::String(u"untouched"));

  // A value the box refuses.
  excep = {};
  ASSERT_EQ(Put(Id("SelStart"), Variant::Long(-1)), hr::Exception);
  EXPECT_EQ(excep.number, static_cast<int>(ErrorCode::InvalidPropertyValue));
  EXPECT_EQ(excep.scode, ToResultCode(ErrorCode::InvalidPropertyValue));
}

TEST_F(KivInputDispatchTest, FontIsPutByReferenceAndTheControlKeepsThatObject) {
  auto font = std::make_shared<Font>(u"Arial", 10.0, true);
  ASSERT_EQ(Put(-512, Variant::Object(font), dispatch::PropertyPutRef), hr::Ok);
  EXPECT_EQ(site.notifications, std::vector<std::string>{"Font"});
  Variant out;
  ASSERT_EQ(Get(-512, out), hr::Ok);
  ASSERT_TRUE(out.IsObject());
  EXPECT_EQ(out.AsObject(), font) << "the very object, not a copy";
  // No object at all is refused by the box.
  ASSERT_EQ(Put(-512, Variant::Object(nullptr), dispatch::PropertyPutRef), hr::Exception);
  EXPECT_EQ(excep.number, static_cast<int>(ErrorCode::ObjectRequired));
}

TEST_F(KivInputDispatchTest, ShowAboutBoxIsTheStandardAboutBoxMethod) {
  Variant out = Variant::Integer(1);
  ASSERT_EQ(disp.Invoke(-552, dispatch::Method, {}, &out, &excep), hr::Ok);
  EXPECT_EQ(site.shownForms, std::vector<std::string>{"dlgAbout"});
  EXPECT_TRUE(out.IsEmpty());
}

TEST_F(KivInputDispatchTest, ABindingThatOutlivesItsControlFailsInsteadOfReachingIt) {
  disp.Disconnect();
  std::int32_t dispid = 0;
  EXPECT_EQ(disp.GetIDOfName(u"Dec", dispid), hr::Ok);
  Variant out;
  ASSERT_EQ(Get(dispid, out), hr::Exception);
  EXPECT_EQ(excep.number, static_cast<int>(ErrorCode::AutomationError));
  EXPECT_NE(ToUtf8(excep.description).find("released"), std::string::npos) << ToUtf8(excep.description);
  EXPECT_EQ(Put(dispid, Variant::Integer(5)), hr::Exception);
  EXPECT_EQ(control.GetDec(), 2);
  // The other failure classes still come first.
  EXPECT_EQ(Get(0x68030015, out), hr::MemberNotFound);
}

TEST_F(KivInputDispatchTest, CallsByNameThrowWhatTheResultSays) {
  PutProperty(disp, u"dec", Variant::Integer(5));
  EXPECT_EQ(GetProperty(disp, u"DEC"), Variant::Integer(5));
  PutPropertyRef(disp, u"Font", Variant::Object(std::make_shared<Font>(u"Arial", 9.0)));
  EXPECT_EQ(control.GetFont()->Name(), u"Arial");

  struct Case {
    const char* why;
    std::function<void()> call;
    ErrorCode code;
    const char* inMessage;
  } cases[] = {
      {"unknown name", [&] { GetProperty(disp, u"Colour"); }, ErrorCode::MemberNotFound, "Colour"},
      {"plain put of Font", [&] { PutProperty(disp, u"Font", Variant::Object(MakeDefaultFont())); },
       ErrorCode::MemberNotFound, "Font"},
      {"wrong kind", [&] { PutProperty(disp, u"Dec", Variant::String(u"x")); }, ErrorCode::TypeMismatch, "Dec"},
      {"member failure", [&] { PutProperty(disp, u"Dec", Variant::Long(70000)); }, ErrorCode::Overflow,
       "Overflow"},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.why << ": no failure";
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.code(), c.code) << c.why;
      EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << c.why << ": " << e.what();
    }
  }
  CallMethod(disp, u"ShowAboutBox");
  EXPECT_EQ(site.shownForms.size(), 1u);
}

}  // namespace
}  // namespace kiv
