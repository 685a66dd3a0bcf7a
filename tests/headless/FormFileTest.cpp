// Form files: the golden files, and one clear error for each kind of bad file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <kivinput/headless/FormStorage.h>
#include <kivinput/persistence/FileAccess.h>
#include <kivinput/persistence/FormFileError.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include "persistence/FieldFixture.h"

namespace kiv {
namespace {

using ::testing::HasSubstr;
using persistence::FormFileError;
using persistence::PlacedControl;
using persistence::PlacedForm;
using persistence::LoadForm;
using testing::PinnedPlatform;

const std::filesystem::path kGolden = std::filesystem::path(KIVINPUT_EXAMPLES_DIR) / "forms" / "pedido-v1.json";
const std::filesystem::path kLabelled = std::filesystem::path(KIVINPUT_EXAMPLES_DIR) / "forms" / "admision-v2.json";
const std::filesystem::path kBad = std::filesystem::path(KIVINPUT_TEST_DATA_DIR) / "forms";

std::string Contents(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file of version 1 as this build writes it again: the same, in version 2.
std::string AsVersion2(std::string text) {
  const std::string v1 = "\"version\": 1,";
  const auto at = text.find(v1);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) text.replace(at, v1.size(), "\"version\": 2,");
  return text;
}

class FormFileTest : public ::testing::Test {
 protected:
  FormFileTest() { pinned.locale.Set(RegionalSettings::ForLocale("es_ES")); }
  ~FormFileTest() override { std::filesystem::remove_all(dir); }

  std::filesystem::path Temp(const char* name) {
    std::filesystem::create_directories(dir);
    return dir / name;
  }

