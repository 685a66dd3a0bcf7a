// Saving and loading one field's settings through a property bag.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <vector>

#include <kivinput/persistence/ControlPersistence.h>
#include <kivinput/platform/maskedit/MaskedEditBox.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/Errors.h>
#include "FieldFixture.h"

namespace kiv {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::FieldOnForm;
using testing::PinnedPlatform;
using testing::Stored;

// Font objects compare by their attributes, every other value by kind and value.
bool SameValue(const Variant& a, const Variant& b) {
  if (a.IsObject() && b.IsObject()) {
    auto fa = std::dynamic_pointer_cast<Font>(a.AsObject());
    auto fb = std::dynamic_pointer_cast<Font>(b.AsObject());
    return fa && fb && fa->SameAs(*fb);
  }
  return a == b;
}

// A row's name for the test listing: its "why" in camel case.
template <class Row>
std::string RowName(const ::testing::TestParamInfo<Row>& row) {
  std::string out;
  bool upper = true;
  for (const char* c = row.param.why; *c != 0; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c)) != 0) {
      out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
      upper = false;
    } else {
      upper = true;
    }
  }
  return out;
}

// Records every call; reads give the default.
class RecordingBag final : public IPropertyBag {
 public:
  struct Call {
    bool write;
    Text name;
    Variant value;
    Variant defaultValue;
  };
  Variant ReadProperty(TextView name, const Variant& defaultValue) override {
    calls.push_back({false, Text(name), {}, defaultValue});
    return defaultValue;
  }
  void WriteProperty(TextView name, const Variant& value, const Variant& defaultValue) override {
    calls.push_back({true, Text(name), value, defaultValue});
  }
  std::vector<Text> Names() const {
    std::vector<Text> out;
    for (const Call& c : calls) out.push_back(c.name);
    return out;
  }
  std::vector<Call> calls;
};

class ControlPersistenceTest : public ::testing::Test {
 protected:
  PinnedPlatform pinned;
  void UseLocale(const char* name) { pinned.locale.Set(RegionalSettings::ForLocale(name)); }
};

const std::vector<Text> kWriteOrder = {
    u"TypeInput",  u"MinNum",          u"MaxNum",      u"MinDate",  u"MaxDate",      u"MinDateVar",
    u"MaxDateVar", u"AllowEmpty",      u"LUCase",      u"Dec",      u"SelectWhenFocus", u"AllowMsgBox",
    u"Enabled",    u"MousePointer",    u"Font",        u"MaxLength", u"SelLength",   u"SelStart",
    u"SelText",    u"Mask",            u"Text",        u"BackColor", u"ForeColor"};

// The stored text is read twice: before the box's settings, and last of all.
const std::vector<Text> kReadOrder = {
    u"TypeInput", u"MinNum",       u"MaxNum",   u"MinDate",   u"MaxDate",   u"MinDateVar",     u"MaxDateVar",
    u"AllowEmpty", u"LUCase",      u"Dec",      u"SelectWhenFocus", u"AllowMsgBox", u"Text", u"BackColor",
    u"ForeColor", u"Enabled",      u"MousePointer", u"Font",  u"MaxLength", u"SelLength",     u"SelStart",
    u"SelText",   u"Mask",         u"Text"};

TEST_F(ControlPersistenceTest, WritingAndReadingPassTheSameDefaultsInTheirOrder) {
  const Font ambient(u"Verdana", 9.75, true, false);
  FieldOnForm writer(pinned.platform, ambient);
  writer.field->UserControl_InitProperties();
  RecordingBag written;
  UserControl_WriteProperties(*writer.field, written);

  FieldOnForm reader(pinned.platform, ambient);
  RecordingBag read;
  UserControl_ReadProperties(*reader.field, read);

  ASSERT_THAT(written.Names(), ElementsAreArray(kWriteOrder));
  ASSERT_THAT(read.Names(), ElementsAreArray(kReadOrder));
  for (const auto& w : written.calls) {
    for (const auto& r : read.calls) {
      if (r.name != w.name) continue;
      EXPECT_TRUE(SameValue(w.defaultValue, r.defaultValue))
          << ToUtf8(w.name) << ": written against " << Describe(w.defaultValue) << ", read against "
          << Describe(r.defaultValue);
    }
  }
  // The font's default is the ambient font of the moment.
  const auto& fontDefault = read.calls[17].defaultValue;
  ASSERT_TRUE(fontDefault.IsObject());
  EXPECT_TRUE(std::dynamic_pointer_cast<Font>(fontDefault.AsObject())->SameAs(ambient));
}

