// A form file's locale and record: what the reader takes, what it refuses
// with the file and the key named, and what the writer writes back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <kivinput/persistence/FormFile.h>
#include <kivinput/persistence/FormFileError.h>

namespace kiv {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using persistence::ControlRecord;
using persistence::FormDocument;
using persistence::FormFileError;
using persistence::FormRecordSpec;
using persistence::ReadFormDocument;
using persistence::RecordColumn;
using persistence::WriteFormDocument;

const std::string kFile = "admision.json";

std::string Control(const char* className, const char* name) {
  std::string j = std::string(R"({"class":")") + className + R"(","name":")" + name +
                  R"(","tag":"","left":120,"top":120,"width":1290,"height":300)";
  if (std::string(className) == "KivInput") j += R"(,"properties":[])";
  return j + "}";
}

// Two fields and a button, as most rows need them.
const std::string kControls = Control("KivInput", "txtNombre") + "," + Control("KivInput", "txtEdad") + "," +
                              Control("CommandButton", "cmdAceptar");

// A form of that version with `extra` among its top-level fields.
std::string Form(int version, const std::string& extra, const std::string& controls = kControls) {
  return R"({"format":"kivinput-form","version":)" + std::to_string(version) + R"(,"caption":"Admisión")" + extra +
         R"(,"controls":[)" + controls + "]}";
}

struct Refused {
  const char* why;
  std::string text;
  std::vector<std::string> mentions;  // what the message must name
};
void PrintTo(const Refused& row, std::ostream* os) { *os << row.why; }

class RefusedFormTest : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedFormTest, NamesTheFileAndTheKey) {
  const Refused& r = GetParam();
  try {
    ReadFormDocument(r.text, kFile);
    FAIL() << "the form was read";
  } catch (const FormFileError& e) {
    EXPECT_EQ(e.code(), ErrorCode::InvalidFileFormat);
    EXPECT_THAT(e.what(), HasSubstr("form file \"" + kFile + "\""));
    for (const std::string& m : r.mentions) EXPECT_THAT(e.what(), HasSubstr(m));
  }
}

const std::string kSixtyFour(64, 'a');

INSTANTIATE_TEST_SUITE_P(
    Keys, RefusedFormTest,
    ::testing::Values(
        // The keys belong to version 3: an older file keeps its old meaning.
        Refused{"a locale in version 2", Form(2, R"(,"locale":"es-ES")"),
                {"field \"locale\"", "needs version 3", "this file is version 2"}},
        Refused{"a record in version 1", Form(1, R"(,"record":{"table":"admision"})"),
                {"field \"record\"", "needs version 3", "this file is version 1"}},
        // The locale is asked of ICU.
        Refused{"a language ICU has no data for", Form(3, R"(,"locale":"xx-YY")"),
                {"field \"locale\"", "ICU knows no locale \"xx-YY\""}},
        Refused{"a region that does not exist", Form(3, R"(,"locale":"es-QQ")"),
                {"field \"locale\"", "\"es-QQ\""}},
        Refused{"a tag that is not well formed", Form(3, R"(,"locale":"es ES")"),
                {"field \"locale\"", "\"es ES\""}},
        Refused{"the root locale", Form(3, R"(,"locale":"root")"), {"field \"locale\"", "\"root\""}},
        Refused{"an empty locale", Form(3, R"(,"locale":"")"), {"field \"locale\"", "empty"}},
        Refused{"a locale that is no text", Form(3, R"(,"locale":34)"),
                {"field \"locale\"", "expected a text, found a number"}},
        // Table and columns are identifiers.
        Refused{"a table without a name", Form(3, R"(,"record":{"submit":"cmdAceptar"})"),
                {"field \"record.table\"", "missing"}},
        Refused{"a table that starts with a digit", Form(3, R"(,"record":{"table":"1admision"})"),
                {"field \"record.table\"", "does not start with a letter"}},
        Refused{"a table with a hyphen", Form(3, R"(,"record":{"table":"admi-sion"})"),
                {"field \"record.table\"", "another character at position 5"}},
        Refused{"a table one longer than 63", Form(3, R"(,"record":{"table":")" + kSixtyFour + R"("})"),
                {"field \"record.table\"", "has 64 code units"}},
        Refused{"a column with a blank",
                Form(3, R"(,"record":{"table":"t","columns":[{"control":"txtNombre","column":"mi nombre"}]})"),
                {"field \"record.columns\"", "entry 1", "\"mi nombre\"", "another character at position 3"}},
        Refused{"a key the record does not know", Form(3, R"(,"record":{"table":"t","tabla":"x"})"),
                {"field \"record.tabla\"", "not part of the format"}},
        Refused{"a record that is a text", Form(3, R"(,"record":"admision")"),
                {"field \"record\"", "expected an object, found a text"}},
        Refused{"columns that are no list", Form(3, R"(,"record":{"table":"t","columns":{}})"),
                {"field \"record.columns\"", "expected an array, found an object"}},
        Refused{"a column entry without its column",
                Form(3, R"(,"record":{"table":"t","columns":[{"control":"txtNombre"}]})"),
                {"field \"record.columns.column\"", "entry 1", "missing"}},
        // Names must find their controls.
        Refused{"a submit that names a field", Form(3, R"(,"record":{"table":"t","submit":"txtNombre"})"),
                {"field \"record.submit\"", "\"txtNombre\" is no CommandButton"}},
        Refused{"a submit that names nothing", Form(3, R"(,"record":{"table":"t","submit":"cmdGuardar"})"),
                {"field \"record.submit\"", "\"cmdGuardar\" is no CommandButton"}},
        Refused{"a column entry for a button",
                Form(3, R"(,"record":{"table":"t","columns":[{"control":"cmdAceptar","column":"x"}]})"),
                {"field \"record.columns\"", "entry 1", "\"cmdAceptar\" is no KivInput"}},
        Refused{"a column entry for a field given twice",
                Form(3, R"(,"record":{"table":"t","columns":[{"control":"txtEdad","column":"a"},)"
                        R"({"control":"txtEdad","column":"b"}]})"),
                {"field \"record.columns\"", "entry 2", "given twice"}},
        // One column for each field.
        Refused{"a field given another's column",
                Form(3, R"(,"record":{"table":"t","columns":[{"control":"txtNombre","column":"txtEdad"}]})"),
                {"field \"record.columns\"", "\"txtNombre\" and \"txtEdad\" both end in the column \"txtEdad\""}},
        Refused{"two columns that differ in letter case only",
                Form(3, R"(,"record":{"table":"t","columns":[{"control":"txtNombre","column":"dato"},)"
                        R"({"control":"txtEdad","column":"DATO"}]})"),
                {"field \"record.columns\"", "both end in the column"}},
        Refused{"a control array of fields",
                Form(3, R"(,"record":{"table":"t"})", kControls + "," + Control("KivInput", "txtEdad")),
                {"field \"record\"", "\"txtEdad\" are a control array"}},
        Refused{"a submit that names a control array of buttons",
                Form(3, R"(,"record":{"table":"t","submit":"cmdAceptar"})",
                     kControls + "," + Control("CommandButton", "cmdAceptar")),
                {"field \"record.submit\"", "2 CommandButtons"}}));

