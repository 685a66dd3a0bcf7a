// Typing into a field: the keystroke filter's outcomes under a decimal comma
// and a decimal point, the sign flip, Enter, and host handlers that change
// the keys.

#include "control/input/KeyFilter.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <tuple>

#include "tests/control/FieldFixture.h"

namespace kiv {
// Test names show the locale, not the address of its settings.
[[maybe_unused]] static void PrintTo(const RegionalSettings* rs, std::ostream* os) { *os << rs->localeName; }
}  // namespace kiv

namespace kiv::testing {
namespace {

constexpr char16_t kSep = u'S';  // stands for the locale decimal separator in the rows

struct KeyRow {
  const char* why;
  eTypeInput type;
  Text text;  // before the key; the caret at its end
  char16_t key;
  std::optional<char16_t> keyPress;  // what the host's KeyPress saw; none when refused
  Text after;
  std::int16_t dec = 2;
  eLUCase luCase = noCase;
};

void PrintTo(const KeyRow& row, std::ostream* os) { *os << row.why; }

Text WithSeparator(Text t, char16_t sep) {
  for (char16_t& c : t) {
    if (c == kSep) c = sep;
  }
  return t;
}

class KeyOutcomes : public FieldTest,
                    public ::testing::WithParamInterface<std::tuple<const RegionalSettings*, KeyRow>> {};

TEST_P(KeyOutcomes, FilterDecidesWhatTheBoxAndTheHostSee) {
  const auto& [rs, row] = GetParam();
  locale.Set(*rs);
  const char16_t sep = rs->decimalSeparator;
  field.PutTypeInput(row.type);
  field.PutDec(row.dec);
  field.PutLUCase(row.luCase);
  field.PutSelectWhenFocus(false);
  const Text before = WithSeparator(row.text, sep);
  field.PutText(before);
  form.Focus(slot);
  box.PutSelStart(static_cast<std::int32_t>(before.size()));
  slot.ClearLogs();

  const char16_t key = row.key == kSep ? sep : row.key;
  form.PressKey(MaskedEditBox::KeyCodeFor(key), 0, key);

  Events expected;
  if (row.keyPress) {
    const char16_t seen = *row.keyPress == kSep ? sep : *row.keyPress;
    expected.push_back(RaisedEvent::KeyPress(MaskedEditBox::ToKeyAscii(seen)));
  }
  EXPECT_EQ(EventsOf(HostEvent::KeyPress), expected) << row.why;
  EXPECT_EQ(box.GetText(), WithSeparator(row.after, sep)) << row.why;
  EXPECT_EQ(slot.SentKeys(), Names{}) << row.why;
}

const KeyRow kRows[] = {
    {"Backspace passes in a real field", ccReal, u"12S53", u'\b', u'\b', u"12S5"},
    {"Backspace passes in an integer field", ccInteger, u"12", u'\b', u'\b', u"1"},
    {"upper case", ccString, u"", u'a', u'A', u"A", 2, toUpperCase},
    {"upper case of an accented letter", ccString, u"", u'\u00f1', u'\u00d1', u"\u00d1", 2, toUpperCase},
    {"lower case", ccString, u"", u'Q', u'q', u"q", 2, toLowerCase},
    {"no case conversion", ccString, u"", u'Q', u'Q', u"Q"},
    {"a case value outside the enumeration converts nothing", ccString, u"", u'q', u'q', u"q", 2,
     static_cast<eLUCase>(7)},
    {"integer: minus into an empty box is typed", ccInteger, u"", u'-', u'-', u"-"},
    {"real: minus into an empty box is typed", ccReal, u"", u'-', u'-', u"-"},
    {"integer: minus flips the sign", ccInteger, u"12", u'-', char16_t{0}, u"-12"},
    {"integer: a second minus flips it back", ccInteger, u"-12", u'-', char16_t{0}, u"12"},
    {"real: the flip keeps the decimals", ccReal, u"12S5", u'-', char16_t{0}, u"-12S5"},
    {"integer: a digit passes", ccInteger, u"12", u'7', u'7', u"127"},
    {"integer: digits pass without limit", ccInteger, u"1234567890", u'1', u'1', u"12345678901"},
    {"integer: a letter is refused", ccInteger, u"12", u'a', std::nullopt, u"12"},
    {"integer: a blank is refused", ccInteger, u"12", u' ', std::nullopt, u"12"},
    {"integer: a point is refused", ccInteger, u"12", u'.', std::nullopt, u"12"},
    {"integer: a comma is refused", ccInteger, u"12", u',', std::nullopt, u"12"},
    {"real: a digit with no separator passes", ccReal, u"123456", u'7', u'7', u"1234567"},
    {"real: a digit while decimals are fewer than Dec", ccReal, u"12S5", u'3', u'3', u"12S53"},
    {"real: a digit when the decimals are full", ccReal, u"12S53", u'4', std::nullopt, u"12S53"},
    {"real: Dec 3 leaves room for a third", ccReal, u"12S53", u'4', u'4', u"12S534", 3},
    {"real: a point types the separator", ccReal, u"12", u'.', kSep, u"12S"},
    {"real: a comma types the separator", ccReal, u"12", u',', kSep, u"12S"},
    {"real: a second separator is refused", ccReal, u"12S5", u',', std::nullopt, u"12S5"},
    {"real: a second point is refused", ccReal, u"12S5", u'.', std::nullopt, u"12S5"},
    {"real: a letter is refused", ccReal, u"12", u'x', std::nullopt, u"12"},
    {"date: every character reaches the box", ccDate, u"", u'1', u'1', u"1_/__/____"},
    {"time: a letter reaches the host and the mask refuses it", ccTime, u"", u'x', u'x', u"__:__"},
    {"a type outside the enumeration filters nothing", static_cast<eTypeInput>(12), u"", u'x', u'x', u"x"},
};

INSTANTIATE_TEST_SUITE_P(DecimalComma, KeyOutcomes, ::testing::Combine(::testing::Values(&Spain()),
                                                                       ::testing::ValuesIn(kRows)));
INSTANTIATE_TEST_SUITE_P(DecimalPoint, KeyOutcomes, ::testing::Combine(::testing::Values(&UnitedStates()),
                                                                       ::testing::ValuesIn(kRows)));

// The setter never stores a Dec of 0 (a saved form can bring one back), so
// the filter is asked directly.
TEST(FilterKeyRules, DecZeroRefusesTheSeparatorButNotDigits) {
  const input::KeySettings real0{ccReal, noCase, 0};
  for (const RegionalSettings* rs : {&Spain(), &UnitedStates()}) {
    for (const char16_t c : {u'.', u','}) {
      EXPECT_EQ(input::FilterKey(static_cast<std::int16_t>(c), u"12", real0, *rs).action, input::KeyAction::Refuse);
    }
    EXPECT_EQ(input::FilterKey(u'5', u"123", real0, *rs).action, input::KeyAction::Pass);
  }
}

TEST(FilterKeyRules, AFullDecimalPartRefusesDigitsWhereverTheCaretIs) {
  // The filter sees only the text: a digit for the integer part is refused too.
  const input::KeySettings real2{ccReal, noCase, 2};
  const input::KeyDecision d = input::FilterKey(u'9', u"12,53", real2, Spain());
  EXPECT_EQ(d.action, input::KeyAction::Refuse);
  EXPECT_EQ(d.keyAscii, 0);
}

// The filter lets a character through a number field exactly when the text
// of that character alone is numeric: checked for every code unit, under
// locales whose own digits are not ASCII too.
TEST(FilterKeyRules, DigitsPassANumberFieldExactlyWhenTheCharacterAloneIsNumeric) {
  const input::KeySettings integer{ccInteger, noCase, 0};
  for (const char* locale : {"es_ES", "en_US", "ar_EG", "hi_IN"}) {
    const RegionalSettings rs = RegionalSettings::ForLocale(locale);
    int mismatches = 0;
    for (unsigned u = 1; u < 0x10000; ++u) {
      const auto c = static_cast<char16_t>(u);
      if (c == u'-' || c == 8 || c == 13) continue;  // the sign flip, Backspace and Enter have rules of their own
      const bool numeric = oleaut::IsNumeric(Variant(Text(1, c)), rs);
      const bool passes =
          input::FilterKey(static_cast<std::int16_t>(u), u"", integer, rs).action == input::KeyAction::Pass;
      if (numeric != passes && ++mismatches <= 3) ADD_FAILURE() << locale << " U+" << std::hex << u;
    }
    EXPECT_EQ(mismatches, 0) << locale;
  }
}

TEST(FlipSign, NegatesTheLeadingNumber) {
  EXPECT_EQ(input::FlipSign(u"12", Spain()), u"-12");
  EXPECT_EQ(input::FlipSign(u"-12,5", Spain()), u"12,5");
  EXPECT_EQ(input::FlipSign(u"12.5", Spain()), u"-12");  // "." is no separator under a comma
  EXPECT_EQ(input::FlipSign(u"12.5", UnitedStates()), u"-12.5");
  EXPECT_EQ(input::FlipSign(u"-", Spain()), u"0");
  EXPECT_EQ(input::FlipSign(u"0", Spain()), u"0");
  EXPECT_EQ(input::FlipSign(u"1 234", Spain()), u"-1234");  // blanks dropped
  EXPECT_EQ(input::FlipSign(u"007", Spain()), u"-7");
  EXPECT_EQ(input::FlipSign(u"-00", Spain()), u"0");
  // Digits beyond what a double shows keep every digit and no exponent.
  EXPECT_EQ(input::FlipSign(u"1234567890123456789", Spain()), u"-1234567890123456789");
  EXPECT_EQ(input::FlipSign(u"-0012345678901234567890", UnitedStates()), u"12345678901234567890");
}

using KeyEvents = FieldTest;

TEST_F(KeyEvents, AKeyReachesTheHostAsKeyDownKeyPressKeyUp) {
  Type(u"a");
  EXPECT_EQ(slot.Events(), (Events{RaisedEvent::KeyDown(65, 0), RaisedEvent::KeyPress(97), RaisedEvent::Change(),
                                   RaisedEvent::KeyUp(65, 0)}));
}

TEST_F(KeyEvents, ARefusedKeyStillRaisesKeyDownAndKeyUp) {
  Configure([](KivInput& f) { f.PutTypeInput(ccInteger); });
  Type(u"x");
  EXPECT_EQ(slot.Events(), (Events{RaisedEvent::KeyDown(88, 0), RaisedEvent::KeyUp(88, 0)}));
  EXPECT_EQ(box.GetText(), u"");
}

TEST_F(KeyEvents, TheSignFlipReachesTheHostAsChangeWithTheCaretAtTheEnd) {
  Configure([](KivInput& f) {
    f.PutTypeInput(ccReal);
    f.PutText(u"12,5");
  });
  form.Focus(slot);  // selects the whole text
  slot.ClearLogs();
  form.PressKey(189, 0, u'-');
  EXPECT_EQ(box.GetText(), u"-12,5");
  EXPECT_EQ(box.GetSelStart(), 5);
  EXPECT_EQ(box.GetSelLength(), 0);
  EXPECT_EQ(slot.Events(), (Events{RaisedEvent::KeyDown(189, 0), RaisedEvent::Change(), RaisedEvent::KeyPress(0),
                                   RaisedEvent::KeyUp(189, 0)}));
  EXPECT_EQ(slot.Notifications(), Names{});
}

TEST_F(KeyEvents, EnterMovesTheFocusOnlyAfterTheKeyWasHandled) {
  for (const eTypeInput type : {ccString, ccInteger, ccReal, ccDate, ccTime}) {
    field.PutTypeInput(type);
    form.Focus(slot);
    slot.ClearLogs();
    HeadlessControl* activeAtKeyUp = nullptr;
    slot.onKeyUp = [&](std::int16_t&, std::int16_t&) { activeAtKeyUp = form.Active(); };
    form.PressKey(vk::Return, 0, u'\r');
    EXPECT_EQ(activeAtKeyUp, &slot) << type;
    EXPECT_EQ(form.Active(), &next) << type;
    EXPECT_EQ(slot.SentKeys(), Names{u"{TAB}"}) << type;
    EXPECT_EQ(EventsOf(HostEvent::KeyPress), Events{RaisedEvent::KeyPress(0)}) << type;
    EXPECT_EQ(box.GetClipText(), u"") << type;  // the box received no character
  }
}

TEST_F(KeyEvents, HostCanChangeOrCancelACharacterThatPassed) {
  Configure([](KivInput& f) { f.PutLUCase(toUpperCase); });
  slot.onKeyPress = [](std::int16_t& k) {
    if (k == u'A') k = u'B';
    if (k == u'C') k = 0;
  };
  Type(u"acd");
  EXPECT_EQ(box.GetText(), u"BD");
  // The host saw the converted characters.
  EXPECT_EQ(EventsOf(HostEvent::KeyPress),
            (Events{RaisedEvent::KeyPress(u'A'), RaisedEvent::KeyPress(u'C'), RaisedEvent::KeyPress(u'D')}));
}

TEST_F(KeyEvents, HostCanChangeTheKeyCodeTheBoxSees) {
  Configure([](KivInput& f) {
    f.PutText(u"abc");
    f.PutSelectWhenFocus(false);
  });
  form.Focus(slot);
  box.PutSelStart(0);
  slot.onKeyDown = [](std::int16_t& keyCode, std::int16_t&) {
    if (keyCode == vk::Home) keyCode = vk::End;
  };
  form.PressKey(vk::Home, 0, 0);
  EXPECT_EQ(box.GetSelStart(), 3);
  form.PressKey(0, 0, u'd');
  EXPECT_EQ(box.GetText(), u"abcd");
}

}  // namespace
}  // namespace kiv::testing