TEST_F(ControlPersistenceTest, DefaultsHaveTheKindsOfTheStoredFormat) {
  FieldOnForm reader(pinned.platform);
  RecordingBag read;
  UserControl_ReadProperties(*reader.field, read);
  std::vector<std::pair<Text, Variant>> defaults;
  for (std::size_t i = 0; i < read.calls.size() - 1; ++i) {  // the second "Text" repeats the first
    if (read.calls[i].name != u"Font") defaults.emplace_back(read.calls[i].name, read.calls[i].defaultValue);
  }
  EXPECT_THAT(defaults,
              ElementsAre(std::pair<Text, Variant>{u"TypeInput", Variant::Long(0)},
                          std::pair<Text, Variant>{u"MinNum", Variant::Integer(0)},
                          std::pair<Text, Variant>{u"MaxNum", Variant::Long(2147483647)},
                          std::pair<Text, Variant>{u"MinDate", Variant::String(u"")},
                          std::pair<Text, Variant>{u"MaxDate", Variant::String(u"")},
                          std::pair<Text, Variant>{u"MinDateVar", Variant::Integer(0)},
                          std::pair<Text, Variant>{u"MaxDateVar", Variant::Integer(0)},
                          std::pair<Text, Variant>{u"AllowEmpty", Variant::Boolean(true)},
                          std::pair<Text, Variant>{u"LUCase", Variant::Long(0)},
                          std::pair<Text, Variant>{u"Dec", Variant::Integer(2)},
                          std::pair<Text, Variant>{u"SelectWhenFocus", Variant::Boolean(true)},
                          std::pair<Text, Variant>{u"AllowMsgBox", Variant::Boolean(true)},
                          std::pair<Text, Variant>{u"Text", Variant::String(u"")},
                          std::pair<Text, Variant>{u"BackColor", Variant::Long(-2147483643)},
                          std::pair<Text, Variant>{u"ForeColor", Variant::Long(-2147483640)},
                          std::pair<Text, Variant>{u"Enabled", Variant::Boolean(true)},
                          std::pair<Text, Variant>{u"MousePointer", Variant::Integer(0)},
                          std::pair<Text, Variant>{u"MaxLength", Variant::Integer(10)},
                          std::pair<Text, Variant>{u"SelLength", Variant::Integer(0)},
                          std::pair<Text, Variant>{u"SelStart", Variant::Integer(0)},
                          std::pair<Text, Variant>{u"SelText", Variant::String(u"")},
                          std::pair<Text, Variant>{u"Mask", Variant::String(u"##/##/####")}));
}

TEST_F(ControlPersistenceTest, ANewControlKeepsOnlyWhatDiffersFromItsDefaultsInValueOrKind) {
  FieldOnForm f(pinned.platform);
  f.field->UserControl_InitProperties();
  const MemoryPropertyBag bag = f.Written();
  std::vector<Text> names;
  for (const auto& [name, value] : bag.Entries()) names.push_back(name);
  // Longs written against Integer defaults stay, as do the box's own
  // MaxLength and empty mask; the font is always kept.
  EXPECT_THAT(names, ElementsAre(u"MinDateVar", u"MaxDateVar", u"MousePointer", u"Font", u"MaxLength",
                                 u"SelLength", u"SelStart", u"Mask"));
  EXPECT_EQ(Stored(bag, u"MinDateVar"), Variant::Long(0));
  EXPECT_EQ(Stored(bag, u"SelStart"), Variant::Long(0));
  EXPECT_EQ(Stored(bag, u"MaxLength"), Variant::Integer(MaskedEditBox::kDefaultMaxLength));
  EXPECT_EQ(Stored(bag, u"Mask"), Variant::String(u""));
}

