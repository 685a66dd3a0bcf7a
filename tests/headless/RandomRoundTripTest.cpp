// Round trips over many random settings, seeded and therefore repeatable:
// form documents through their file text, and fields through a save and a
// load.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include <kivinput/headless/FormStorage.h>
#include <kivinput/persistence/ControlPersistence.h>
#include <kivinput/persistence/FormFile.h>
#include <kivinput/persistence/StoredProperties.h>
#include <kivinput/platform/oleaut/CharConv.h>
#include "persistence/FieldFixture.h"

namespace kiv {
namespace {

using persistence::ControlRecord;
using persistence::FormDocument;
using testing::PinnedPlatform;

// Same kind, and the same bits for numbers (so -0 is not 0 and NaN is NaN);
// fonts by their attributes.
bool Identical(const Variant& a, const Variant& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case VarType::Single: return kiv::BitCast<std::uint32_t>(a.AsSingle()) == kiv::BitCast<std::uint32_t>(b.AsSingle());
    case VarType::Double: return kiv::BitCast<std::uint64_t>(a.AsDouble()) == kiv::BitCast<std::uint64_t>(b.AsDouble());
    case VarType::Date: return kiv::BitCast<std::uint64_t>(a.AsDate()) == kiv::BitCast<std::uint64_t>(b.AsDate());
    case VarType::Object: {
      auto fa = std::dynamic_pointer_cast<Font>(a.AsObject());
      auto fb = std::dynamic_pointer_cast<Font>(b.AsObject());
      return fa && fb && fa->SameAs(*fb);
    }
    default: return a == b;
  }
}

void ExpectSameBags(const MemoryPropertyBag& a, const MemoryPropertyBag& b, const std::string& where) {
  ASSERT_EQ(a.Entries().size(), b.Entries().size()) << where;
  for (std::size_t i = 0; i < a.Entries().size(); ++i) {
    EXPECT_EQ(a.Entries()[i].first, b.Entries()[i].first) << where;
    EXPECT_TRUE(Identical(a.Entries()[i].second, b.Entries()[i].second))
        << where << " " << ToUtf8(a.Entries()[i].first) << ": " << Describe(a.Entries()[i].second) << " became "
        << Describe(b.Entries()[i].second);
  }
}

class Random {
 public:
  explicit Random(std::uint32_t seed) : gen_(seed) {}
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(gen_); }
  template <class T>
  const T& Pick(const std::vector<T>& from) {
    return from[static_cast<std::size_t>(Int(0, static_cast<int>(from.size()) - 1))];
  }
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen_); }
  std::uint32_t Bits() { return gen_(); }

  Text Word(int maxLength) {
    static const std::vector<char16_t> kChars = {u'a', u'Z', u'0', u'9', u' ', u'ñ', u'É', u'/', u':', u'"',
                                                 u'\\', u'\n', u'\t', u'\u20AC', u'\u00A0'};
    Text t;
    const int n = Int(0, maxLength);
    for (int i = 0; i < n; ++i) {
      if (Chance(0.05)) {
        t += u"\U0001F600";  // a pair of surrogates
      } else {
        t += Pick(kChars);
      }
    }
    return t;
  }

  // A control name: an identifier.
  Text Identifier(int maxLength) {
    static const std::vector<char16_t> kChars = {u'a', u'Z', u'0', u'9', u'_'};
    Text t;
    const int n = Int(0, maxLength);
    for (int i = 0; i < n; ++i) t += Pick(kChars);
    return t;
  }

  FontRef AnyFont() {
    auto f = std::make_shared<Font>(Pick(std::vector<Text>{u"Tahoma", u"Arial", u"Courier New", u"Señal"}),
                                    Int(100, 72000) / 1000.0);
    f->SetWeight(static_cast<std::int16_t>(Chance(0.9) ? Int(0, 10) * 100 : Int(-32768, 32767)));
    f->SetItalic(Chance(0.5));
    f->SetUnderline(Chance(0.5));
    f->SetStrikethrough(Chance(0.5));
    f->SetCharset(static_cast<std::int16_t>(Chance(0.9) ? Int(0, 255) : Int(-32768, 32767)));
    return f;
  }

  // Any value of a kind the form file takes, including the awkward numbers.
  Variant AnyValueOf(VarType kind) {
    switch (kind) {
      case VarType::Integer: return Variant::Integer(static_cast<std::int16_t>(Int(-32768, 32767)));
      case VarType::Long: return Variant::Long(static_cast<std::int32_t>(Bits()));
      case VarType::Single: return Variant::Single(Pick(std::vector<float>{
                                0.1F, -0.0F, 3.4e38F, 1e-45F, std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(), static_cast<float>(Real(-1e6, 1e6))}));
      case VarType::Double: return Variant::Double(Pick(std::vector<double>{
                                0.1, -0.0, 1.7976931348623157e308, 5e-324, std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<double>::infinity(), Real(-1e15, 1e15)}));
      case VarType::Date: return Variant::Date(Real(-657434, 2958465));
      case VarType::String: return Variant::String(Word(12));
      case VarType::Boolean: return Variant::Boolean(Chance(0.5));
      case VarType::Object: return Variant::Object(AnyFont());
      default: return Variant();
    }
  }

 private:
  std::mt19937 gen_;
};

