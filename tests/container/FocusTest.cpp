// Focus moves on the headless form: tab order, the active control during
// LostFocus, and the focus sent back from LostFocus.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <kivinput/platform/container/FormRuntime.h>
#include "StandIn.h"

namespace kiv {
namespace {

using testing_container::StandIn;
using testing_maskedit::ErrorOf;
using Log = std::vector<std::string>;

FocusEvent Got(const char16_t* control, const char16_t* active) { return {FocusEvent::Got, control, active}; }
FocusEvent Lost(const char16_t* control, const char16_t* active) { return {FocusEvent::Lost, control, active}; }

class FocusTest : public ::testing::Test {
 protected:
  FormRuntime form;
  HeadlessEditSlot& a = form.AddEdit(u"txtA");
  HeadlessEditSlot& b = form.AddEdit(u"txtB");
  HeadlessButton& ok = form.AddButton(u"cmdOk", u"CanFocus");
  StandIn inA{a};
  StandIn inB{b};
};

TEST_F(FocusTest, TabMovesInTabOrderAndWraps) {
  form.Focus(u"txtA");
  form.Tab();
  form.Tab();
  form.Tab();
  EXPECT_EQ(form.FocusLog(), (std::vector<FocusEvent>{
                                 Got(u"txtA", u"txtA"),
                                 Lost(u"txtA", u"txtB"), Got(u"txtB", u"txtB"),
                                 Lost(u"txtB", u"cmdOk"), Got(u"cmdOk", u"cmdOk"),
                                 Lost(u"cmdOk", u"txtA"), Got(u"txtA", u"txtA"),
                             }));
  form.PressKey(vk::Tab, 1, u'\t');  // Shift+Tab goes back, wrapping
  EXPECT_EQ(form.Active(), &ok);
}

TEST_F(FocusTest, WithNoControlFocusedTabTakesTheFirstAndShiftTabTheLast) {
  ASSERT_EQ(form.Active(), nullptr);
  form.PressKey(vk::Tab, 1, u'\t');
  EXPECT_EQ(form.Active(), &ok);

  FormRuntime single;
  HeadlessEditSlot& only = single.AddEdit(u"txtSolo");
  single.Tab();  // a full round of the tab order reaches the one control
  EXPECT_EQ(single.Active(), &only);
}

TEST_F(FocusTest, DuringLostFocusTheNewControlIsAlreadyActive) {
  form.Focus(a);
  inA.log.clear();
  form.Focus(ok);
  EXPECT_EQ(inA.log, (Log{"LostFocus, active cmdOk"}));
  EXPECT_FALSE(a.Box().Focused());

  form.Focus(b);
  EXPECT_EQ(inB.log, (Log{"GotFocus, active txtB"}));
  EXPECT_TRUE(b.Box().Focused());
}

TEST_F(FocusTest, FocusOnTheFocusedControlRaisesNothing) {
  form.Focus(a);
  form.ClearFocusLog();
  form.Focus(a);
  EXPECT_TRUE(form.FocusLog().empty());
}

TEST_F(FocusTest, TabSkipsControlsThatCannotTakeTheFocus) {
  b.Box().PutEnabled(false);
  form.Focus(a);
  form.Tab();
  EXPECT_EQ(form.Active(), &ok);
  ok.enabled = false;
  form.Tab();  // a is the only one left
  EXPECT_EQ(form.Active(), &a);

  form.ClearFocusLog();
  EXPECT_EQ(ErrorOf([&] { form.Focus(b); }), ErrorCode::InvalidProcedureCall);
  EXPECT_EQ(form.Active(), &a);
  EXPECT_TRUE(form.FocusLog().empty());
}

TEST_F(FocusTest, WithNoControlFocusedTabGoesToTheFirstThatCanTakeIt) {
  a.Box().PutEnabled(false);
  EXPECT_EQ(form.Active(), nullptr);
  form.Tab();
  EXPECT_EQ(form.Active(), &b);
}

TEST_F(FocusTest, SetFocusFromLostFocusBringsTheFocusBack) {
  std::string activeAfterSetFocus;
  inA.lostFocus = [&] {
    a.Box().SetFocus();
    activeAfterSetFocus = inA.Active();  // a message box shown now sees the focus back
  };
  form.Focus(a);
  form.ClearFocusLog();
  form.Tab();
  EXPECT_EQ(form.Active(), &a);
  EXPECT_EQ(activeAfterSetFocus, "txtA");
  // The superseded move delivers nothing to txtB; txtA gets the focus again
  // once its LostFocus has ended.
  EXPECT_EQ(form.FocusLog(), (std::vector<FocusEvent>{Lost(u"txtA", u"txtB"), Got(u"txtA", u"txtA")}));
  EXPECT_TRUE(inB.log.empty());
  EXPECT_TRUE(a.Box().Focused());

  // Each later focus loss runs the handler again and again keeps the focus.
  form.Focus(ok);
  EXPECT_EQ(form.Active(), &a);
  inA.lostFocus = nullptr;
  form.Focus(ok);
  EXPECT_EQ(form.Active(), &ok);
}

TEST_F(FocusTest, HandlersThatKeepMovingTheFocusEndWithAnError) {
  inA.gotFocus = [&] { b.Box().SetFocus(); };
  inB.gotFocus = [&] { a.Box().SetFocus(); };
  EXPECT_EQ(ErrorOf([&] { form.Focus(a); }), ErrorCode::OutOfStackSpace);

  inA.gotFocus = nullptr;
  inB.gotFocus = nullptr;
  form.Focus(ok);  // the form still works
  EXPECT_EQ(form.Active(), &ok);
  EXPECT_FALSE(a.Box().Focused());
  EXPECT_FALSE(b.Box().Focused());
}

TEST_F(FocusTest, AFailingSetFocusLeavesTheFocusWhereItIs) {
  form.Focus(ok);
  a.FailService(Service::Focus, true);
  EXPECT_EQ(ErrorOf([&] { a.Box().SetFocus(); }), ErrorCode::AutomationError);
  EXPECT_EQ(form.Active(), &ok);
  a.FailService(Service::Focus, false);
  a.Box().SetFocus();
  EXPECT_EQ(form.Active(), &a);
}

TEST_F(FocusTest, AnInactiveWindowTakesTheFocusButKeepsItsActiveControl) {
  form.Focus(a);
  inA.log.clear();
  form.Deactivate();
  EXPECT_EQ(inA.log, (Log{"LostFocus, active txtA"}));  // still the form's active control
  EXPECT_FALSE(a.Box().Focused());
  EXPECT_EQ(ErrorOf([&] { form.PressKey(65, 0, u'a'); }), ErrorCode::InvalidProcedureCall);

  form.Focus(b);  // only the active control changes
  EXPECT_TRUE(inB.log.empty());
  form.Activate();
  EXPECT_EQ(inB.log, (Log{"GotFocus, active txtB"}));
  EXPECT_EQ(inA.log.size(), 1U);
}

// A form open all day (a focus move per field and per submit) keeps the
// latest focus events, not all of them.
TEST_F(FocusTest, TheFocusLogKeepsTheLatestEventsOfALongSession) {
  form.Focus(u"txtA");
  const std::size_t tabs = 3 * FormRuntime::kFocusLogKept;  // past two rounds of dropping
  for (std::size_t i = 0; i < tabs; ++i) form.Tab();
  const std::vector<FocusEvent>& log = form.FocusLog();
  EXPECT_GE(log.size(), FormRuntime::kFocusLogKept);
  EXPECT_LE(log.size(), 2 * FormRuntime::kFocusLogKept);
  // 3 * 4096 tabs round three controls end where they began: on txtA, from cmdOk.
  ASSERT_GE(log.size(), 4U);
  EXPECT_EQ(std::vector<FocusEvent>(log.end() - 4, log.end()), (std::vector<FocusEvent>{
                                                                    Lost(u"txtB", u"cmdOk"), Got(u"cmdOk", u"cmdOk"),
                                                                    Lost(u"cmdOk", u"txtA"), Got(u"txtA", u"txtA")}));
  form.ClearFocusLog();
  form.Tab();
  EXPECT_EQ(form.FocusLog(), (std::vector<FocusEvent>{Lost(u"txtA", u"txtB"), Got(u"txtB", u"txtB")}));
}

TEST_F(FocusTest, ControlsAreFoundByName) {
  HeadlessEditSlot& second = form.AddEdit(u"txtA");  // a control array shares its name
  EXPECT_EQ(&form.Control(u"txtA"), &a);
  EXPECT_EQ(&form.Edit(u"txtA"), &a);
  EXPECT_EQ(&form.ControlAt(3), &second);
  EXPECT_EQ(ErrorOf([&] { form.Control(u"nothing"); }), ErrorCode::InvalidProcedureCall);
  EXPECT_EQ(ErrorOf([&] { form.Edit(u"cmdOk"); }), ErrorCode::InvalidProcedureCall);
  EXPECT_EQ(ErrorOf([&] { form.ControlAt(4); }), ErrorCode::InvalidProcedureCall);

  FormRuntime other;
  HeadlessButton& elsewhere = other.AddButton(u"cmdX");
  EXPECT_EQ(ErrorOf([&] { form.Focus(elsewhere); }), ErrorCode::InvalidProcedureCall);
}

}  // namespace
}  // namespace kiv
