// What a save writes of a field's entry: with records the form file keeps
// the entry it held (the clerk's typing, a record shown, a selection never
// reach it), every setting is saved as the field gives it; without records
// the field's entry is saved as before.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <kivinput/headless/FormStorage.h>
#include <kivinput/persistence/StoredProperties.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/recordform/FormFileEntry.h>
#include <kivinput/recordform/RecordSession.h>
#include "recordform/HostedIntake.h"

namespace kiv {
namespace {

using persistence::ControlRecord;
using recordform::FormFileEntry;
using recordform::RecordMove;
using recordform::RecordOutcome;

// A field's bag as "Name=value" lines, in the bag's order.
std::string Bag(const ControlRecord& r) {
  std::string out;
  for (const auto& [name, value] : r.properties.Entries()) {
    out += ToUtf8(name) + "=";
    if (value.type() == VarType::String) {
      out += "'" + ToUtf8(value.AsString()) + "'";
    } else {
      out += (value.type() == VarType::Integer ? "Integer " : "Long ") +
             std::to_string(value.type() == VarType::Integer ? value.AsInteger() : value.AsLong());
    }
    out += "\n";
  }
  return out;
}

// A record whose bag holds `values` ("Text" and "Mask" as strings, the rest
// as Longs, "MaxLength" an Integer as the field writes it), in the writing order.
ControlRecord Field(const std::map<std::string, std::string>& values) {
  ControlRecord r;
  r.className = Text(persistence::kKivInputClass);
  r.name = u"txtCampo";
  for (const persistence::StoredProperty& p : persistence::StoredProperties()) {
    const auto it = values.find(ToUtf8(p.name));
    if (it == values.end()) continue;
    if (p.defaultValue.type() == VarType::String) {
      r.properties.Set(p.name, Variant::String(FromUtf8(it->second)));
    } else if (p.name == u"MaxLength") {
      r.properties.Set(p.name, Variant::Integer(static_cast<std::int16_t>(std::stoi(it->second))));
    } else {
      r.properties.Set(p.name, Variant::Long(std::stoi(it->second)));
    }
  }
  return r;
}

TEST(FormFileEntryTest, WithRecordsTheEntryIsTheFilesAndEverySettingTheFields) {
  using V = std::map<std::string, std::string>;
  const struct {
    const char* what;
    V file;      // the field's bag as the form file held it
    V captured;  // as the field writes it at the save
    V kept;      // what the save writes while records are kept
  } cases[] = {
      {"a typed date over the file's empty mask", {{"Text", "__/__/____"}}, {{"Text", "12/03/1985"}},
       {{"Text", "__/__/____"}}},
      {"a typed name where the file held none (the default, left out)", {}, {{"Text", "GARCÍA"}}, {}},
      {"a cleared entry where the file held a default text", {{"Text", "Madrid"}}, {}, {{"Text", "Madrid"}}},
      {"the clerk's selection: its text and where it stands",
       {{"SelLength", "0"}, {"SelStart", "0"}},
       {{"SelLength", "3"}, {"SelStart", "2"}, {"SelText", "RÍA"}, {"Text", "MARÍA"}},
       {{"SelLength", "0"}, {"SelStart", "0"}}},
      {"a setting changed from the property sheet, with a typed entry",
       {{"MaxLength", "40"}, {"Mask", ""}, {"Text", "__:__"}},
       {{"MaxLength", "20"}, {"Mask", "##:##"}, {"Text", "09:30"}},
       {{"MaxLength", "20"}, {"Mask", "##:##"}, {"Text", "__:__"}}},
      {"a setting the file held and the field no longer writes (back at its default)",
       {{"MaxLength", "40"}, {"Text", "A"}}, {{"Text", "B"}}, {{"Text", "A"}}},
  };
  for (const auto& c : cases) {
    const FormFileEntry entry(Field(c.file));
    ControlRecord withRecords = Field(c.captured);
    entry.Keep(withRecords, true);
    EXPECT_EQ(Bag(withRecords), Bag(Field(c.kept))) << c.what;
    // Without records the save writes what the field gave, whatever the file held.
    ControlRecord withoutRecords = Field(c.captured);
    entry.Keep(withoutRecords, false);
    EXPECT_EQ(Bag(withoutRecords), Bag(Field(c.captured))) << c.what;
  }
}

TEST(FormFileEntryTest, AFieldTheFileDidNotHoldSavesTheEntryOfANewField) {
  ControlRecord captured = Field({{"MaxLength", "12"}, {"SelStart", "4"}, {"Text", "LUIS"}});
  FormFileEntry().Keep(captured, true);
  EXPECT_EQ(Bag(captured), Bag(Field({{"MaxLength", "12"}})));
}

TEST(FormFileEntryTest, TheEntryIsItsFourNamesExactly) {
  const struct {
    const char16_t* name;
    bool entry;
  } cases[] = {{u"Text", true},       {u"SelText", true},   {u"SelStart", true}, {u"SelLength", true},
               {u"text", false},  // the control writes its names in one spelling
               {u"Mask", false},      {u"MaxLength", false}, {u"Texts", false}};
  for (const auto& c : cases) EXPECT_EQ(FormFileEntry::IsEntry(c.name), c.entry) << ToUtf8(c.name);
}

// The intake form hosted headless over a real SQLite file, saved as the
// runners save: each field's settings from the field, its entry kept.
class FormFileEntrySaveTest : public testing_recordform::HostedIntake {
 protected:
  FormFileEntrySaveTest() {
    for (const ControlRecord& r : doc_.controls) {
      if (r.IsKivInput()) entries_.emplace(r.name, FormFileEntry(r));
    }
  }