// What the reader takes, and the document it gives.
struct Accepted {
  const char* why;
  std::string text;
  Text locale;
  std::optional<FormRecordSpec> record;
};
void PrintTo(const Accepted& row, std::ostream* os) { *os << row.why; }

bool SameRecord(const std::optional<FormRecordSpec>& a, const std::optional<FormRecordSpec>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  if (a->table != b->table || a->submitButton != b->submitButton || a->columns.size() != b->columns.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a->columns.size(); ++i) {
    if (a->columns[i].control != b->columns[i].control || a->columns[i].column != b->columns[i].column) return false;
  }
  return true;
}

class AcceptedFormTest : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedFormTest, ReadsWritesAndReadsBackTheSame) {
  const Accepted& a = GetParam();
  const FormDocument doc = ReadFormDocument(a.text, kFile);
  EXPECT_EQ(doc.locale, a.locale);
  EXPECT_TRUE(SameRecord(doc.record, a.record));
  const std::string written = WriteFormDocument(doc, kFile);
  EXPECT_THAT(written, HasSubstr(doc.locale.empty() && !doc.record ? "\"version\": 2," : "\"version\": 3,"));
  const FormDocument again = ReadFormDocument(written, kFile);
  EXPECT_EQ(again.locale, a.locale);
  EXPECT_TRUE(SameRecord(again.record, a.record));
  EXPECT_EQ(again.controls.size(), doc.controls.size());
  EXPECT_EQ(WriteFormDocument(again, kFile), written) << "a written form writes differently";
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AcceptedFormTest,
    ::testing::Values(
        Accepted{"neither key, in version 3", Form(3, ""), u"", std::nullopt},
        Accepted{"a BCP 47 tag", Form(3, R"(,"locale":"es-ES")"), u"es-ES", std::nullopt},
        Accepted{"an ICU id, kept as written", Form(3, R"(,"locale":"es_ES")"), u"es_ES", std::nullopt},
        Accepted{"a language alone", Form(3, R"(,"locale":"de")"), u"de", std::nullopt},
        Accepted{"a region by number", Form(3, R"(,"locale":"es-419")"), u"es-419", std::nullopt},
        Accepted{"a table alone", Form(3, R"(,"record":{"table":"admision"})"), u"",
                 FormRecordSpec{u"admision", {}, u""}},
        Accepted{"a table of 63 characters, the longest",
                 Form(3, R"(,"record":{"table":")" + std::string(63, 't') + R"("})"), u"",
                 FormRecordSpec{Text(63, u't'), {}, u""}},
        Accepted{"everything",
                 Form(3, R"(,"locale":"es-ES","record":{"table":"admision","submit":"cmdAceptar",)"
                         R"("columns":[{"control":"txtNombre","column":"nombre"},{"control":"txtEdad","column":"edad"}]})"),
                 u"es-ES", FormRecordSpec{u"admision", {{u"txtNombre", u"nombre"}, {u"txtEdad", u"edad"}}, u"cmdAceptar"}},
        Accepted{"two fields that swap their names as columns",
                 Form(3, R"(,"record":{"table":"t","columns":[{"control":"txtNombre","column":"txtEdad"},)"
                         R"({"control":"txtEdad","column":"txtNombre"}]})"),
                 u"", FormRecordSpec{u"t", {{u"txtNombre", u"txtEdad"}, {u"txtEdad", u"txtNombre"}}, u""}},
        Accepted{"an entry that gives a field its own name is left out",
                 Form(3, R"(,"record":{"table":"t","columns":[{"control":"txtNombre","column":"txtNombre"},)"
                         R"({"control":"txtEdad","column":"edad"}]})"),
                 u"", FormRecordSpec{u"t", {{u"txtEdad", u"edad"}}, u""}},
        Accepted{"a control array without a record", Form(3, "", kControls + "," + Control("KivInput", "txtEdad")),
                 u"", std::nullopt}));