TEST(RandomRoundTrip, FormDocumentsComeBackFromTheirTextUnchanged) {
  Random random(20261222);
  for (int round = 0; round < 200; ++round) {
    FormDocument doc;
    doc.caption = random.Word(20);
    const int count = random.Int(0, 6);
    for (int i = 0; i < count; ++i) {
      ControlRecord c;
      c.className = random.Chance(0.8) ? u"KivInput" : u"CommandButton";
      c.name = u"ctl" + Text(1, static_cast<char16_t>(u'A' + i)) + random.Identifier(4);
      c.tag = random.Word(8);
      c.left = random.Real(-1e5, 1e5);
      c.top = random.Int(-100, 100000);
      c.width = random.Real(0, 1e5);
      c.height = random.Int(0, 5000);
      if (c.IsKivInput()) {
        for (const auto& p : persistence::StoredProperties()) {
          if (!random.Chance(0.7)) continue;
          std::vector<VarType> kinds;
          for (VarType t : {VarType::Integer, VarType::Long, VarType::Single, VarType::Double, VarType::Date,
                            VarType::String, VarType::Boolean, VarType::Object}) {
            if (persistence::Contains(p.kinds, t)) kinds.push_back(t);
          }
          c.properties.Set(p.name, random.AnyValueOf(random.Pick(kinds)));
        }
      }
      doc.controls.push_back(std::move(c));
    }

    const std::string text = persistence::WriteFormDocument(doc, "random.json");
    const FormDocument back = persistence::ReadFormDocument(text, "random.json");
    const std::string where = "round " + std::to_string(round);
    ASSERT_EQ(back.caption, doc.caption) << where;
    ASSERT_EQ(back.controls.size(), doc.controls.size()) << where;
    for (std::size_t i = 0; i < doc.controls.size(); ++i) {
      const ControlRecord& a = doc.controls[i];
      const ControlRecord& b = back.controls[i];
      EXPECT_EQ(b.className, a.className) << where;
      EXPECT_EQ(b.name, a.name) << where;
      EXPECT_EQ(b.tag, a.tag) << where;
      EXPECT_EQ(std::make_tuple(b.left, b.top, b.width, b.height), std::make_tuple(a.left, a.top, a.width, a.height))
          << where;
      ExpectSameBags(a.properties, b.properties, where + " " + ToUtf8(a.name));
    }
  }
}