TEST_F(ControlPersistenceTest, AnEmptyBagGivesTheDefaults) {
  const Font ambient(u"Verdana", 9.75, true, false);
  FieldOnForm f(pinned.platform, ambient);
  MemoryPropertyBag empty;
  UserControl_ReadProperties(*f.field, empty);

  KivInput& c = *f.field;
  EXPECT_EQ(c.GetTypeInput(), ccString);
  EXPECT_EQ(c.GetMinDate(), Variant::String(u""));
  EXPECT_EQ(c.GetMaxDate(), Variant::String(u""));
  EXPECT_EQ(c.GetMinDateVar(), vvNoVar);
  EXPECT_EQ(c.GetMaxDateVar(), vvNoVar);
  EXPECT_TRUE(c.GetAllowEmpty());
  EXPECT_EQ(c.GetLUCase(), noCase);
  EXPECT_EQ(c.GetDec(), 2);
  EXPECT_TRUE(c.GetSelectWhenFocus());
  EXPECT_TRUE(c.GetAllowMsgBox());

  MaskedEditBox& box = f.slot.Box();
  EXPECT_EQ(box.GetMask(), u"##/##/####");
  EXPECT_EQ(box.GetClipText(), u"");
  EXPECT_EQ(box.GetMaxLength(), 10);
  EXPECT_EQ(box.GetBackColor(), kSysColorWindowBackground);
  EXPECT_EQ(box.GetForeColor(), kSysColorWindowText);
  EXPECT_TRUE(box.GetEnabled());
  EXPECT_EQ(box.GetMousePointer(), 0);
  EXPECT_TRUE(box.GetFont()->SameAs(ambient));

  // The bounds are now texts: they are written back as such.
  const MemoryPropertyBag again = f.Written();
  EXPECT_EQ(Stored(again, u"MinNum"), Variant::String(u"0"));
  EXPECT_EQ(Stored(again, u"MaxNum"), Variant::String(u"2147483647"));

  // Only the text and the font setters announce; the mask put that changes
  // the box's text reaches the host as Change.
  EXPECT_THAT(f.slot.Notifications(), ElementsAre(u"Text", u"Font"));
  EXPECT_THAT(f.slot.Events(), ::testing::Contains(RaisedEvent::Change()));
  for (const RaisedEvent& e : f.slot.Events()) EXPECT_EQ(e.event, HostEvent::Change);
}

struct BoundCase {
  const char* why;
  const char* locale;
  std::optional<Variant> stored;  // nullopt: absent from the bag
  Text expectedText;
  Variant expectedNumber;         // the getter under ccReal
};
void PrintTo(const BoundCase& row, std::ostream* os) { *os << row.why; }

class BoundTextTest : public ControlPersistenceTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(BoundTextTest, ANumberBoundIsReadBackAsALocaleText) {
  const BoundCase& p = GetParam();
  UseLocale(p.locale);
  MemoryPropertyBag bag;
  bag.Set(u"TypeInput", Variant::Long(ccReal));
  if (p.stored) bag.Set(u"MinNum", *p.stored);
  FieldOnForm f(pinned.platform);
  UserControl_ReadProperties(*f.field, bag);