  PinnedPlatform pinned;
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("kivinput-formfile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(FormFileTest, TheGoldenFileOfVersion1LoadsEveryControlInTabOrder) {
  const auto form = LoadForm(kGolden, pinned.platform);
  EXPECT_EQ(form->Caption(), u"Pedido de material");
  std::vector<std::tuple<Text, Text, Text, double, double>> controls;
  for (const PlacedControl& c : form->Controls()) {
    controls.emplace_back(c.className, c.control->StoredName(), c.control->StoredTag(), c.left, c.top);
  }
  using Row = std::tuple<Text, Text, Text, double, double>;
  EXPECT_THAT(controls, ::testing::ElementsAre(Row{u"KivInput", u"txtFecha", u"", 1200, 240},
                                               Row{u"KivInput", u"txtCantidad", u"", 1200, 660},
                                               Row{u"KivInput", u"txtPrecio", u"", 1200, 1080},
                                               Row{u"KivInput", u"txtHora", u"", 1200, 1500},
                                               Row{u"KivInput", u"txtNombre", u"obligatorio", 1200, 1920},
                                               Row{u"CommandButton", u"cmdAceptar", u"canfocus", 1200, 2400},
                                               Row{u"CommandButton", u"cmdCancelar", u"canfocus", 2520, 2400}));
  // The form container knows them by the same names, in the same order.
  ASSERT_EQ(form->Form().ControlCount(), 7U);
  EXPECT_EQ(form->Form().ControlAt(4).StoredName(), u"txtNombre");

  KivInput& fecha = *form->Controls()[0].field;
  EXPECT_EQ(fecha.GetTypeInput(), ccDate);
  EXPECT_EQ(fecha.GetMask(), u"##/##/####");
  EXPECT_EQ(fecha.GetText(), u"10/03/1998");
  EXPECT_EQ(fecha.GetMinDateVar(), vvBOM);
  EXPECT_EQ(fecha.GetMaxDate(), Variant::Date(oleaut::DateSerial(1999, 12, 31)));
  EXPECT_FALSE(fecha.GetAllowEmpty());

  KivInput& cantidad = *form->Controls()[1].field;
  EXPECT_EQ(cantidad.GetMinNum(), Variant::Integer(1));
  EXPECT_EQ(cantidad.GetMaxNum(), Variant::Integer(500));
  EXPECT_EQ(cantidad.GetMaxLength(), 4);

  KivInput& precio = *form->Controls()[2].field;
  EXPECT_EQ(precio.GetMinNum(), Variant::Double(0.01));
  EXPECT_EQ(precio.GetMaxNum(), Variant(u"")) << "no upper bound";
  EXPECT_EQ(precio.GetDec(), 3);
  EXPECT_FALSE(precio.GetAllowMsgBox());
  EXPECT_EQ(precio.GetText(), u"12,5");

  EXPECT_EQ(form->Controls()[3].field->GetMask(), u"##:##");
  EXPECT_FALSE(form->Controls()[3].field->GetSelectWhenFocus());

  const PlacedControl& nombre = form->Controls()[4];
  EXPECT_EQ(nombre.field->GetLUCase(), toUpperCase);
  EXPECT_EQ(nombre.field->GetText(), u"Señora Núñez");
  const Font& font = *nombre.field->GetFont();
  EXPECT_EQ(font.Name(), u"Arial");
  EXPECT_DOUBLE_EQ(font.Size(), 9.75);
  EXPECT_TRUE(font.Bold());
  EXPECT_TRUE(font.Underline());
  EXPECT_EQ(nombre.field->GetBackColor(), 0x00C0FFFF);
  EXPECT_EQ(static_cast<std::uint32_t>(nombre.field->GetForeColor()), 0x80000012u);
  // Sized as saved, and the box fills it.
  EXPECT_FLOAT_EQ(nombre.slot->Box().GetWidth(), 3000.0F);
  EXPECT_FLOAT_EQ(nombre.slot->Box().GetHeight(), 300.0F);
}

TEST_F(FormFileTest, AGoldenFileOfVersion1IsSavedAsVersion2WithNothingElseChanged) {
  const auto form = LoadForm(kGolden, pinned.platform);
  const auto out = Temp("again.json");
  persistence::SaveForm(*form, out);
  EXPECT_EQ(Contents(out), AsVersion2(Contents(kGolden)));
}

TEST_F(FormFileTest, LayoutPlaysNoPart) {
  // The same form, written with every value on lines of its own.
  const auto indented = std::filesystem::path(KIVINPUT_EXAMPLES_DIR) / "forms" / "pedido-v1-indented.json";
  const auto out = Temp("from-indented.json");
  persistence::SaveForm(*LoadForm(indented, pinned.platform), out);
  EXPECT_EQ(Contents(out), AsVersion2(Contents(kGolden)));
}

TEST_F(FormFileTest, TheLabelledFormLoadsItsLabelsBesideTheControls) {
  const auto form = LoadForm(kLabelled, pinned.platform);
  EXPECT_EQ(form->Caption(), u"Admisión de pacientes");
  // Labels are no controls of the form: the focus moves among the fields and
  // the button only.
  ASSERT_EQ(form->Form().ControlCount(), 7U);
  EXPECT_EQ(form->Form().ControlAt(0).StoredName(), u"txtNombre");
  using Row = std::tuple<Text, Text, std::size_t, double, double>;
  std::vector<Row> labels;
  for (const persistence::PlacedLabel& l : form->Labels()) labels.emplace_back(l.name, l.caption, l.before, l.left, l.top);
  EXPECT_THAT(labels, ::testing::ElementsAre(Row{u"lblNombre", u"Nombre", 0, 240, 240},
                                             Row{u"lblNacimiento", u"Fecha de nacimiento", 1, 240, 660},
                                             Row{u"lblVisita", u"Fecha de la visita", 2, 240, 1080},
                                             Row{u"lblImporte", u"Importe", 3, 240, 1500},
                                             Row{u"lblLlegada", u"Hora de llegada", 4, 240, 1920},
                                             Row{u"lblVisitas", u"Número de visitas", 5, 240, 2340}));
  const persistence::PlacedLabel& first = form->Labels().front();
  ASSERT_NE(first.font, nullptr);
  EXPECT_EQ(first.font->Name(), u"Tahoma");
  EXPECT_DOUBLE_EQ(first.font->Size(), 8.25);
  EXPECT_FLOAT_EQ(static_cast<float>(first.width), 1800.0F);
  // Each field as the form describes it.
  EXPECT_EQ(form->Controls()[0].field->GetLUCase(), toUpperCase);
  EXPECT_EQ(form->Controls()[3].field->GetDec(), 2);
  EXPECT_EQ(form->Controls()[4].field->GetMask(), u"##:##");
  EXPECT_EQ(form->Controls()[5].field->GetMaxNum(), Variant::Integer(999));
}

TEST_F(FormFileTest, ALabelledFormIsSavedByteForByte) {
  // Version 2 stays version 2; a form with its locale stays version 3.
  for (const char* name : {"admision-v2.json", "admision.json", "factura-v2.json", "factura.json"}) {
    SCOPED_TRACE(name);
    const auto file = std::filesystem::path(KIVINPUT_EXAMPLES_DIR) / "forms" / name;
    const auto out = Temp("again.json");
    persistence::SaveForm(*LoadForm(file, pinned.platform), out);
    EXPECT_EQ(Contents(out), Contents(file));
  }
}

TEST_F(FormFileTest, AHostedFormKeepsTheLocaleAndTheRecordItWasBuiltFrom) {
  persistence::FormDocument doc = persistence::ReadFormFile(std::filesystem::path(KIVINPUT_EXAMPLES_DIR) / "forms" /
                                                            "admision.json");
  doc.record = persistence::FormRecordSpec{u"admision", {{u"txtNombre", u"nombre"}}, u"cmdAceptar"};
  const auto form = persistence::BuildForm(doc, pinned.platform);
  EXPECT_EQ(form->Locale(), u"es-ES");
  ASSERT_TRUE(form->Record().has_value());
  EXPECT_EQ(persistence::WriteFormDocument(persistence::CaptureForm(*form), "x"),
            persistence::WriteFormDocument(doc, "x"));
}

TEST_F(FormFileTest, LabelsKeepTheirPlaceAtEitherEndAndBetweenControls) {
  persistence::PlacedForm form(pinned.platform, u"Orden");
  form.AddLabel(u"lblPrimero", u"Primero", nullptr, 0, 0, 600, 300);
  form.AddLabel(u"lblSegundo", u"", nullptr, 0, 300, 600, 300);  // two in a row, one without a caption
  form.AddKivInput(u"txtA");
  form.AddButton(u"cmdA");
  form.AddLabel(u"lblMedio", u"Medio", MakeDefaultFont(), 0, 600, 600, 300);
  form.AddKivInput(u"txtB");
  form.AddLabel(u"lblUltimo", u"Último", nullptr, 0, 900, 600, 300);
  // What a document holds of a label, and the order of all entries.
  using Row = std::tuple<Text, Text, Text, double>;
  auto entries = [](const persistence::FormDocument& doc) {
    std::vector<Row> rows;
    for (const auto& r : doc.controls) {
      rows.emplace_back(r.className, r.name, r.caption, r.top);
      if (r.IsLabel()) {
        EXPECT_NE(r.font, nullptr) << ToUtf8(r.name);
      }
    }
    return rows;
  };
  const persistence::FormDocument doc = persistence::CaptureForm(form);
  EXPECT_THAT(entries(doc), ::testing::ElementsAre(Row{u"Label", u"lblPrimero", u"Primero", 0},
                                                   Row{u"Label", u"lblSegundo", u"", 300},
                                                   Row{u"KivInput", u"txtA", u"", 0},
                                                   Row{u"CommandButton", u"cmdA", u"", 0},
                                                   Row{u"Label", u"lblMedio", u"Medio", 600},
                                                   Row{u"KivInput", u"txtB", u"", 0},
                                                   Row{u"Label", u"lblUltimo", u"Último", 900}));
  // Written, read and built again, the form gives the same entries.
  const std::string text = persistence::WriteFormDocument(doc, "orden.json");
  const auto rebuilt = persistence::BuildForm(persistence::ReadFormDocument(text, "orden.json"), pinned.platform);
  EXPECT_EQ(entries(persistence::CaptureForm(*rebuilt)), entries(doc));
  EXPECT_EQ(rebuilt->Form().ControlCount(), 3U);
  // Fonts are the form's own, not the document's.
  EXPECT_NE(rebuilt->Labels()[2].font, form.Labels()[2].font);
}

TEST_F(FormFileTest, TheWriterRefusesALabelTheReaderWouldRefuse) {
  struct Row {
    const char* why;
    Text tag;
    FontRef font;
    Text caption;
    std::string mentions;
  };
  const Row rows[] = {
      {"a tag, which a label has not", u"canfocus", MakeDefaultFont(), u"Nombre", "a Label has no tag"},
      {"no font", u"", nullptr, u"Nombre", "a Label without a font"},
      {"a caption with a lone surrogate half", u"", MakeDefaultFont(), Text(1, char16_t{0xD800}),
       "field \"caption\": the text holds a lone surrogate half"},
  };
  for (const Row& r : rows) {
    persistence::FormDocument doc;
    persistence::ControlRecord label{u"Label", u"lblA", r.tag, 0, 0, 600, 300, {}};
    label.caption = r.caption;
    label.font = r.font;
    doc.controls.push_back(std::move(label));
    try {
      persistence::WriteFormDocument(doc, "out.json");
      ADD_FAILURE() << r.why << ": written";
    } catch (const FormFileError& e) {
      EXPECT_EQ(e.code(), ErrorCode::InvalidFileFormat) << r.why;
      EXPECT_THAT(e.what(), HasSubstr("control \"lblA\"")) << r.why;
      EXPECT_THAT(e.what(), HasSubstr(r.mentions)) << r.why;
    }
  }
}

struct BadFile {
  const char* why;
  const char* file;
  ErrorCode code;
  std::vector<std::string> mentions;  // what the message must name
};
void PrintTo(const BadFile& row, std::ostream* os) { *os << row.why; }

class BadFileTest : public FormFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, GivesOneErrorThatSaysWhatAndWhere) {
  const BadFile& p = GetParam();
  const auto file = kBad / p.file;
  try {
    LoadForm(file, pinned.platform);
    FAIL() << "the file loaded";
  } catch (const FormFileError& e) {
    EXPECT_EQ(e.code(), p.code);
    EXPECT_THAT(e.what(), HasSubstr(file.string()));
    for (const std::string& m : p.mentions) EXPECT_THAT(e.what(), HasSubstr(m));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        BadFile{"not JSON", "not-json.json", ErrorCode::InvalidFileFormat, {"not valid JSON", "line 3"}},
        BadFile{"another format", "wrong-format.json", ErrorCode::InvalidFileFormat,
                {"field \"format\"", "\"spreadsheet\"", "kivinput-form"}},
        BadFile{"a newer version", "newer-version.json", ErrorCode::InvalidFileFormat,
                {"field \"version\"", "newer version (4)", "versions 1 to 3"}},
        BadFile{"a label in version 1", "label-in-version-1.json", ErrorCode::InvalidFileFormat,
                {"control \"lblA\", field \"class\"", "a Label needs version 2", "this file is version 1"}},
        BadFile{"a caption that is no text", "label-caption-not-text.json", ErrorCode::InvalidFileFormat,
                {"control \"lblA\", field \"caption\"", "expected a text, found a number"}},
        BadFile{"a label of negative height", "label-negative-height.json", ErrorCode::InvalidFileFormat,
                {"control \"lblA\", field \"height\"", "-1", "outside 0 to 1e9 twips"}},
        BadFile{"a label without its font", "label-without-font.json", ErrorCode::InvalidFileFormat,
                {"control \"lblA\", field \"font\"", "missing"}},
        BadFile{"a label font without a size", "label-font-without-size.json", ErrorCode::InvalidFileFormat,
                {"control \"lblA\", field \"font\"", "no \"size\""}},
        BadFile{"a label with a tag", "label-with-tag.json", ErrorCode::InvalidFileFormat,
                {"control \"lblA\", field \"tag\"", "not part of the format"}},
        BadFile{"a version before the first", "version-zero.json", ErrorCode::InvalidFileFormat,
                {"field \"version\"", "no version 0"}},
        BadFile{"a version that is a text", "version-as-text.json", ErrorCode::InvalidFileFormat,
                {"field \"version\"", "expected a whole number, found a text"}},
        BadFile{"a field the format does not know", "unknown-field.json", ErrorCode::InvalidFileFormat,
                {"field \"colour\"", "not part of the format"}},
        BadFile{"a list where the form should be", "not-an-object.json", ErrorCode::InvalidFileFormat,
                {"holds one JSON object, found an array"}},
        BadFile{"a negative size", "negative-size.json", ErrorCode::InvalidFileFormat,
                {"control \"txtA\", field \"width\"", "-10", "outside 0 to 1e9 twips"}},
        BadFile{"a missing field", "missing-caption.json", ErrorCode::InvalidFileFormat,
                {"field \"caption\"", "missing"}},
        BadFile{"an ill-typed field", "ill-typed-position.json", ErrorCode::InvalidFileFormat,
                {"control \"txtA\"", "field \"left\"", "expected a number"}},
        BadFile{"a kind the name cannot take", "kind-not-allowed.json", ErrorCode::InvalidFileFormat,
                {"control \"txtA\"", "property \"AllowEmpty\"", "kind String", "expected Boolean"}},
        BadFile{"a name the control does not store", "unknown-property.json", ErrorCode::InvalidFileFormat,
                {"control \"txtA\", property \"Colour\"", "stores no property of this name"}},
        BadFile{"a value beyond its kind", "integer-out-of-range.json", ErrorCode::InvalidFileFormat,
                {"property \"Dec\"", "40000", "range of an Integer"}},
        BadFile{"a value without its value", "missing-value.json", ErrorCode::InvalidFileFormat,
                {"property \"Text\"", "no \"value\""}},
        BadFile{"a font at odds with itself", "font-contradiction.json", ErrorCode::InvalidFileFormat,
                {"property \"Font\"", "\"bold\" true contradicts its weight 400"}},
        BadFile{"invalid UTF-8", "invalid-utf8.json", ErrorCode::InvalidFileFormat, {"field \"caption\"", "ill-formed UTF-8", "line 4"}},
        BadFile{"deep nesting", "deep-nesting.json", ErrorCode::InvalidFileFormat, {"nested deeper than 16"}},
        BadFile{"a field given twice", "duplicate-field.json", ErrorCode::InvalidFileFormat,
                {"field \"caption\"", "given twice"}},
        BadFile{"a class no form holds", "unknown-class.json", ErrorCode::InvalidFileFormat,
                {"control \"lstA\"", "\"ListBox\""}},
        BadFile{"controls that are no list", "controls-not-an-array.json", ErrorCode::InvalidFileFormat,
                {"field \"controls\"", "expected an array, found an object"}},
        BadFile{"a control that is no object", "control-not-an-object.json", ErrorCode::InvalidFileFormat,
                {"control #1", "must be an object, found a number"}},
        BadFile{"an empty class", "empty-class.json", ErrorCode::InvalidFileFormat,
                {"control #1, field \"class\"", "the class is empty"}},
        BadFile{"an empty name", "empty-name.json", ErrorCode::InvalidFileFormat,
                {"control #1, field \"name\"", "the name is empty"}},
        BadFile{"properties that are no list", "properties-not-an-array.json", ErrorCode::InvalidFileFormat,
                {"control \"txtA\", field \"properties\"", "expected an array, found a text"}},
        BadFile{"a property that is no object", "property-not-an-object.json", ErrorCode::InvalidFileFormat,
                {"control \"txtA\", field \"properties\"", "must be an object, found a text"}},
        BadFile{"a property given twice", "property-given-twice.json", ErrorCode::InvalidFileFormat,
                {"control \"txtA\", property \"TypeInput\"", "given twice"}},
        BadFile{"a value the control refuses", "refused-value.json", ErrorCode::InvalidFileFormat,
                {"control \"txtB\"", "property \"MousePointer\"", "refused", "error 380"}},
        BadFile{"no such file", "no-such-file.json", ErrorCode::FileNotFound, {"cannot open"}}),
    [](const ::testing::TestParamInfo<BadFile>& row) {
      std::string name;
      for (const char* c = row.param.file; *c != 0 && *c != '.'; ++c) name += std::isalnum(*c) != 0 ? *c : '_';
      return name;
    });

TEST_F(FormFileTest, ControlsOfAnArrayShareTheirName) {
  persistence::FormDocument doc;
  for (int i = 0; i < 3; ++i) doc.controls.push_back({u"KivInput", u"txtLinea", FromUtf8(std::to_string(i)), 0, 300.0 * i, 1290, 300, {}});
  const auto form = persistence::BuildForm(
      persistence::ReadFormDocument(persistence::WriteFormDocument(doc, "array.json"), "array.json"), pinned.platform);
  ASSERT_EQ(form->Form().ControlCount(), 3U);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(form->Form().ControlAt(i).StoredName(), u"txtLinea");
    EXPECT_EQ(form->Form().ControlAt(i).StoredTag(), FromUtf8(std::to_string(i)));
  }
}

// A control name is an identifier: ASCII letters, digits and underscores,
// starting with a letter, at most 40 characters. Any other name is refused by
// the control's place, both when a file is read and when one is written.
TEST_F(FormFileTest, AControlNameIsAnIdentifierWhenReadAndWhenWritten) {
  struct Row {
    const char* why;
    std::string json;  // the name as the file writes it
    Text name;
    std::string problem;  // empty: the name is taken
  };
  const std::string forty(40, 'a');
  const Row rows[] = {
      {"letters, digits and underscores", "txt_Fecha2", u"txt_Fecha2", ""},
      {"one letter", "x", u"x", ""},
      {"40 characters, the longest", forty, FromUtf8(forty), ""},
      {"41 characters", forty + "b", FromUtf8(forty + "b"), "this one has 41 code units"},
      {"a NUL", "txt\\u0000A", Text(u"txt") + char16_t{0} + u"A", "a control character at position 4"},
      {"an escape", "txt\\u001b", u"txt\u001b", "a control character at position 4"},
      {"a control character of Latin-1", "txt\\u0085", u"txt\u0085", "a control character at position 4"},
      {"a line feed first", "\\ntxt", u"\ntxt", "a control character at position 1"},
      {"a digit first", "2txt", u"2txt", "does not start with a letter"},
      {"an underscore first", "_txt", u"_txt", "does not start with a letter"},
      {"a blank", "txt A", u"txt A", "another character at position 4"},
      {"a letter beyond ASCII", "txtA\xc3\xb1o", u"txtA\u00f1o", "another character at position 5"},
      {"a point", "txt.A", u"txt.A", "another character at position 4"},
  };
  for (const Row& r : rows) {
    const std::string text = "{\"format\":\"kivinput-form\",\"version\":2,\"caption\":\"\",\"controls\":[{\"class\":"
                             "\"CommandButton\",\"name\":\"" + r.json +
                             "\",\"tag\":\"\",\"left\":0,\"top\":0,\"width\":1215,\"height\":375}]}";
    persistence::FormDocument doc;
    doc.controls.push_back({u"CommandButton", r.name, u"", 0, 0, 1215, 375, {}});
    if (r.problem.empty()) {
      EXPECT_EQ(persistence::ReadFormDocument(text, "in.json").controls.at(0).name, r.name) << r.why;
      EXPECT_NO_THROW(persistence::WriteFormDocument(doc, "out.json")) << r.why;
      continue;
    }
    for (const bool reading : {true, false}) {
      try {
        if (reading) {
          persistence::ReadFormDocument(text, "in.json");
        } else {
          persistence::WriteFormDocument(doc, "out.json");
        }
        ADD_FAILURE() << r.why << (reading ? ": read" : ": written");
      } catch (const FormFileError& e) {
        EXPECT_EQ(e.code(), ErrorCode::InvalidFileFormat) << r.why;
        EXPECT_THAT(e.what(), HasSubstr(reading ? "form file \"in.json\", control #1, field \"name\""
                                                : "form file \"out.json\", control #1"))
            << r.why;
        EXPECT_THAT(e.what(), HasSubstr(r.problem)) << r.why;
        EXPECT_EQ(std::string(e.what()).find('\0'), std::string::npos) << r.why << ": the message holds a NUL";
      }
    }
  }
}

// An error the JSON parser finds names the control, the property and the
// field it is in, as far as the parser has got before it.
TEST_F(FormFileTest, AParseErrorNamesTheControlAndThePropertyItIsIn) {
  const std::string head = R"({"format":"kivinput-form","version":2,"caption":"Pedido","controls":[)";
  const std::string field = R"({"class":"KivInput","name":"txtA","tag":"","left":0,"top":0,"width":1290,"height":300,)";
  struct Row {
    const char* why;
    std::string text;
    std::string place;    // what the message starts with
    std::string problem;  // what it says
  };
  const Row rows[] = {
      {"ill-formed UTF-8 in a field's text", head + field + R"("properties":[{"name":"Text","kind":"String","value":"a)" + "\xff" + R"("}]}]})",
       R"(control "txtA", property "Text", field "value": the file is not valid JSON)", "ill-formed UTF-8"},
      {"an escaped lone surrogate", head + field + R"("properties":[{"name":"Mask","kind":"String","value":"\ud800x"}]}]})",
       R"(control "txtA", property "Mask", field "value": the file is not valid JSON)", "surrogate"},
      {"a number too large", head + field + R"("properties":[{"name":"TypeInput","kind":"Long","value":3},{"name":"MaxNum","kind":"Double","value":1e999}]}]})",
       R"(control "txtA", property "MaxNum", field "value": the file is not valid JSON)", "number overflow"},
      {"a property whose name is not read yet", head + field + R"("properties":[{"kind":"String","value":"\udc00","name":"Text"}]}]})",
       R"(control "txtA", field "properties": the file is not valid JSON)", "surrogate"},
      {"a control's field after its name", head + R"({"class":"CommandButton","name":"cmdA","tag":"\udc00"}]})",
       R"(control "cmdA", field "tag": the file is not valid JSON)", "surrogate"},
      {"the second control, before its name", head + R"({"class":"CommandButton","name":"cmdA","tag":"","left":0,"top":0,"width":1,"height":1},{"class":"Command)" + "\xc3" + R"("}]})",
       R"(control #2, field "class": the file is not valid JSON)", "ill-formed UTF-8"},
      {"a control whose name is no control name", head + R"({"class":"CommandButton","name":"cmd A","tag":"\ud800"}]})",
       R"(control #1, field "tag": the file is not valid JSON)", "surrogate"},
      {"a label's font", head + R"({"class":"Label","name":"lblA","caption":"A","left":0,"top":0,"width":1,"height":1,"font":{"name":"Tahoma","size":1e400}}]})",
       R"(control "lblA", field "font": the file is not valid JSON)", "number overflow"},
      {"nesting too deep inside a value", head + field + R"("properties":[{"name":"Text","kind":"String","value":[[[[[[[[[[[[[1]]]]]]]]]]]]]}]}]})",
       R"(control "txtA", property "Text", field "value": arrays and objects are nested deeper than 16)", ""},
      {"a field given twice in a property", head + field + R"("properties":[{"name":"Dec","kind":"Integer","kind":"Integer","value":1}]}]})",
       R"(control "txtA", property "Dec", field "kind": the field is given twice)", ""},
      {"the form's own field", R"({"format":"kivinput-form","version":2,"caption":"a\udfff"})",
       R"(form file "in.json", field "caption": the file is not valid JSON)", "surrogate"},
      {"a field's name, not its value", head + R"({"class":"CommandButton","na)" + "\xff" + R"(me":"cmdA"}]})",
       R"(form file "in.json", control #1: the file is not valid JSON)", "ill-formed UTF-8"},
  };
  for (const Row& r : rows) {
    try {
      persistence::ReadFormDocument(r.text, "in.json");
      ADD_FAILURE() << r.why << ": read";
    } catch (const FormFileError& e) {
      EXPECT_EQ(e.code(), ErrorCode::InvalidFileFormat) << r.why;
      EXPECT_THAT(e.what(), HasSubstr(r.place)) << r.why;
      EXPECT_THAT(e.what(), HasSubstr(r.problem)) << r.why;
    }
  }
}

// An error quotes what it read of the file with its control characters
// escaped: neither the parser's excerpt nor a field's name carries a command
// for the terminal that shows the message.
TEST_F(FormFileTest, AnErrorQuotesTheFileWithItsControlCharactersEscaped) {
  const std::string head = R"({"format":"kivinput-form","version":2,"caption":)";
  struct Row {
    const char* why;
    std::string text;
    std::string shown;  // what the message must hold
  };
  const Row rows[] = {
      {"DEL in the parser's excerpt", head + "t\x7f}", "last read: '\"caption\":t{U+007F}'"},
      {"a field name holding a title and a clear screen",
       head + R"("A","controls":[],"\u001b]0;title\u0007\u001b[2J":1})",
       "field \"{U+001B}]0;title{U+0007}{U+001B}[2J\": the field is not part of the format"},
      {"a file name holding one", head + R"("A","controls":[],"colour":1})", "form file \"a{U+001B}[2J.json\""},
  };
  for (const Row& r : rows) {
    try {
      persistence::ReadFormDocument(r.text, "a\x1b[2J.json");
      ADD_FAILURE() << r.why << ": read";
    } catch (const FormFileError& e) {
      const std::string what = e.what();
      EXPECT_THAT(what, HasSubstr(r.shown)) << r.why;
      for (const unsigned char c : what) {
        EXPECT_TRUE(c >= 0x20 && c != 0x7F) << r.why << ": byte " << static_cast<int>(c) << " in " << what;
      }
    }
  }
}

struct UnwritableCase {
  const char* why;
  Text name;
  Text property;
  Variant value;
  std::string mentions;
};
void PrintTo(const UnwritableCase& row, std::ostream* os) { *os << row.why; }

class UnwritableTest : public FormFileTest, public ::testing::WithParamInterface<UnwritableCase> {};

// The writer refuses what the reader would refuse, so that no save gives a
// file that cannot be loaded.
TEST_P(UnwritableTest, IsRefusedWhenWritten) {
  const UnwritableCase& p = GetParam();
  persistence::FormDocument doc;
  doc.controls.push_back({u"KivInput", p.name, u"", 0, 0, 1290, 300, {}});
  doc.controls.back().properties.Set(p.property, p.value);
  try {
    persistence::WriteFormDocument(doc, "out.json");
    FAIL() << "written";
  } catch (const FormFileError& e) {
    EXPECT_EQ(e.code(), ErrorCode::InvalidFileFormat);
    EXPECT_THAT(e.what(), HasSubstr("form file \"out.json\""));
    EXPECT_THAT(e.what(), HasSubstr(p.mentions));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableTest,
    ::testing::Values(
        UnwritableCase{"a control without a name", u"", u"Text", Variant(u""), "control #1: a control without a name"},
        UnwritableCase{"a bound of a kind no bound holds", u"txtA", u"MinNum", Variant::Date(36000),
                       "control \"txtA\", property \"MinNum\": a value of kind Date cannot be stored here"},
        UnwritableCase{"a name the control does not store", u"txtA", u"Colour", Variant::Long(1),
                       "property \"Colour\": the control does not store"},
        UnwritableCase{"an object that is no font", u"txtA", u"Font", Variant::Object(nullptr),
                       "property \"Font\": a value of kind Object Nothing cannot be stored"},
        UnwritableCase{"a lone surrogate half", u"txtA", u"Text", Variant(Text(1, char16_t{0xDC00})),
                       "property \"Text\": the text holds a lone surrogate half"}),
    [](const ::testing::TestParamInfo<UnwritableCase>& row) { return "Row" + std::to_string(row.index); });

TEST_F(FormFileTest, AHugeFileIsRefusedBeforeItIsRead) {
  const auto file = Temp("huge.json");
  { std::ofstream create(file); }
  std::filesystem::resize_file(file, (std::size_t{64} << 20) + 1);  // sparse: nothing is written
  try {
    LoadForm(file, pinned.platform);
    FAIL() << "the file loaded";
  } catch (const FormFileError& e) {
    EXPECT_EQ(e.code(), ErrorCode::InvalidFileFormat);
    EXPECT_THAT(e.what(), HasSubstr("67108865 bytes long, more than the limit of 67108864"));
  }
}

TEST_F(FormFileTest, AHugeTextIsRefused) {
  std::string json = Contents(kBad / "wrong-format.json");
  const std::string caption = "\"Prueba\"";
  json.replace(json.find(caption), caption.size(), "\"" + std::string((1u << 20) + 1, 'x') + "\"");
  json.replace(json.find("spreadsheet"), 11, "kivinput-form");
  const auto file = Temp("long-text.json");
  std::ofstream(file, std::ios::binary) << json;
  try {
    LoadForm(file, pinned.platform);
    FAIL() << "the file loaded";
  } catch (const FormFileError& e) {
    EXPECT_THAT(e.what(), HasSubstr("1048577 bytes long, more than the limit of 1048576"));
  }
}

TEST_F(FormFileTest, TooManyControlsAreRefused) {
  persistence::LoadOptions options;
  options.limits.maxControls = 2;
  try {
    LoadForm(kGolden, pinned.platform, options);
    FAIL() << "the file loaded";
  } catch (const FormFileError& e) {
    EXPECT_THAT(e.what(), HasSubstr("field \"controls\": the form has 7 controls, more than the limit of 2"));
  }
}

// A form file in the shortest layout, which the writer's own outgrows most:
// no blanks, and numbers without a decimal point.
std::string CompactForm(std::size_t count, const std::string& control) {
  std::string text = R"({"format":"kivinput-form","version":2,"caption":"Limites","controls":[)";
  for (std::size_t i = 0; i < count; ++i) text += (i == 0 ? "" : ",") + control;
  return text + "]}";
}

// 91 bytes, and 136 in the writer's layout (1e9 is 1000000000.0 there).
const std::string kFarButton =
    R"({"class":"CommandButton","name":"cmdA","tag":"","left":1e9,"top":1e9,"width":1e9,"height":1e9})";
const std::string kButton = R"({"class":"CommandButton","name":"cmdA","tag":"","left":0,"top":0,"width":0,"height":0})";

// The writer's text of `count` buttons at 1e9 twips.
std::string WrittenButtons(std::size_t count) {
  return persistence::WriteFormDocument(persistence::ReadFormDocument(CompactForm(count, kFarButton), "x"), "x");
}

struct LimitCase {
  const char* what;
  std::string text;
  const char* refusal;  // nullptr: the reader takes it
};

TEST(FormFileLimits, WhatTheReaderTakesTheWriterWritesBackAndTheReaderTakesWhatTheWriterWrites) {
  persistence::FormLimits limits;
  limits.maxFileBytes = 64 * 1024;
  limits.maxControls = 500;
  // The most buttons whose written text is within the limit (each adds as
  // many bytes).
  const std::size_t one = WrittenButtons(1).size(), each = WrittenButtons(2).size() - one;
  const std::size_t fitting = 1 + (limits.maxFileBytes - one) / each;
  ASSERT_LE(WrittenButtons(fitting).size(), limits.maxFileBytes);
  ASSERT_GT(WrittenButtons(fitting + 1).size(), limits.maxFileBytes);
  ASSERT_LT(fitting, limits.maxControls);
  const LimitCase cases[] = {
      {"as many controls as allowed", CompactForm(500, kButton), nullptr},
      {"one control more", CompactForm(501, kButton), "the form has 501 controls, more than the limit of 500"},
      {"the writer's own text at the byte limit", WrittenButtons(fitting), nullptr},
      {"the writer's own text one control over it", WrittenButtons(fitting + 1), "bytes long, more than the limit"},
      {"a short file over half the limit that fits when written", CompactForm(400, kFarButton), nullptr},
      {"a short file within the limit that does not fit when written (the reader took it)",
       CompactForm(490, kFarButton), "more than a form file holds (65536); a form file is read only when it can be"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_LE(c.text.size(), c.refusal == nullptr ? limits.maxFileBytes : 2 * limits.maxFileBytes);
    persistence::FormDocument doc;
    try {
      doc = persistence::ReadFormDocument(c.text, "limites.json", limits);
    } catch (const FormFileError& e) {
      ASSERT_NE(c.refusal, nullptr) << e.what();
      EXPECT_THAT(e.what(), HasSubstr(c.refusal));
      EXPECT_THAT(e.what(), HasSubstr("form file \"limites.json\""));
      continue;
    }
    ASSERT_EQ(c.refusal, nullptr) << "taken";
    std::string written;
    ASSERT_NO_THROW(written = persistence::WriteFormDocument(doc, "limites.json", limits)) << "written back";
    persistence::FormDocument again;
    ASSERT_NO_THROW(again = persistence::ReadFormDocument(written, "limites.json", limits)) << "read again";
    EXPECT_EQ(persistence::WriteFormDocument(again, "limites.json", limits), written);
  }
}

TEST_F(FormFileTest, AFailedLoadLeavesTheHostsFormAsItWas) {
  std::unique_ptr<PlacedForm> hosted = LoadForm(kGolden, pinned.platform);
  PlacedForm* before = hosted.get();
  EXPECT_THROW(hosted = LoadForm(kBad / "refused-value.json", pinned.platform), FormFileError);
  EXPECT_EQ(hosted.get(), before);
  EXPECT_EQ(hosted->Controls().size(), 7U);
  EXPECT_EQ(hosted->Controls()[0].field->GetText(), u"10/03/1998");
}

}  // namespace
}  // namespace kiv
