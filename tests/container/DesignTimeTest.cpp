// Design time: a field whose container is a form designer passes every key
// to the host unfiltered and checks no entry when it loses the focus, so that
// the designer's user can click and type through the fields; the headless
// slot is at run time unless told otherwise.

#include <gtest/gtest.h>

#include <optional>

#include "tests/control/FieldFixture.h"

namespace kiv::testing {
namespace {

// A field on its own form, at run time or at design time.
struct Field {
  explicit Field(bool userMode) {
    slot.SetUserMode(userMode);
    field.UserControl_InitProperties();
    slot.ClearLogs();
  }
  std::vector<RaisedEvent> KeyPresses() const {
    std::vector<RaisedEvent> out;
    for (const RaisedEvent& e : slot.Events()) {
      if (e.event == HostEvent::KeyPress) out.push_back(e);
    }
    return out;
  }

  FixedLocaleProvider locale{Spain()};
  FixedClock clock{oleaut::DateSerial(1998, 2, 20)};
  Platform platform{&locale, &clock};
  FormRuntime form;
  HeadlessEditSlot& slot = form.AddEdit(u"txtCampo");
  HeadlessButton& next = form.AddButton(u"cmdSiguiente");
  KivInput field{slot.Box(), slot.Site(), platform};
};

TEST(DesignTime, TheSlotIsAtRunTimeUntilToldOtherwise) {
  FormRuntime form;
  HeadlessEditSlot& slot = form.AddEdit(u"txtCampo");
  EXPECT_TRUE(slot.Site().ambient->UserMode());
  slot.SetUserMode(false);
  EXPECT_FALSE(slot.Site().ambient->UserMode());
  slot.FailService(Service::Ambient, true);
  EXPECT_THROW(slot.Site().ambient->UserMode(), PlatformError);
}

TEST(DesignTime, KeysReachTheHostAsTypedWhereTheFilterWouldActAtRunTime) {
  struct Row {
    const char* what;
    eTypeInput type;
    eLUCase luCase;
    char16_t key;
    std::optional<std::int16_t> runKeyPress;  // what the host sees at run time; none when refused
    Text runText;
  } const rows[] = {
      {"a letter in an integer field is refused", ccInteger, noCase, u'x', std::nullopt, u""},
      {"a letter is turned to upper case", ccString, toUpperCase, u'a', u'A', u"A"},
      {"a point is the locale's decimal comma", ccReal, noCase, u'.', u',', u","},
      {"Enter becomes a move to the next field", ccString, noCase, u'\r', 0, u""},
  };
  for (const Row& r : rows) {
    Field run(true);
    Field design(false);
    for (Field* f : {&run, &design}) {
      f->field.PutTypeInput(r.type);
      f->field.PutLUCase(r.luCase);
      f->form.Focus(f->slot);
      f->form.Type(Text(1, r.key));
    }
    if (r.runKeyPress) {
      EXPECT_EQ(run.KeyPresses(), (Events{RaisedEvent::KeyPress(*r.runKeyPress)})) << r.what;
    } else {
      EXPECT_EQ(run.KeyPresses(), Events{}) << r.what;
    }
    EXPECT_EQ(run.slot.Box().GetText(), r.runText) << r.what;

    EXPECT_EQ(design.KeyPresses(), (Events{RaisedEvent::KeyPress(static_cast<std::int16_t>(r.key))})) << r.what;
    EXPECT_EQ(design.slot.Box().GetText(), r.key == u'\r' ? Text() : Text(1, r.key)) << r.what;
    EXPECT_EQ(design.slot.SentKeys(), std::vector<Text>{}) << r.what;
    EXPECT_EQ(design.form.Active(), &design.slot) << r.what;
  }
}

TEST(DesignTime, NoEntryIsCheckedWhenTheFocusLeaves) {
  for (const bool msgBox : {true, false}) {
    Field design(false);
    design.field.PutTypeInput(ccInteger);
    design.field.PutMaxNum(Int(100));
    design.field.PutAllowMsgBox(msgBox);
    design.form.Focus(design.slot);
    design.slot.Box().PutText(u"0150");
    design.slot.ClearLogs();
    design.form.Focus(design.next);
    EXPECT_EQ(design.form.Active(), &design.next) << msgBox;
    EXPECT_EQ(design.slot.MessageBoxes(), std::vector<MessageBoxCall>{}) << msgBox;
    EXPECT_EQ(design.slot.Events(), Events{}) << msgBox;
    EXPECT_EQ(design.slot.Box().GetText(), u"0150") << "the entry stays as typed";
  }
}

TEST(DesignTime, AModeThatCannotBeReadChecksTheEntryAsAtRunTime) {
  Field design(false);
  design.field.PutTypeInput(ccInteger);
  design.field.PutMaxNum(Int(100));
  design.form.Focus(design.slot);
  design.slot.Box().PutText(u"0150");
  design.slot.FailService(Service::Ambient, true);
  design.form.Focus(design.next);
  EXPECT_EQ(design.slot.MessageBoxes().size(), 1U);
  EXPECT_EQ(design.form.Active(), &design.slot);
}

}  // namespace
}  // namespace kiv::testing
