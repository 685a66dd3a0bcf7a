// Records for a spreadsheet: CSV fields, whole exports and the program that
// writes them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/records/CsvExport.h>
#include "StoreFixture.h"

namespace kiv::records {
namespace {

using testing::RunProgram;
using testing::StoreTest;
using testing::kIntake;

TEST(CsvTest, FieldsAreQuotedOnlyWhereTheyMustBe) {
  const std::pair<const char*, const char*> cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"lf\nonly", "\"lf\nonly\""},
      {"cr\ronly", "\"cr\ronly\""},
      {"semi;colon 'single'", "semi;colon 'single'"},
      {"ñandú €", "ñandú €"},
  };
  for (const auto& [text, field] : cases) EXPECT_EQ(CsvField(text), field) << text;
}

TEST(CsvTest, CellsAreIsoDatesAndTimesAndExactDecimals) {
  EXPECT_EQ(CellText(Variant::Date(oleaut::DateSerial(1998, 2, 20)), ColumnType::Date), "1998-02-20");
  EXPECT_EQ(CellText(Variant::Date((9 * 3600 + 5 * 60 + 7) / 86400.0), ColumnType::Time), "09:05:07");
  EXPECT_EQ(CellText(Variant(u"12345678901234.5678"), ColumnType::Real), "12345678901234.5678");
  EXPECT_EQ(CellText(Variant::Long(-2147483647 - 1), ColumnType::Integer), "-2147483648");
  EXPECT_EQ(CellText(Variant(), ColumnType::Date), "");
}

TEST(CsvTest, AnExportHasAHeaderAndOneCrLfLinePerRecord) {
  const TableSchema schema{"t", {{"nombre", ColumnType::Text}, {"importe", ColumnType::Real}}};
  const std::vector<Record> records{
      {7, "", "2026-01-02T03:04:05.678Z", {{"nombre", Variant(u"Pérez, \"Ana\"")}, {"importe", Variant(u"0.1")}}},
      {9, "", "2026-01-02T03:04:06.000Z", {{"nombre", Variant()}, {"importe", Variant()}}},
  };
  std::ostringstream out;
  WriteCsv(out, schema, records);
  EXPECT_EQ(out.str(),
            "record_key,entered_at,nombre,importe\r\n"
            "7,2026-01-02T03:04:05.678Z,\"Pérez, \"\"Ana\"\"\",0.1\r\n"
            "9,2026-01-02T03:04:06.000Z,,\r\n");
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

TEST_P(StoreTest, TheProgramExportsATableAsCsvAndListsIt) {
  if (std::string(KIVINPUT_RECORDS_PROGRAM).empty()) GTEST_SKIP() << "kivinput-records is not built";
  store_->EnsureTable(kIntake);
  store_->Insert("pacientes", {{"txtNombre", Variant(u"Ana \"la\" Pérez, hija")},
                               {"txtEdad", Variant::Integer(41)},
                               {"txtPeso", Variant(u"12345678901234.5678")},
                               {"txtFecha", Variant::Date(oleaut::DateSerial(1998, 2, 20))},
                               {"txtHora", Variant::Date((14 * 3600 + 30 * 60) / 86400.0)}});
  store_->Insert("pacientes", {{"txtNombre", Variant(u"dos\nlíneas")}, {"txtPeso", Variant::Double(0.1)}});
  const std::vector<Record> records = store_->FetchAll("pacientes");
  ASSERT_EQ(records.size(), 2u);
  const std::string expected = "record_key,entered_at,txtNombre,txtEdad,txtPeso,txtFecha,txtHora\r\n" +
                               std::to_string(records[0].key) + "," + records[0].entered +
                               ",\"Ana \"\"la\"\" Pérez, hija\",41,12345678901234.5678,1998-02-20,14:30:00\r\n" +
                               std::to_string(records[1].key) + "," + records[1].entered +
                               ",\"dos\nlíneas\",,0.1,,\r\n";
  const std::string db = "--db " + Quoted(place_->Where());
  std::string out;
  EXPECT_EQ(RunProgram(db + " export pacientes", out), 0) << out;
  EXPECT_EQ(out, expected);

  const std::string folder = testing::MakeTempFolder();
  const std::string file = folder + "/pacientes.csv";
  EXPECT_EQ(RunProgram(db + " export pacientes --bom --output " + Quoted(file), out), 0) << out;
  EXPECT_EQ(out, "2 records of table \"pacientes\" written to \"" + file + "\"\n");
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\xEF\xBB\xBF" + expected);
  testing::RemoveFolder(folder);

  EXPECT_EQ(RunProgram(db + " list pacientes", out), 0) << out;
  EXPECT_NE(out.find("dos\\nlíneas"), std::string::npos) << out;  // one line per record
  EXPECT_NE(out.find("2 records in table \"pacientes\""), std::string::npos) << out;
  EXPECT_EQ(RunProgram(db + " tables", out), 0);
  EXPECT_EQ(out, "pacientes\n");
}

TEST_P(StoreTest, TheProgramSaysWhatIsWrong) {
  if (std::string(KIVINPUT_RECORDS_PROGRAM).empty()) GTEST_SKIP() << "kivinput-records is not built";
  const std::string db = "--db " + Quoted(place_->Where());
  const struct {
    std::string arguments;
    int status;
    const char* says;
  } cases[] = {
      {db + " export nada", 1, "no table \"nada\""},
      {db + " list", 2, "list takes one table"},
      {db + " dump t", 2, "unknown command dump"},
      {db + " tables --output x.csv", 2, "--output and --bom are for export"},
      {"export t", 2, "--db names no store"},
      {db + " export t --sep ';'", 2, "unknown option --sep"},
      {"--db /nonexistent/records.db tables", 1, "there is no records file \"/nonexistent/records.db\""},
      // A name holding a terminal's control sequence is quoted escaped, never raw.
      {"--db '/nonexistent/re\x1b[2Jcords.db' tables", 1,
       "there is no records file \"/nonexistent/re{U+001B}[2Jcords.db\""},
      {db + " export 'bad name'", 1, "the table name is refused"},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(RunProgram(c.arguments, out), c.status) << c.arguments;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.arguments << "\n" << out;
  }
  std::string out;
  EXPECT_EQ(RunProgram("--help", out), 0);
  EXPECT_NE(out.find("kivinput-records --db WHERE export TABLE [--output FILE]"), std::string::npos);
  EXPECT_EQ(RunProgram("--version", out), 0);
  EXPECT_EQ(out.rfind("kivinput-records ", 0), 0u) << out;
}

}  // namespace
}  // namespace kiv::records