TEST(FormRecordColumns, AFieldsColumnIsItsEntryOrItsOwnName) {
  const FormRecordSpec record{u"admision", {{u"txtNombre", u"nombre"}}, u""};
  EXPECT_EQ(persistence::RecordColumnOf(record, u"txtNombre"), u"nombre");
  EXPECT_EQ(persistence::RecordColumnOf(record, u"txtEdad"), u"txtEdad");
  EXPECT_EQ(persistence::RecordColumnOf(record, u"TXTNOMBRE"), u"TXTNOMBRE") << "control names are matched exactly";
}

TEST(FormRecordWriter, WritesTheKeysAfterTheCaptionAndVersion2WithoutThem) {
  FormDocument doc = ReadFormDocument(Form(3, ""), kFile);
  const std::string plain = WriteFormDocument(doc, kFile);
  EXPECT_THAT(plain, HasSubstr("\"version\": 2,"));
  EXPECT_THAT(plain, Not(HasSubstr("locale")));
  EXPECT_THAT(plain, Not(HasSubstr("record")));

  doc.locale = u"es-ES";
  doc.record = FormRecordSpec{u"admision", {{u"txtNombre", u"nombre"}}, u"cmdAceptar"};
  EXPECT_THAT(WriteFormDocument(doc, kFile),
              HasSubstr("  \"version\": 3,\n  \"caption\": \"Admisión\",\n  \"locale\": \"es-ES\",\n"
                        "  \"record\": {\"table\":\"admision\",\"submit\":\"cmdAceptar\","
                        "\"columns\":[{\"control\":\"txtNombre\",\"column\":\"nombre\"}]},\n  \"controls\": ["));
}

// The writer refuses what the reader would refuse, naming the key.
TEST(FormRecordWriter, RefusesWhatTheReaderRefuses) {
  struct Row {
    const char* why;
    Text locale;
    std::optional<FormRecordSpec> record;
    const char* mentions;
  };
  const std::vector<Row> rows = {
      {"an unknown locale", u"xx-YY", std::nullopt, "field \"locale\": ICU knows no locale \"xx-YY\""},
      {"a table that is no identifier", u"", FormRecordSpec{u"mi tabla", {}, u""}, "field \"record.table\""},
      {"an empty table", u"", FormRecordSpec{u"", {}, u""}, "field \"record.table\": the name is empty"},
      {"a submit that names nothing", u"", FormRecordSpec{u"t", {}, u"cmdGuardar"}, "field \"record.submit\""},
      {"a column for no field", u"", FormRecordSpec{u"t", {{u"txtApellido", u"apellido"}}, u""},
       "\"txtApellido\" is no KivInput"},
      {"two fields in one column", u"", FormRecordSpec{u"t", {{u"txtEdad", u"txtNombre"}}, u""},
       "both end in the column \"txtNombre\""},
  };
  const FormDocument base = ReadFormDocument(Form(3, ""), kFile);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    FormDocument doc = base;
    doc.locale = r.locale;
    doc.record = r.record;
    try {
      WriteFormDocument(doc, kFile);
      ADD_FAILURE() << "written";
    } catch (const FormFileError& e) {
      EXPECT_THAT(e.what(), HasSubstr("form file \"" + kFile + "\""));
      EXPECT_THAT(e.what(), HasSubstr(r.mentions));
    }
  }
}

}  // namespace
}  // namespace kiv
