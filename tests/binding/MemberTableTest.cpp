// The binding and the type information describe one interface: every
// accessor the type information lists answers through the binding, and the
// binding answers no accessor the type information does not list.

#include <gtest/gtest.h>

#include <string>

#include <kivinput/binding/KivInputDispatch.h>
#include <kivinput/binding/TypeLibrary.h>
#include "binding/StubbedControl.h"

namespace kiv {
namespace {

using typelib::Accessor;

std::uint16_t FlagsOf(Accessor a) {
  switch (a) {
    case Accessor::Get: return dispatch::PropertyGet;
    case Accessor::Put: return dispatch::PropertyPut;
    case Accessor::PutRef: return dispatch::PropertyPutRef;
    case Accessor::Method: return dispatch::Method;
  }
  return 0;
}

class MemberTableTest : public ::testing::Test, protected testing_binding::StubbedControl {
 protected:
  // Calls one accessor of a member: a put gives back what the get read (a
  // value the member takes), a get and a method take no argument.
  HResult Call(const typelib::MemberInfo& m, Accessor a) {
    Variant result;
    ExcepInfo excep;
    if (a == Accessor::Put || a == Accessor::PutRef) {
      Variant current;
      disp.Invoke(m.dispid, dispatch::PropertyGet, {}, &current, &excep);
      Variant args[] = {current};
      return disp.Invoke(m.dispid, FlagsOf(a), args, nullptr, &excep);
    }
    return disp.Invoke(m.dispid, FlagsOf(a), {}, &result, &excep);
  }

  KivInputDispatch disp{control};
};

TEST_F(MemberTableTest, EveryAccessorOfTheTypeInformationAnswersThroughTheBinding) {
  for (const typelib::FunctionInfo& f : typelib::Functions()) {
    const HResult h = Call(*f.member, f.accessor);
    EXPECT_EQ(h, hr::Ok) << f.member->name << " " << typelib::AccessorName(f.accessor) << " (slot " << f.slot
                         << ")";
  }
}

TEST_F(MemberTableTest, TheBindingAnswersNoAccessorTheTypeInformationLacks) {
  for (const typelib::MemberInfo& m : typelib::Members()) {
    for (const Accessor a : {Accessor::Get, Accessor::Put, Accessor::PutRef, Accessor::Method}) {
      if (typelib::FindFunction(m, a) != nullptr) continue;
      EXPECT_EQ(Call(m, a), hr::MemberNotFound) << m.name << " " << typelib::AccessorName(a);
    }
  }
}

TEST_F(MemberTableTest, EveryMemberIsFoundByItsNameAtItsDispid) {
  for (const typelib::MemberInfo& m : typelib::Members()) {
    std::int32_t dispid = 0x7FFF;
    ASSERT_EQ(disp.GetIDOfName(FromUtf8(std::string(m.name)), dispid), hr::Ok) << m.name;
    EXPECT_EQ(dispid, m.dispid) << m.name;
  }
}

}  // namespace
}  // namespace kiv