  KivInput& FieldOf(TextView name) { return *hosted_->Find(name)->field; }
  // The form file a save writes now.
  std::string Saved(bool recordsKept) {
    persistence::FormDocument doc = persistence::CaptureForm(*hosted_);
    for (ControlRecord& r : doc.controls) {
      if (r.IsKivInput()) entries_.at(r.name).Keep(r, recordsKept);
    }
    return persistence::WriteFormDocument(doc, "admision.json");
  }
  std::string Written(const persistence::FormDocument& doc) { return persistence::WriteFormDocument(doc, "admision.json"); }
  // The stored text a saved file gives the field `name`, or nullopt when it holds none.
  static std::optional<std::string> TextIn(const std::string& file, TextView name) {
    for (const ControlRecord& r : persistence::ReadFormDocument(file, "saved").controls) {
      if (r.name != name) continue;
      if (const Variant* v = r.properties.Find(u"Text")) return ToUtf8(v->AsString());
      return std::nullopt;
    }
    ADD_FAILURE() << "no control " << ToUtf8(name);
    return std::nullopt;
  }

  std::map<Text, FormFileEntry> entries_;
};

// Whatever the fields show while records are kept, a save writes the file
// as it was read, byte for byte.
TEST_F(FormFileEntrySaveTest, AHalfTypedPatientOrABrowsedRecordNeverReachesTheFormFile) {
  OpenSession();
  const std::string asRead = Written(doc_);
  Enter(u"txtNombre", u"maría garcía");
  Enter(u"txtNacimiento", u"12031985");
  Enter(u"txtVisita", u"15122026");
  Enter(u"txtImporte", u"125,50");
  ASSERT_EQ(FieldOf(u"txtNombre").GetText(), u"MARÍA GARCÍA");
  EXPECT_EQ(Saved(true), asRead) << "a half-typed patient";
  Enter(u"txtLlegada", u"0930");
  Enter(u"txtVisitas", u"2");
  ASSERT_EQ(session_->Submit().kind, RecordOutcome::Stored);
  Enter(u"txtNombre", u"luis");  // the next patient, half typed
  EXPECT_EQ(Saved(true), asRead) << "after a submit, the next entry begun";
  // The half-typed one dropped when the move asks.
  ASSERT_EQ(session_->Move(RecordMove::First, [](const Text&) { return true; }).kind, RecordOutcome::Shown);
  ASSERT_EQ(FieldOf(u"txtNombre").GetText(), u"MARÍA GARCÍA");
  // The field with the focus selects what it shows: that text is the clerk's too.
  FieldOf(u"txtNombre").Box().PutSelStart(0);
  FieldOf(u"txtNombre").Box().PutSelLength(5);
  EXPECT_EQ(Saved(true), asRead) << "a stored record browsed, part of it selected";
  EXPECT_EQ(Saved(true).find("GARC"), std::string::npos);

  // The same fields saved while no records are kept: the entry shown is the
  // file's, as it always was for such a form.
  const std::string without = Saved(false);
  EXPECT_EQ(TextIn(without, u"txtNombre"), "MARÍA GARCÍA");
  EXPECT_EQ(TextIn(without, u"txtNacimiento"), "12/03/1985");
}

TEST_F(FormFileEntrySaveTest, ASettingChangedWhileRecordsAreKeptIsSavedWithTheFilesEntry) {
  OpenSession();
  Enter(u"txtNombre", u"maría garcía");
  Enter(u"txtNacimiento", u"12031985");
  FieldOf(u"txtNombre").PutMaxLength(20);
  // The file as read with that one setting changed, and nothing else.
  persistence::FormDocument expected = doc_;
  for (ControlRecord& r : expected.controls) {
    if (r.name == u"txtNombre") r.properties.Set(u"MaxLength", Variant::Integer(20));
  }
  const std::string saved = Saved(true);
  EXPECT_EQ(saved, Written(expected));
  EXPECT_EQ(TextIn(saved, u"txtNacimiento"), "__/__/____");
  // The saved file opens as a form again, its fields as the designer left them.
  const auto again = persistence::BuildForm(persistence::ReadFormDocument(saved, "saved"), platform_);
  EXPECT_EQ(again->Find(u"txtNombre")->field->GetText(), u"");
  EXPECT_EQ(again->Find(u"txtNombre")->field->GetMaxLength(), 20);
}

}  // namespace
}  // namespace kiv