// Settings a field takes without failing, of the kinds its bag may hold.
MemoryPropertyBag RandomSettings(Random& r) {
  MemoryPropertyBag bag;
  auto maybe = [&](TextView name, auto make) {
    if (r.Chance(0.75)) bag.Set(name, make());
  };
  auto whole = [&](int lo, int hi) {
    const int v = r.Int(lo, hi);
    return r.Chance(0.5) ? Variant::Long(v) : Variant::Integer(static_cast<std::int16_t>(v));
  };
  auto bound = [&] {
    switch (r.Int(0, 5)) {
      case 0: return Variant::Integer(static_cast<std::int16_t>(r.Int(-32768, 32767)));
      case 1: return Variant::Long(static_cast<std::int32_t>(r.Bits()));
      case 2: return Variant::Double(r.Int(-100000, 100000) / 100.0);
      case 3: return Variant::Single(static_cast<float>(r.Int(-1000, 1000)) / 4.0F);
      case 4: return Variant(r.Pick(std::vector<Text>{u"", u"12.5", u"12,5", u"-3", u"abc", u"1e3"}));
      default: return Variant::Boolean(r.Chance(0.5));
    }
  };
  auto date = [&] {
    switch (r.Int(0, 2)) {
      case 0: return Variant::Date(r.Int(20000, 50000));
      case 1: return Variant(r.Pick(std::vector<Text>{u"01/02/1998", u"31/12/1999", u"29/02/2000", u"nonsense"}));
      default: return Variant(u"");
    }
  };
  maybe(u"TypeInput", [&] { return whole(0, 5); });
  maybe(u"MinNum", bound);
  maybe(u"MaxNum", bound);
  maybe(u"MinDate", date);
  maybe(u"MaxDate", date);
  maybe(u"MinDateVar", [&] { return whole(0, 15); });
  maybe(u"MaxDateVar", [&] { return whole(0, 15); });
  maybe(u"AllowEmpty", [&] { return Variant::Boolean(r.Chance(0.5)); });
  maybe(u"LUCase", [&] { return whole(0, 2); });
  maybe(u"Dec", [&] { return whole(-3, 12); });
  maybe(u"SelectWhenFocus", [&] { return Variant::Boolean(r.Chance(0.5)); });
  maybe(u"AllowMsgBox", [&] { return Variant::Boolean(r.Chance(0.5)); });
  maybe(u"Enabled", [&] { return Variant::Boolean(r.Chance(0.5)); });
  maybe(u"MousePointer", [&] { return whole(0, 15); });
  maybe(u"Font", [&] { return Variant::Object(r.AnyFont()); });
  maybe(u"MaxLength", [&] { return whole(0, 80); });
  maybe(u"SelLength", [&] { return whole(0, 6); });
  maybe(u"SelStart", [&] { return whole(0, 6); });
  maybe(u"SelText", [&] { return Variant(r.Pick(std::vector<Text>{u"", u"7", u"ab"})); });
  maybe(u"Mask", [&] { return Variant(r.Pick(std::vector<Text>{u"", u"##/##/####", u"##:##", u"###"})); });
  maybe(u"Text", [&] { return Variant(r.Pick(std::vector<Text>{u"", u"12/05/1998", u"12:34", u"123", u"hola"})); });
  maybe(u"BackColor", [&] { return Variant::Long(static_cast<std::int32_t>(r.Bits())); });
  maybe(u"ForeColor", [&] { return Variant::Long(static_cast<std::int32_t>(r.Bits())); });
  return bag;
}

// A field that has loaded a bag saves what it holds; a field that loads
// that save, through a form file, saves exactly the same again.
TEST(RandomRoundTrip, ALoadedFieldSavesWhatALoadOfItsSaveSavesAgain) {
  PinnedPlatform pinned;
  Random random(4711);
  for (int round = 0; round < 300; ++round) {
    pinned.locale.Set(RegionalSettings::ForLocale(random.Chance(0.5) ? "es_ES" : "en_US"));
    const std::string where = "round " + std::to_string(round);
    MemoryPropertyBag settings = RandomSettings(random);
    testing::FieldOnForm first(pinned.platform);
    UserControl_ReadProperties(*first.field, settings);
    FormDocument doc;
    doc.controls.push_back({u"KivInput", u"txtCampo", u"", 0, 0, 1290, 300, first.Written()});

    const FormDocument back =
        persistence::ReadFormDocument(persistence::WriteFormDocument(doc, "round.json"), "round.json");
    ExpectSameBags(doc.controls[0].properties, back.controls[0].properties, where + " through the file");

    const auto hosted = persistence::BuildForm(back, pinned.platform);
    MemoryPropertyBag again;
    UserControl_WriteProperties(*hosted->Controls()[0].field, again);
    ExpectSameBags(doc.controls[0].properties, again, where + " through a second field");
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace kiv
