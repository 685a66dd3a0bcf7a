// A paste into a field is typed: every character goes through the keystroke
// filter and the host's KeyPress, so a paste puts in nothing typing could not.

#include <gtest/gtest.h>

#include "tests/control/FieldFixture.h"

namespace kiv::testing {
namespace {

using PasteTest = FieldTest;

TEST_F(PasteTest, AnIntegerFieldRefusesPastedLettersAndTakesTheDigits) {
  Configure([](KivInput& f) { f.PutTypeInput(ccInteger); });
  form.Focus(slot);
  slot.ClearLogs();
  box.Paste(u"1a2 b3");
  EXPECT_EQ(box.GetText(), u"123");
  // The host sees KeyPress for the digits only, and one Change for the paste.
  EXPECT_EQ(slot.Events(), (Events{RaisedEvent::KeyPress(u'1'), RaisedEvent::KeyPress(u'2'),
                                   RaisedEvent::KeyPress(u'3'), RaisedEvent::Change()}));
  box.Paste(u"abc");
  EXPECT_EQ(box.GetText(), u"123");
  EXPECT_EQ(EventsOf(HostEvent::Change).size(), 1U);  // nothing taken, nothing raised
}

TEST_F(PasteTest, EveryKindOfFieldFiltersThePasteAsItFiltersKeys) {
  struct Row {
    const char* why;
    eTypeInput type;
    eLUCase luCase;
    Text pasted;
    Text after;
  } const rows[] = {
      {"the decimals stop at Dec, read afresh for each character", ccReal, noCase, u"12,345", u"12,34"},
      {"a point is the locale separator, once", ccReal, noCase, u"1.5.6", u"1,56"},
      {"case conversion", ccString, toUpperCase, u"añb", u"AÑB"},
      {"a line break ends the paste before Enter could act", ccString, noCase, u"ab\r\ncd", u"ab"},
  };
  for (const Row& r : rows) {
    field.PutTypeInput(r.type);
    field.PutLUCase(r.luCase);
    field.PutDec(2);
    field.PutText(u"");
    form.Focus(slot);
    slot.ClearLogs();
    box.Paste(r.pasted);
    EXPECT_EQ(box.GetText(), r.after) << r.why;
    EXPECT_EQ(slot.SentKeys(), Names{}) << r.why;  // no "{TAB}": the focus stays
  }
}

TEST_F(PasteTest, TheHostsKeyPressHandlerCanCancelAPastedCharacter) {
  slot.onKeyPress = [](std::int16_t& k) {
    if (k == u'x') k = 0;
  };
  form.Focus(slot);
  box.Paste(u"axbx");
  EXPECT_EQ(box.GetText(), u"ab");
}

}  // namespace
}  // namespace kiv::testing
