// A real number from the clerk's keys to the store and back into the field:
// the digits typed, trailing zeros included, are the digits stored and the
// digits shown, in a decimal-comma and a decimal-point locale, on SQLite and
// on PostgreSQL. The intake form's amount field (txtImporte, Dec 2) through
// the record session every runner uses.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <kivinput/headless/FormStorage.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/recordform/RecordSession.h>
#include "StoreFixture.h"

namespace kiv::records {
namespace {

using recordform::RecordMove;
using recordform::RecordOutcome;
using recordform::RecordSession;

const std::filesystem::path kIntake = std::filesystem::path(KIVINPUT_EXAMPLES_DIR) / "forms" / "admision.json";

// The intake form in `locale` on 22/12/2026, its records in `where`.
struct Intake {
  Intake(const char* locale, const std::string& where)
      : settings{RegionalSettings::ForLocale(locale)}, doc(persistence::ReadFormFile(kIntake)) {
    doc.locale = FromUtf8(std::string(locale));
    std::replace(doc.locale.begin(), doc.locale.end(), u'_', u'-');
    hosted = persistence::BuildForm(doc, platform);
    std::vector<recordform::RecordField> fields;
    for (persistence::PlacedControl& c : hosted->Controls()) {
      if (c.field != nullptr) fields.push_back({c.control->StoredName(), c.field.get()});
    }
    session = RecordSession::Open(where, *hosted->Record(), std::move(fields));
  }
  KivInput& Importe() { return *hosted->Find(u"txtImporte")->field; }
  void Type(TextView typed) {
    hosted->Form().ToolkitMovedFocus(*hosted->Find(u"txtImporte")->control);
    hosted->Form().Type(typed);
  }

  FixedLocaleProvider settings;
  FixedClock clock{oleaut::DateSerial(2026, 12, 22)};
  Platform platform{&settings, &clock};
  persistence::FormDocument doc;
  std::unique_ptr<persistence::PlacedForm> hosted;
  std::unique_ptr<RecordSession> session;
};

class TypedRealsTest : public testing::StoreTest {};

TEST_P(TypedRealsTest, TheDigitsTypedAreTheDigitsStoredAndShown) {
  const struct {
    const char* locale;
    const char16_t* typed;  // as the clerk's keys
    const char16_t* entry;  // what the field then holds
    const char* stored;     // the column's text, read with the client library
    const char16_t* shown;  // the record shown again
  } cases[] = {
      {"es_ES", u"12,50", u"12,50", "12.50", u"12,50"},  // the trailing zero is a digit typed
      {"es_ES", u"0,10", u"0,10", "0.10", u"0,10"},
      {"es_ES", u"-3,0", u"-3,0", "-3.0", u"-3,0"},
      {"es_ES", u"125", u"125", "125", u"125"},  // no fraction typed: none added
      {"es_ES", u"0,5", u"0,5", "0.5", u"0,5"},
      {"es_ES", u"007,25", u"007,25", "7.25", u"7,25"},  // leading zeros are no digits of the number
      {"es_ES", u"9876543,10", u"9876543,10", "9876543.10", u"9876543,10"},  // the field's MaxLength, 10
      {"en_US", u"12.50", u"12.50", "12.50", u"12.50"},
      {"en_US", u"12,50", u"12.50", "12.50", u"12.50"},  // "," typed is the locale's separator
      {"en_US", u"-3.0", u"-3.0", "-3.0", u"-3.0"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " \"" + ToUtf8(c.typed) + "\"");
    Intake form(c.locale, place_->Where());
    form.Importe().PutMinNum(Variant(u"-1000"));  // the intake's amounts start at 0: a refund here
    form.Type(c.typed);
    ASSERT_EQ(form.Importe().GetText(), c.entry);
    const RecordOutcome r = form.session->Submit();
    ASSERT_EQ(r.kind, RecordOutcome::Stored) << ToUtf8(r.message);
    ++n;
    EXPECT_EQ(place_->Query("SELECT importe FROM admision WHERE record_key = " + std::to_string(r.key)), c.stored);
    ASSERT_EQ(form.session->Move(RecordMove::Last).kind, RecordOutcome::Shown);
    EXPECT_EQ(form.Importe().GetText(), c.shown);
    EXPECT_FALSE(form.session->HasUnsavedEntry()) << "the record shown is the record stored";
    // Submitted again unchanged, it keeps its digits.
    ASSERT_EQ(form.session->Submit().kind, RecordOutcome::Updated);
    EXPECT_EQ(place_->Query("SELECT importe FROM admision WHERE record_key = " + std::to_string(r.key)), c.stored);
  }
  EXPECT_EQ(store_->Count("admision"), n);
}

// A record stored without the zeros typed (as by a program that stores the
// field's Double) reads and shows as it is stored, the same number.
TEST_P(TypedRealsTest, ARecordStoredWithoutTrailingZerosShowsAsStored) {
  Intake form("es_ES", place_->Where());
  store_->Insert("admision", {{"importe", Variant::Double(12.5)}});
  store_->Insert("admision", {{"importe", Variant(u"12.50")}});
  ASSERT_EQ(form.session->Move(RecordMove::First).kind, RecordOutcome::Shown);
  EXPECT_EQ(form.Importe().GetText(), u"12,5");
  ASSERT_EQ(form.session->Move(RecordMove::Next).kind, RecordOutcome::Shown);
  EXPECT_EQ(form.Importe().GetText(), u"12,50");
  // Both the same number to a reader of doubles.
  const std::vector<Record> all = store_->FetchAll("admision", Reals::AsDouble);
  ASSERT_EQ(all.size(), 2u);
  for (const Record& record : all) {
    for (const Value& v : record.values) {
      if (v.column == "importe") {
        EXPECT_EQ(v.value, Variant::Double(12.5));
      }
    }
  }
}

KIV_INSTANTIATE_FOR_STORES(TypedRealsTest);

}  // namespace
}  // namespace kiv::records