  EXPECT_EQ(Stored(f.Written(), u"MinNum"), Variant::String(p.expectedText));
  EXPECT_EQ(f.field->GetMinNum(), p.expectedNumber);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundTextTest,
    ::testing::Values(
        BoundCase{"point text under a decimal comma", "es_ES", Variant(u"1.5"), u"1,5", Variant::Double(1.5)},
        BoundCase{"comma text under a decimal point", "en_US", Variant(u"1,5"), u"1.5", Variant::Double(1.5)},
        BoundCase{"Double under a decimal comma", "es_ES", Variant::Double(1.5), u"1,5", Variant::Double(1.5)},
        BoundCase{"Double under a decimal point", "en_US", Variant::Double(-1.5), u"-1.5", Variant::Double(-1.5)},
        BoundCase{"the empty text is no bound, not the default", "en_US", Variant(u""), u"", Variant(u"")},
        BoundCase{"absent gives the Integer default as text", "es_ES", std::nullopt, u"0", Variant::Double(0)},
        BoundCase{"a Long without decimals", "es_ES", Variant::Long(-7), u"-7", Variant::Double(-7)}),
    RowName<BoundCase>);

TEST_F(ControlPersistenceTest, ADateFieldSavedWithAnEmptyMaskLoadsWithTheEmptyMask) {
  FieldOnForm saved(pinned.platform);
  saved.field->UserControl_InitProperties();
  saved.field->PutTypeInput(ccDate);
  saved.field->PutMask(u"");
  const MemoryPropertyBag bag = saved.Written();

  FieldOnForm loaded(pinned.platform);
  MemoryPropertyBag copy = bag;
  UserControl_ReadProperties(*loaded.field, copy);
  EXPECT_EQ(loaded.field->GetTypeInput(), ccDate);
  EXPECT_EQ(loaded.slot.Box().GetMask(), u"");
  EXPECT_THAT(loaded.slot.Notifications(), ::testing::Not(::testing::Contains(Text(u"Mask"))));
}

TEST_F(ControlPersistenceTest, DateBoundsComeBackInTheKindTheyWereStoredIn) {
  // A date bound is kept as it was stored, not rewritten as a text, so a
  // loaded form saves the same values again.
  MemoryPropertyBag bag;
  bag.WriteProperty(u"MinDate", Variant::Date(oleaut::DateSerial(1998, 5, 12)), Variant());
  bag.WriteProperty(u"MaxDate", Variant(u"5/20/1998"), Variant());
  FieldOnForm loaded(pinned.platform);
  UserControl_ReadProperties(*loaded.field, bag);
  EXPECT_EQ(loaded.field->GetMinDate(), Variant::Date(oleaut::DateSerial(1998, 5, 12)));
  EXPECT_EQ(loaded.field->GetMaxDate(), Variant::Date(oleaut::DateSerial(1998, 5, 20)));

  const MemoryPropertyBag saved = loaded.Written();
  EXPECT_EQ(Stored(saved, u"MinDate"), Variant::Date(oleaut::DateSerial(1998, 5, 12)));
  EXPECT_EQ(Stored(saved, u"MaxDate"), Variant(u"5/20/1998"));
}

struct MaskedTextCase {
  const char* why;
  Text earlierMask;  // the box's mask before the load
  Text storedMask;
  Text storedText;
};
void PrintTo(const MaskedTextCase& row, std::ostream* os) { *os << row.why; }

class StoredTextUnderMaskTest : public ControlPersistenceTest,
                                public ::testing::WithParamInterface<MaskedTextCase> {};

TEST_P(StoredTextUnderMaskTest, TheBoxEndsWithTheStoredTextOrWhatTheMaskLeft) {
  const MaskedTextCase& p = GetParam();
  FieldOnForm f(pinned.platform);
  f.slot.Box().PutMask(p.earlierMask);
  MemoryPropertyBag bag;
  bag.Set(u"Mask", Variant(p.storedMask));
  bag.Set(u"Text", Variant(p.storedText));
  ASSERT_NO_THROW(UserControl_ReadProperties(*f.field, bag));

  // The same puts on a bare box: the text under the earlier mask through the
  // text protocol, the stored mask, then the text again (which may fail).
  MaskedEditBox expected;
  expected.PutText(p.storedText);
  expected.PutMask(p.earlierMask);
  expected.PutMaxLength(10);
  expected.PutSelText(u"");
  expected.PutMask(p.storedMask);
  try {
    expected.PutText(p.storedText);
  } catch (const PlatformError&) {
  }
  EXPECT_EQ(f.slot.Box().GetText(), expected.GetText());
  EXPECT_EQ(f.slot.Box().GetMask(), p.storedMask);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredTextUnderMaskTest,
                         ::testing::Values(MaskedTextCase{"fits", u"", u"##:##", u"12:34"},
                                           MaskedTextCase{"refused by the stored mask", u"", u"##:##", u"12/05/1998"},
                                           MaskedTextCase{"refused, box masked before", u"###", u"##:##", u"abc"}),
                         RowName<MaskedTextCase>);

