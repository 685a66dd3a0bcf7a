// Entering and leaving the field: the selection on entry, the exemptions from
// the check, and the order focus back, message box, selection when an entry
// is refused, each step going on when the one before fails.

#include <gtest/gtest.h>

#include "tests/control/FieldFixture.h"

namespace kiv::testing {
namespace {

class Focus : public FieldTest {
 protected:
  // A ccInteger field refusing "0150" (above MaxNum 100), focused, its logs
  // cleared.
  void RefusingField(bool msgBox, bool selectWhenFocus = true) {
    field.PutTypeInput(ccInteger);
    field.PutMaxNum(Int(100));
    field.PutMinNum(NoValue());
    field.PutAllowMsgBox(msgBox);
    field.PutSelectWhenFocus(selectWhenFocus);
    form.Focus(slot);
    box.PutText(u"0150");
    box.PutSelStart(1);
    slot.ClearLogs();
    form.ClearFocusLog();
  }
  static constexpr std::int32_t kInformationOkOnly = 64;
  const Text kAbove100 = u"El numero debe ser igual o menor que 100";
};

TEST_F(Focus, EnteringSelectsTheWholeTextLiteralsIncluded) {
  Configure([](KivInput& f) {
    f.PutTypeInput(ccDate);
    f.PutText(u"12/05/1998");
  });
  form.Focus(slot);
  EXPECT_EQ(box.GetSelStart(), 0);
  EXPECT_EQ(box.GetSelLength(), 10);
  EXPECT_EQ(slot.Notifications(), Names{}) << "the box's selection is set, not the property";
}

TEST_F(Focus, EnteringWithoutSelectWhenFocusLeavesTheSelection) {
  Configure([](KivInput& f) {
    f.PutText(u"abc");
    f.PutSelectWhenFocus(false);
  });
  box.PutSelStart(2);
  form.Focus(slot);
  EXPECT_EQ(box.GetSelStart(), 2);
  EXPECT_EQ(box.GetSelLength(), 0);
}

TEST_F(Focus, ARefusalBringsTheFocusBackThenShowsTheMessageThenSelects) {
  RefusingField(true);
  struct AtMessageBox {
    HeadlessControl* active;
    std::int32_t selLength;
  } seen{nullptr, -1};
  slot.onMessageBox = [&](const MessageBoxCall&) {
    seen = {form.Active(), box.GetSelLength()};
    return msgbox::AnswerOk;
  };
  form.Focus(next);

  EXPECT_EQ(seen.active, &slot) << "the focus was back before the message box opened";
  EXPECT_EQ(seen.selLength, 0) << "the text was selected only after it closed";
  EXPECT_EQ(slot.MessageBoxes(), (std::vector<MessageBoxCall>{{kAbove100, kInformationOkOnly, u"", u"KivInput"}}));
  EXPECT_EQ(form.Active(), &slot);
  EXPECT_EQ(box.GetText(), u"150");
  EXPECT_EQ(box.GetSelStart(), 0);
  EXPECT_EQ(box.GetSelLength(), 3);
  EXPECT_EQ(slot.Events(), Events{});
  // The button never got the focus.
  EXPECT_EQ(form.FocusLog(), (std::vector<FocusEvent>{{FocusEvent::Lost, u"txtCampo", u"cmdSiguiente"},
                                                      {FocusEvent::Got, u"txtCampo", u"txtCampo"}}));
}

TEST_F(Focus, WithoutSelectWhenFocusTheFocusReturnsAndTheSelectionStays) {
  RefusingField(true, false);
  form.Focus(next);
  EXPECT_EQ(form.Active(), &slot);
  EXPECT_EQ(slot.MessageBoxes().size(), 1U);
  EXPECT_EQ(box.GetSelLength(), 0);
}

TEST_F(Focus, InEventModeTheHostHearsTheRefusalAndTheFocusGoesOn) {
  RefusingField(false);
  form.Focus(next);
  EXPECT_EQ(slot.Events(), (Events{RaisedEvent::Error(u"1", kAbove100)}));
  EXPECT_EQ(slot.MessageBoxes(), std::vector<MessageBoxCall>{});
  EXPECT_EQ(form.Active(), &next);
  EXPECT_EQ(box.GetText(), u"150");
}

TEST_F(Focus, AnEmptyEntryInEventModeShowsNothingAtAll) {
  Configure([](KivInput& f) {
    f.PutAllowEmpty(false);
    f.PutAllowMsgBox(false);
  });
  form.Focus(slot);
  form.Focus(next);
  EXPECT_EQ(slot.Events(), Events{});
  EXPECT_EQ(slot.MessageBoxes(), std::vector<MessageBoxCall>{});
  EXPECT_EQ(form.Active(), &next);
}

TEST_F(Focus, AnEmptyEntryWithMessageBoxesIsShown) {
  Configure([](KivInput& f) { f.PutAllowEmpty(false); });
  form.Focus(slot);
  form.Focus(next);
  EXPECT_EQ(slot.MessageBoxes(),
            (std::vector<MessageBoxCall>{{u"No puede dejar los datos en blanco", kInformationOkOnly, u"", u"KivInput"}}));
  EXPECT_EQ(form.Active(), &slot);
  EXPECT_EQ(slot.Events(), Events{});
}

TEST_F(Focus, AllowMsgBoxIsReadAfterTheCheck) {
  // A time refusal returns false in event mode too; a host that switches
  // message boxes on in its Error handler gets the focus back.
  Configure([](KivInput& f) {
    f.PutTypeInput(ccTime);
    f.PutAllowMsgBox(false);
  });
  form.Focus(slot);
  box.PutText(u"25:00");
  slot.onError = [&](Text&, Text&) { field.PutAllowMsgBox(true); };
  form.Focus(next);
  EXPECT_EQ(EventsOf(HostEvent::Error), (Events{RaisedEvent::Error(u"8", u"La hora no es v\u00e1lida")}));
  EXPECT_EQ(form.Active(), &slot);
  ASSERT_EQ(slot.MessageBoxes().size(), 1U);
  EXPECT_EQ(slot.MessageBoxes()[0].prompt, u"") << "the message went to the host, not to sMsg";
}

TEST_F(Focus, ExemptControlsTakeTheFocusWithoutACheck) {
  HeadlessButton& help = form.AddButton(u"cmdAyuda", u"CanFocus");
  HeadlessButton& shout = form.AddButton(u"cmdGrita", u"CANFOCUS");
  HeadlessEditSlot& twin = form.AddEdit(u"txtCampo");  // another element of the same control array
  for (HeadlessControl* target : std::initializer_list<HeadlessControl*>{&help, &shout, &twin}) {
    RefusingField(true);
    form.Focus(*target);
    EXPECT_EQ(form.Active(), target) << ToUtf8(target->StoredName());
    EXPECT_EQ(slot.MessageBoxes(), std::vector<MessageBoxCall>{});
    EXPECT_EQ(slot.Events(), Events{});
    EXPECT_EQ(box.GetText(), u"0150") << "the entry stays as typed";
  }
}

TEST_F(Focus, TheNameTestHeedsLetterCaseAndTheTagMustBeTheWholeMarker) {
  // Only the Tag is turned to lower case; "TXTCAMPO" is another control.
  HeadlessEditSlot& other = form.AddEdit(u"TXTCAMPO");
  HeadlessButton& longer = form.AddButton(u"cmdMas", u"canfocus2");
  HeadlessButton& shorter = form.AddButton(u"cmdMenos", u"canfocu");
  HeadlessButton& oneOff = form.AddButton(u"cmdOtro", u"CANFOCUZ");  // its length, one letter else
  for (HeadlessControl* target : std::initializer_list<HeadlessControl*>{&other, &longer, &shorter, &oneOff}) {
    RefusingField(true);
    form.Focus(*target);
    EXPECT_EQ(slot.MessageBoxes().size(), 1U) << ToUtf8(target->StoredName());
    EXPECT_EQ(form.Active(), &slot) << ToUtf8(target->StoredName());
  }
}

TEST_F(Focus, NoCheckWhileThisControlIsStillActive) {
  RefusingField(true);
  field.MaskEd_LostFocus();
  EXPECT_EQ(slot.MessageBoxes(), std::vector<MessageBoxCall>{});
  EXPECT_EQ(box.GetText(), u"0150");
}

TEST_F(Focus, AnActiveControlThatCannotBeReadIsCheckedAsAnOrdinaryOne) {
  for (const Service failing : {Service::ActiveControl, Service::Extender}) {
    RefusingField(true);
    slot.FailService(failing, true);
    field.MaskEd_LostFocus();  // still active, but that cannot be known
    EXPECT_EQ(slot.MessageBoxes().size(), 1U) << ServiceName(failing);
    EXPECT_EQ(box.GetText(), u"150");
    slot.FailService(failing, false);
  }
}

TEST_F(Focus, AFailingSetFocusStillShowsTheMessageAndSelects) {
  RefusingField(true);
  slot.FailService(Service::Focus, true);
  form.Focus(next);
  EXPECT_EQ(form.Active(), &next) << "the focus could not come back";
  EXPECT_EQ(slot.MessageBoxes().size(), 1U);
  EXPECT_EQ(box.GetSelLength(), 3);
}

TEST_F(Focus, AFailingMessageBoxStillSelects) {
  RefusingField(true);
  slot.FailService(Service::MessageBox, true);
  form.Focus(next);
  EXPECT_EQ(form.Active(), &slot);
  EXPECT_EQ(box.GetSelStart(), 0);
  EXPECT_EQ(box.GetSelLength(), 3);
}

// A check that fails (the box cannot be read) goes to the message box steps
// whatever AllowMsgBox holds, with an empty message.
using FailingCheck = RefusingFieldTest;

TEST_F(FailingCheck, GoesOnToFocusMessageAndSelection) {
  field.PutAllowMsgBox(false);
  field.PutText(u"abc");
  form.Focus(slot);
  box.PutSelStart(1);
  box.refuseClipText = true;
  form.Focus(next);
  EXPECT_EQ(form.Active(), &slot);
  ASSERT_EQ(slot.MessageBoxes().size(), 1U);
  EXPECT_EQ(slot.MessageBoxes()[0].prompt, u"");
  EXPECT_EQ(box.GetSelLength(), 3);
}

}  // namespace
}  // namespace kiv::testing
