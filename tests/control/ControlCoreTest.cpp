// Creation defaults, placement of the box, Change forwarding and the text
// protocol.

#include <gtest/gtest.h>

#include "tests/control/FieldFixture.h"

namespace kiv::testing {
namespace {

using ControlCore = FieldTest;

TEST_F(ControlCore, CreationDefaultsAnnounceNothingAndLeaveTheBoxAlone) {
  EXPECT_EQ(field.GetTypeInput(), ccString);
  EXPECT_EQ(field.GetMinDate(), NoValue());
  EXPECT_EQ(field.GetMaxDate(), NoValue());
  EXPECT_EQ(field.GetMinDateVar(), vvNoVar);
  EXPECT_EQ(field.GetMaxDateVar(), vvNoVar);
  EXPECT_TRUE(field.GetAllowEmpty());
  EXPECT_EQ(field.GetLUCase(), noCase);
  EXPECT_EQ(field.GetDec(), 2);
  EXPECT_TRUE(field.GetSelectWhenFocus());
  EXPECT_TRUE(field.GetAllowMsgBox());
  for (int code = 1; code <= 8; ++code) EXPECT_EQ(field.ErrorMessage(code), u"") << code;

  // The box is as it was created.
  MaskedEditBox f;
  EXPECT_EQ(box.GetMask(), u"");
  EXPECT_EQ(box.GetText(), u"");
  EXPECT_EQ(box.GetMaxLength(), f.GetMaxLength());
  EXPECT_EQ(box.GetBackColor(), f.GetBackColor());
  EXPECT_EQ(box.GetForeColor(), f.GetForeColor());
  EXPECT_EQ(box.GetWidth(), f.GetWidth());
  EXPECT_EQ(box.GetHeight(), f.GetHeight());
  EXPECT_TRUE(box.GetFont()->SameAs(*f.GetFont()));

  EXPECT_EQ(slot.Notifications(), Names{});
  EXPECT_EQ(slot.Events(), Events{});
}

TEST_F(ControlCore, DefaultBoundsAreTheIntegerZeroAndTheLongLimit) {
  // Under ccString the getters read the leading number of the value's text.
  EXPECT_EQ(field.GetMinNum(), Dbl(0));
  EXPECT_EQ(field.GetMaxNum(), Dbl(2147483647.0));
  // The upper bound is the Long 2147483647, not the Integer limit: a
  // ccInteger field cannot hold it.
  field.PutTypeInput(ccInteger);
  EXPECT_EQ(field.GetMinNum(), Int(0));
  ExpectFailure([&] { (void)field.GetMaxNum(); }, ErrorCode::Overflow, "MaxNum of a new ccInteger field");
}

TEST_F(ControlCore, ResizeMakesTheBoxFillTheControl) {
  box.PutLeft(40);
  box.PutTop(25);
  slot.SetInnerSize(2400, 420);
  EXPECT_EQ(box.GetLeft(), 0.0F);
  EXPECT_EQ(box.GetTop(), 0.0F);
  EXPECT_EQ(box.GetWidth(), 2400.0F);
  EXPECT_EQ(box.GetHeight(), 420.0F);
  slot.SetInnerSize(1290, 300);
  EXPECT_EQ(box.GetWidth(), 1290.0F);
  EXPECT_EQ(box.GetHeight(), 300.0F);
  EXPECT_EQ(slot.Notifications(), Names{});
}

TEST_F(ControlCore, TextProtocolSwallowsChangeAndAnnouncesTextOnce) {
  Configure([](KivInput& f) { f.PutTypeInput(ccDate); });
  ASSERT_EQ(box.GetMask(), u"##/##/####");

  field.PutText(u"12/05/1998");
  EXPECT_EQ(box.GetText(), u"12/05/1998");
  EXPECT_EQ(box.GetMask(), u"##/##/####");
  EXPECT_EQ(box.GetClipText(), u"12051998");
  EXPECT_EQ(slot.Events(), Events{});
  EXPECT_EQ(slot.Notifications(), Names{u"Text"});

  field.PutText(u"12/05/1998");
  EXPECT_EQ(slot.Notifications(), (Names{u"Text", u"Text"}));
  EXPECT_EQ(slot.Events(), Events{});

  // After the protocol, changes reach the host again.
  Type(u"3");
  EXPECT_EQ(EventsOf(HostEvent::Change).size(), 1U);
}

TEST_F(ControlCore, EachTypedCharacterRaisesChangeOnce) {
  Type(u"ab");
  EXPECT_EQ(box.GetText(), u"ab");
  EXPECT_EQ(EventsOf(HostEvent::Change), (Events{RaisedEvent::Change(), RaisedEvent::Change()}));
  EXPECT_EQ(slot.Notifications(), Names{});
}

TEST_F(ControlCore, MaskFromTheHostAnnouncesAndRaisesChangeWhenTheTextChanges) {
  Configure([](KivInput& f) { f.PutText(u"1234"); });
  field.PutMask(u"##:##");  // "1234" does not fit: the box shows the empty layout
  EXPECT_EQ(box.GetText(), u"__:__");
  EXPECT_EQ(slot.Notifications(), Names{u"Mask"});
  EXPECT_EQ(slot.Events(), Events{RaisedEvent::Change()});

  slot.ClearLogs();
  field.PutText(u"12:34");
  field.PutMask(u"##:##");  // the same layout keeps the text: no Change
  EXPECT_EQ(box.GetText(), u"12:34");
  EXPECT_EQ(slot.Notifications(), (Names{u"Text", u"Mask"}));
  EXPECT_EQ(slot.Events(), Events{});
  EXPECT_EQ(field.GetMask(), u"##:##");
}

TEST_F(ControlCore, ErrorMessageOutsideTheSlotsIsRefused) {
  ExpectFailure([&] { (void)field.ErrorMessage(0); }, ErrorCode::InvalidProcedureCall, "slot 0");
  ExpectFailure([&] { (void)field.ErrorMessage(9); }, ErrorCode::InvalidProcedureCall, "slot 9");
}

// The protocol on a box that shows its puts and may refuse them.
class ProtocolSteps : public RefusingFieldTest {
 protected:
  ProtocolSteps() {
    field.PutMask(u"##:##");
    slot.ClearLogs();
  }
};

TEST_F(ProtocolSteps, TheTextGoesInWithoutTheMask) {
  Names puts;
  box.refuseMask = [&](const Text& m) {
    puts.push_back(u"Mask " + m);
    return false;
  };
  box.refuseText = [&](const Text& t) {
    puts.push_back(u"Text " + t);
    return false;
  };
  field.PutText(u"12:34");
  EXPECT_EQ(puts, (Names{u"Mask ", u"Text 12:34", u"Mask ##:##"}));
  EXPECT_EQ(box.GetText(), u"12:34");
  EXPECT_EQ(slot.Notifications(), Names{u"Text"});
}

TEST_F(ProtocolSteps, TheMaskComesBackAndLaterChangesStillReachTheHost) {
  box.refuseText = [](const Text& t) { return t == u"bad"; };
  ExpectFailure([&] { field.PutText(u"bad"); }, ErrorCode::InvalidPropertyValue, "refused text");
  EXPECT_EQ(box.GetMask(), u"##:##");
  EXPECT_EQ(slot.Notifications(), Names{});

  // The flag was cleared: a change by the user is forwarded.
  form.Focus(slot);
  form.Type(u"1");
  EXPECT_EQ(slot.Events(), (Events{RaisedEvent::KeyDown(49, 0), RaisedEvent::KeyPress(49), RaisedEvent::Change(),
                                   RaisedEvent::KeyUp(49, 0)}));
}

TEST_F(ProtocolSteps, ARefusedMaskPutBackStillClearsTheFlag) {
  box.refuseMask = [](const Text& m) { return m == u"##:##"; };
  ExpectFailure([&] { field.PutText(u"12:34"); }, ErrorCode::InvalidPropertyValue, "refused mask");
  EXPECT_EQ(slot.Notifications(), Names{});
  box.refuseMask = nullptr;
  field.PutMask(u"");  // outside the protocol: announced
  EXPECT_EQ(slot.Notifications(), Names{u"Mask"});
}

TEST_F(ProtocolSteps, ARefusedFirstStepKeepsTheMaskAndTheText) {
  field.PutText(u"12:34");
  slot.ClearLogs();
  box.refuseMask = [](const Text& m) { return m.empty(); };
  ExpectFailure([&] { field.PutText(u"56:78"); }, ErrorCode::InvalidPropertyValue, "refused empty mask");
  EXPECT_EQ(box.GetMask(), u"##:##");
  EXPECT_EQ(box.GetText(), u"12:34");
  EXPECT_EQ(slot.Notifications(), Names{});
  field.PutMask(u"##:##");  // outside the protocol: announced
  EXPECT_EQ(slot.Notifications(), Names{u"Mask"});
}

}  // namespace
}  // namespace kiv::testing

namespace kiv::testing {
namespace {

// The control shows its about box itself: this program links the control's
// library and the headless container, nothing above them.
TEST_F(FieldTest, ShowAboutBoxShowsTheDialogModally) {
  field.ShowAboutBox();
  ASSERT_EQ(slot.Shows().size(), 1u);
  EXPECT_EQ(slot.Shows()[0], (FormShow{u"dlgAbout", 1}));
}

}  // namespace
}  // namespace kiv::testing