TEST_F(ControlPersistenceTest, ARefusedStoredTextIsNotAFailure) {
  FieldOnForm f(pinned.platform);
  MemoryPropertyBag bag;
  bag.Set(u"Mask", Variant(u"##:##"));
  bag.Set(u"Text", Variant(u"12/05/1998"));
  UserControl_ReadProperties(*f.field, bag);
  // The mask's empty layout: the text the stored mask refused is gone.
  EXPECT_EQ(f.slot.Box().GetText(), u"__:__");
}

// A bag whose second read of "Text" fails: the last step of reading.
class FailingLastReadBag final : public IPropertyBag {
 public:
  explicit FailingLastReadBag(MemoryPropertyBag& inner) : inner_(inner) {}
  Variant ReadProperty(TextView name, const Variant& defaultValue) override {
    if (name == u"Text" && ++textReads_ == 2) Raise(ErrorCode::AutomationError, "the bag broke");
    return inner_.ReadProperty(name, defaultValue);
  }
  void WriteProperty(TextView name, const Variant& value, const Variant& defaultValue) override {
    inner_.WriteProperty(name, value, defaultValue);
  }

 private:
  MemoryPropertyBag& inner_;
  int textReads_ = 0;
};

TEST_F(ControlPersistenceTest, AFailingReadOfTheLastStepIsIgnored) {
  FieldOnForm f(pinned.platform);
  MemoryPropertyBag inner;
  inner.Set(u"Mask", Variant(u""));
  inner.Set(u"Text", Variant(u"hola"));
  FailingLastReadBag bag(inner);
  ASSERT_NO_THROW(UserControl_ReadProperties(*f.field, bag));
  EXPECT_EQ(f.slot.Box().GetText(), u"hola");
}

// A bag in which every stored value differs from its default and is valid.
MemoryPropertyBag DistinctSettings() {
  MemoryPropertyBag bag;
  bag.Set(u"TypeInput", Variant::Long(ccReal));
  bag.Set(u"MinNum", Variant(u"-3"));
  bag.Set(u"MaxNum", Variant(u"99"));
  bag.Set(u"MinDate", Variant(u"01/02/1998"));
  bag.Set(u"MaxDate", Variant::Date(36000));
  bag.Set(u"MinDateVar", Variant::Long(vvBOM));
  bag.Set(u"MaxDateVar", Variant::Long(vvEOY));
  bag.Set(u"AllowEmpty", Variant::Boolean(false));
  bag.Set(u"LUCase", Variant::Long(toUpperCase));
  bag.Set(u"Dec", Variant::Integer(4));
  bag.Set(u"SelectWhenFocus", Variant::Boolean(false));
  bag.Set(u"AllowMsgBox", Variant::Boolean(false));
  bag.Set(u"Enabled", Variant::Boolean(false));
  bag.Set(u"MousePointer", Variant::Long(11));
  bag.Set(u"Font", Variant::Object(std::make_shared<Font>(u"Courier New", 12, false, true)));
  bag.Set(u"MaxLength", Variant::Integer(20));
  bag.Set(u"SelLength", Variant::Long(1));
  bag.Set(u"SelStart", Variant::Long(2));
  bag.Set(u"SelText", Variant(u"7"));
  bag.Set(u"Mask", Variant(u"###"));
  bag.Set(u"Text", Variant(u"123"));
  bag.Set(u"BackColor", Variant::Long(0x00FF00));
  bag.Set(u"ForeColor", Variant::Long(0x0000FF));
  return bag;
}

struct FailureCase {
  const char* why;
  Text name;
  Variant value;
  ErrorCode code;
};
void PrintTo(const FailureCase& row, std::ostream* os) { *os << row.why; }

class FailedReadTest : public ControlPersistenceTest, public ::testing::WithParamInterface<FailureCase> {};

// A failure ends the reading at its step: the steps before it are applied,
// and everything after keeps what it held.
TEST_P(FailedReadTest, StopsAtTheFailingStep) {
  const FailureCase& p = GetParam();
  // Written by a field that read the whole bag, and by one that read nothing.
  FieldOnForm full(pinned.platform);
  MemoryPropertyBag good = DistinctSettings();
  UserControl_ReadProperties(*full.field, good);
  const MemoryPropertyBag allApplied = full.Written();
  FieldOnForm untouched(pinned.platform);
  const MemoryPropertyBag noneApplied = untouched.Written();

  FieldOnForm f(pinned.platform);
  MemoryPropertyBag bad = DistinctSettings();
  bad.Set(p.name, p.value);
  try {
    UserControl_ReadProperties(*f.field, bad);
    FAIL() << "the reading went through";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.code(), p.code) << e.what();
  }
  const MemoryPropertyBag after = f.Written();

  bool reached = false;
  for (const Text& name : kReadOrder) {
    if (name == p.name) reached = true;
    // The selection and the text act on one another inside the box.
    if (name == u"Text" || name == u"SelText" || name == u"SelStart" || name == u"SelLength") continue;
    const Variant* expected = (reached ? noneApplied : allApplied).Find(name);
    const Variant* actual = after.Find(name);
    ASSERT_EQ(expected == nullptr, actual == nullptr) << ToUtf8(name);
    if (expected != nullptr) {
      EXPECT_TRUE(SameValue(*expected, *actual))
          << ToUtf8(name) << ": " << Describe(*actual) << ", expected " << Describe(*expected);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedReadTest,
    ::testing::Values(FailureCase{"type from a text", u"TypeInput", Variant(u"abc"), ErrorCode::TypeMismatch},
                      FailureCase{"a Null bound", u"MaxNum", Variant::Null(), ErrorCode::InvalidUseOfNull},
                      FailureCase{"decimals beyond an Integer", u"Dec", Variant::Long(40000), ErrorCode::Overflow},
                      FailureCase{"a flag from a word", u"AllowMsgBox", Variant(u"maybe"), ErrorCode::TypeMismatch},
                      FailureCase{"a Null text", u"Text", Variant::Null(), ErrorCode::InvalidUseOfNull},
                      FailureCase{"a pointer the box refuses", u"MousePointer", Variant::Long(200),
                                  ErrorCode::InvalidPropertyValue},
                      FailureCase{"a font that is a text", u"Font", Variant(u"Arial"), ErrorCode::ObjectRequired},
                      FailureCase{"a negative length", u"MaxLength", Variant::Integer(-1),
                                  ErrorCode::InvalidPropertyValue},
                      FailureCase{"a mask the box refuses", u"Mask", Variant(u"##\\"),
                                  ErrorCode::InvalidPropertyValue}),
    RowName<FailureCase>);

// Every setting, read through the getters. The selection is left out: the
// text put at the end of a load puts the caret back at the start.
struct Settings {
  eTypeInput type;
  Variant minNum, maxNum, minDate, maxDate;
  eMinMaxDateVar minVar, maxVar;
  bool allowEmpty;
  eLUCase luCase;
  std::int16_t dec;
  bool selectWhenFocus, allowMsgBox, enabled;
  std::int32_t mousePointer;
  Font font;
  std::int16_t maxLength;
  Text mask, text;
  std::int32_t backColor, foreColor;
  friend bool operator==(const Settings& a, const Settings& b) {
    return a.type == b.type && a.minNum == b.minNum && a.maxNum == b.maxNum && a.minDate == b.minDate &&
           a.maxDate == b.maxDate && a.minVar == b.minVar && a.maxVar == b.maxVar && a.allowEmpty == b.allowEmpty &&
           a.luCase == b.luCase && a.dec == b.dec && a.selectWhenFocus == b.selectWhenFocus &&
           a.allowMsgBox == b.allowMsgBox && a.enabled == b.enabled && a.mousePointer == b.mousePointer &&
           a.font.SameAs(b.font) && a.maxLength == b.maxLength && a.mask == b.mask && a.text == b.text && a.backColor == b.backColor &&
           a.foreColor == b.foreColor;
  }
};

Settings Read(KivInput& c) {
  return {c.GetTypeInput(),     c.GetMinNum(),      c.GetMaxNum(),    c.GetMinDate(),     c.GetMaxDate(),
          c.GetMinDateVar(),    c.GetMaxDateVar(),  c.GetAllowEmpty(), c.GetLUCase(),     c.GetDec(),
          c.GetSelectWhenFocus(), c.GetAllowMsgBox(), c.GetEnabled(),  c.GetMousePointer(), *c.GetFont(),
          c.GetMaxLength(),     c.GetMask(),        c.GetText(),
          c.GetBackColor(),     c.GetForeColor()};
}

void Configure(KivInput& c) {
  c.PutTypeInput(ccReal);
  c.PutMaxNum(Variant(u"1500.75"));
  c.PutMinNum(Variant::Integer(-20));
  c.PutMinDate(Variant(u"01/02/1998"));
  c.PutMaxDateVar(vvEOM);
  c.PutAllowEmpty(false);
  c.PutLUCase(toUpperCase);
  c.PutDec(3);
  c.PutSelectWhenFocus(false);
  c.PutAllowMsgBox(false);
  c.PutMousePointer(11);
  c.PutRefFont(std::make_shared<Font>(u"Courier New", 12, true, true));
  c.GetFont()->SetUnderline(true);
  c.GetFont()->SetCharset(161);
  c.PutMaxLength(12);
  c.PutBackColor(static_cast<std::int32_t>(Rgb(250, 240, 200)));
  c.PutForeColor(static_cast<std::int32_t>(0x8000000Fu));
  c.PutText(u"12.5");
  c.PutSelStart(1);
  c.PutSelLength(2);
  c.PutEnabled(false);
}

TEST_F(ControlPersistenceTest, WritingThenReadingGivesTheSameSettings) {
  for (bool configured : {false, true}) {
    SCOPED_TRACE(configured ? "a configured control" : "a new control");
    FieldOnForm a(pinned.platform);
    a.field->UserControl_InitProperties();
    if (configured) Configure(*a.field);
    MemoryPropertyBag bag = a.Written();

    FieldOnForm b(pinned.platform);
    UserControl_ReadProperties(*b.field, bag);
    const Settings before = Read(*a.field);
    const Settings after = Read(*b.field);
    EXPECT_TRUE(before == after);
    EXPECT_EQ(after.minNum, before.minNum);
    EXPECT_EQ(after.maxNum, before.maxNum);
    EXPECT_EQ(after.text, before.text);
    EXPECT_TRUE(after.font.SameAs(before.font));

    // Saving the loaded control and loading that again changes nothing more.
    const MemoryPropertyBag again = b.Written();
    FieldOnForm c(pinned.platform);
    MemoryPropertyBag copy = again;
    UserControl_ReadProperties(*c.field, copy);
    const MemoryPropertyBag written3 = c.Written();
    ASSERT_EQ(written3.Entries().size(), again.Entries().size());
    for (std::size_t i = 0; i < again.Entries().size(); ++i) {
      EXPECT_EQ(written3.Entries()[i].first, again.Entries()[i].first);
      EXPECT_TRUE(SameValue(written3.Entries()[i].second, again.Entries()[i].second))
          << ToUtf8(again.Entries()[i].first);
    }
  }
}

}  // namespace
}  // namespace kiv
