// save, load and page in the scripted host: what a bad line says, what a
// load replaces and what a failed load leaves.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <kivinput/headless/FormStorage.h>
#include <kivinput/platform/automation/DispatchCalls.h>
#include <kivinput/platform/interfaces/Dispatch.h>
#include "apps/host/Script.h"
#include "apps/host/ValueLiterals.h"
#include "tests/host/ScriptRun.h"

namespace kiv::host {
namespace {

namespace fs = std::filesystem;

class FormCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / ("kivinput host " + std::string(info->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs a script; every file name "@NAME" stands for "DIR/NAME" in quotes.
  std::string Run(std::string script) { return runner.Run(InDir(std::move(script))); }

  // The script with each "@NAME" as "DIR/NAME" in quotes.
  std::string InDir(std::string script) const {
    for (std::size_t at = script.find('@'); at != std::string::npos; at = script.find('@', at)) {
      const std::size_t end = script.find_first_of(" \n", at);
      const std::string name = script.substr(at + 1, end - at - 1);
      std::string quoted(1, '"');  // appended, not concatenated: g++ 12 -O3 warns falsely on the latter
      quoted.append((dir / name).string()).push_back('"');
      script.replace(at, end - at, quoted);
      at += quoted.size();
    }
    return script;
  }

  fs::path dir;
  ScriptRun runner;
  std::ostringstream& out = runner.out;
  ScriptHost& host = runner.host;
  int& status = runner.status;
  std::string& errors = runner.errors;
};

struct BadLine {
  const char* line;
  const char* message;
};

TEST_F(FormCommandsTest, MalformedLinesStopTheScriptWithWhatIsWrong) {
  const BadLine cases[] = {
      {"save", "usage: save FILE"},
      {"save a.json b.json", "usage: save FILE"},
      {"load", "usage: load FILE"},
      {"load = a.json", "usage: load FILE"},
      {"load \"\"", "usage: load FILE"},  // an empty name is no file
      {"page", "usage: page open|set|check|apply|show ..."},
      {"page close", "unknown page command \"close\": open, set, check, apply or show"},
      {"page open", "usage: page open NAME..."},
      {"page open g", "unknown control \"g\""},
      {"page open f cmd", "cmd is not a KivInput"},  // every name of the selection is checked
      {"page set txtMinNum \"5\"", "usage: page set FIELD = \"TEXT\""},
      {"page set txtMinNum = 5", "usage: page set FIELD = \"TEXT\""},  // the text must be quoted
      {"page set txtMinNum = \"5\" \"6\"", "usage: page set FIELD = \"TEXT\""},
      {"page set txtNada = \"5\"", "the page has no text box \"txtNada\""},
      {"page set chkAllowEmpty = \"1\"", "the page's chkAllowEmpty is a check box, not a text box"},
      {"page set lblMinNum = \"x\"", "the page's lblMinNum is a label, not a text box"},
      {"page check", "usage: page check FIELD [0|1|2]"},
      {"page check txtDec", "the page's txtDec is a text box, not a check box"},
      {"page check chkAllowEmpty 3", "a check box holds 0, 1 or 2, not 3"},
      {"page check chkAllowEmpty 1 1", "usage: page check FIELD [0|1|2]"},
      {"page apply now", "usage: page apply"},
      {"page show all", "usage: page show"},
      // Before any page open, a well-formed line still has no page to act on.
      {"page show", "no page is open: page open NAME..."},
      {"page set txtMinNum = \"5\"", "no page is open: page open NAME..."},
      {"page check chkAllowEmpty", "no page is open: page open NAME..."},
      {"page apply", "no page is open: page open NAME..."},
  };
  for (const auto& c : cases) {
    ScriptHost fresh{out};
    std::istringstream in(std::string("add kivinput f\nadd button cmd\n") + c.line + "\necho after\n");
    std::ostringstream err;
    EXPECT_EQ(fresh.Run(in, "t.kvs", err), 2) << c.line;
    EXPECT_EQ(err.str(), std::string("t.kvs, line 3: ") + c.message + "\n") << c.line;
    EXPECT_EQ(out.str().find("after"), std::string::npos) << c.line << ": the script must stop";
    out.str("");
  }
}

TEST_F(FormCommandsTest, LoadReplacesTheFormWithTheSavedOne) {
  const std::string text = Run(
      "locale es-ES\n"
      "caption Pedido\n"
      "add kivinput f\n"
      "set f.TypeInput = ccDate\n"
      "set f.Text = \"12/02/1998\"\n"
      "save @form.json\n"
      "set f.TypeInput = ccString\n"
      "add kivinput extra\n"
      "load @form.json\n"
      "get f.Mask\n"
      "get f.Text\n");
  ASSERT_EQ(status, 0) << errors;
  EXPECT_NE(text.find("get f.Mask = String \"##/##/####\"\nget f.Text = String \"12/02/1998\"\n"), std::string::npos)
      << text;
  EXPECT_EQ(host.Form().FindControl("extra"), nullptr) << "a control added after the save is gone";
  EXPECT_EQ(ToUtf8(host.Form().Caption()), "Pedido");
  EXPECT_EQ(host.Form().Form().ControlCount(), 1U);
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(FormCommandsTest, LabelsOfAVersion2FormComeBackInTheirPlacesWhenItIsSaved) {
  // The intake example: six labelled fields and a button. A load and a save
  // with nothing changed give the file back byte for byte, labels included.
  const fs::path example = fs::path(KIVINPUT_EXAMPLES_DIR) / "forms" / "admision-v2.json";
  fs::copy_file(example, dir / "admision.json");
  Run("locale es-ES\n"
      "load @admision.json\n"
      "save @copia.json\n");
  ASSERT_EQ(status, 0) << errors;
  const std::string original = Contents(example);
  ASSERT_NE(original.find("\"class\":\"Label\""), std::string::npos) << "the example holds labels";
  EXPECT_EQ(Contents(dir / "copia.json"), original);
}

// The day-first "10/03/1998" is 10 March under es-ES and 3 October under the
// host's en-US.
TEST_F(FormCommandsTest, ALoadedFormsLocaleHoldsUnlessTheScriptChoseOne) {
  struct Row {
    const char* why;
    std::string before;  // the script's lines before the load
    const char* form;    // in examples/forms
    const char* value;
  };
  const std::string forms = std::string(KIVINPUT_EXAMPLES_DIR) + "/forms/";
  const std::vector<Row> rows = {
      {"the form's own, es-ES", "", "admision.json", "Date 1998-03-10"},
      {"the script's, chosen before the load", "locale en-US\n", "admision.json", "Date 1998-10-03"},
      {"the script's, chosen after an earlier load",
       "load \"" + forms + "admision.json\"\nlocale en-US\n", "admision.json", "Date 1998-10-03"},
      {"the host's en-US for a form that names none", "", "admision-v2.json", "Date 1998-10-03"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    ScriptRun fresh;
    const std::string text = fresh.Run(r.before + "load \"" + forms + r.form +
                                       "\"\nset txtNacimiento.Text = \"10/03/1998\"\nvalue txtNacimiento\n");
    ASSERT_EQ(fresh.status, 0) << fresh.errors;
    EXPECT_NE(text.find(std::string("value txtNacimiento = ") + r.value + "\n"), std::string::npos) << text;
  }
}

TEST_F(FormCommandsTest, AFailedLoadLeavesTheRegionalSettingsAsTheyWere) {
  // A form in es-ES whose field refuses a stored value.
  persistence::FormDocument doc;
  doc.locale = u"es-ES";
  doc.controls.push_back({Text(persistence::kKivInputClass), u"txtA", u"", 120, 120, 1290, 300, {}});
  doc.controls.back().properties.Set(u"MousePointer", Variant::Long(200));
  persistence::WriteFormFile(doc, dir / "refused.json");
  const std::string transcript = Run(
      "add kivinput d\n"
      "set d.TypeInput = ccDate\n"
      "load @refused.json\n"
      "set d.Text = \"10/03/1998\"\n"
      "value d\n");
  ASSERT_EQ(status, 0) << errors;
  EXPECT_NE(transcript.find("refused the stored value"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("value d = Date 1998-10-03\n"), std::string::npos) << transcript;
}

TEST_F(FormCommandsTest, AFormsLocaleAndRecordAreSavedBack) {
  persistence::FormDocument doc;
  doc.caption = u"Admisión";
  doc.locale = u"es-ES";
  doc.controls.push_back({Text(persistence::kKivInputClass), u"txtNombre", u"", 120, 120, 2000, 300, {}});
  doc.controls.push_back({Text(persistence::kCommandButtonClass), u"cmdAceptar", u"", 120, 600, 900, 400, {}});
  doc.record = persistence::FormRecordSpec{u"admision", {{u"txtNombre", u"nombre"}}, u"cmdAceptar"};
  persistence::WriteFormFile(doc, dir / "a.json");
  Run("load @a.json\nsave @b.json\n");
  ASSERT_EQ(status, 0) << errors;
  const persistence::FormDocument saved = persistence::ReadFormFile(dir / "b.json");
  EXPECT_EQ(saved.locale, u"es-ES");
  ASSERT_TRUE(saved.record.has_value());
  EXPECT_EQ(saved.record->table, u"admision");
  EXPECT_EQ(saved.record->submitButton, u"cmdAceptar");
  EXPECT_EQ(persistence::RecordColumnOf(*saved.record, u"txtNombre"), u"nombre");
}

TEST_F(FormCommandsTest, ButtonsPlacesAndSizesComeFromTheFile) {
  // Places away from the column where the host puts new controls.
  persistence::FormDocument doc;
  doc.caption = u"Pedido";
  doc.controls.push_back({Text(persistence::kKivInputClass), u"f", u"", 500, 700, 2000, 330, {}});
  doc.controls.push_back({Text(persistence::kCommandButtonClass), u"cmd", u"canfocus", 2600, 3000, 900, 400, {}});
  persistence::WriteFormFile(doc, dir / "a.json");
  Run("load @a.json\n");
  ASSERT_EQ(status, 0) << errors;
  ASSERT_EQ(host.Form().Form().ControlCount(), 2U);
  ASSERT_NE(host.Form().FieldAt(0), nullptr);
  EXPECT_EQ(host.Form().FieldAt(1), nullptr) << "the button is no field";
  EXPECT_EQ(ToUtf8(host.Form().Form().ControlAt(1).StoredTag()), "canfocus");
  const ScriptedForm::Placement field = host.Form().PlacementAt(0);
  const ScriptedForm::Placement button = host.Form().PlacementAt(1);
  EXPECT_EQ((std::vector<double>{field.left, field.top, field.width, field.height}),
            (std::vector<double>{500, 700, 2000, 330}));
  EXPECT_EQ((std::vector<double>{button.left, button.top, button.width, button.height}),
            (std::vector<double>{2600, 3000, 900, 400}));
  // The field's box fills the size the file gives.
  EXPECT_EQ(host.Form().FieldAt(0)->slot.Box().GetWidth(), 2000.0F);
  EXPECT_EQ(host.Form().FieldAt(0)->slot.Box().GetHeight(), 330.0F);

  // A loaded form saves the file it was loaded from.
  Run("save @b.json\nload @b.json\nsave @c.json\n");
  ASSERT_EQ(status, 0) << errors;
  auto bytes = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(bytes(dir / "b.json"), bytes(dir / "c.json"));
}

TEST_F(FormCommandsTest, AFailedLoadLeavesTheOldFormAndTheScriptGoesOn) {
  // A field whose stored pointer the box refuses: its load fails at that step.
  persistence::FormDocument doc;
  doc.caption = u"Malo";
  persistence::ControlRecord record{Text(persistence::kKivInputClass), u"g", u"", 0, 0, 1290, 300, {}};
  record.properties.WriteProperty(u"MousePointer", Variant::Long(50), Variant::Integer(0));
  doc.controls.push_back(std::move(record));
  persistence::WriteFormFile(doc, dir / "refused.json");
  std::ofstream(dir / "broken.json") << "{\"format\": \"kivinput-form\", ";

  const std::string text = Run(
      "add kivinput f\n"
      "set f.Text = \"kept\"\n"
      "load @refused.json\n"
      "load @broken.json\n"
      "load @missing.json\n"
      "get f.Text\n");
  ASSERT_EQ(status, 0) << errors;
  const std::string refused = "error 321 form file \"" + (dir / "refused.json").string() +
                              "\", control \"g\", property \"MousePointer\": ";
  EXPECT_NE(text.find(refused), std::string::npos) << text;
  EXPECT_NE(text.find("error 321 form file \"" + (dir / "broken.json").string() + "\": the file is not valid JSON"), std::string::npos) << text;
  EXPECT_NE(text.find("error 53 form file \"" + (dir / "missing.json").string() + "\""), std::string::npos) << text;
  EXPECT_NE(text.find("get f.Text = String \"kept\"\n"), std::string::npos) << text;
  EXPECT_EQ(host.Form().FindControl("g"), nullptr);
  EXPECT_EQ(ToUtf8(host.Form().Caption()), "Form1");
}

TEST_F(FormCommandsTest, AFailedSaveIsAnErrorLine) {
  const std::string text = Run("add kivinput f\nsave @no/such/folder/a.json\nget f.Dec\n");
  ASSERT_EQ(status, 0) << errors;
  EXPECT_EQ(text.rfind("error 53 form file \"" + (dir / "no/such/folder/a.json").string() + "\": cannot create", 0), 0U)
      << text;
  EXPECT_NE(text.find("get f.Dec = Integer 2\n"), std::string::npos) << text;
}

TEST_F(FormCommandsTest, HostHandlersStayWithTheNamesAcrossALoad) {
  const std::string text = Run(
      "add kivinput f\n"
      "on f.KeyPress set KeyAscii = 66\n"
      "save @a.json\n"
      "load @a.json\n"
      "focus f\n"
      "type \"a\"\n"
      "get f.Text\n");
  ASSERT_EQ(status, 0) << errors;
  EXPECT_NE(text.find("get f.Text = String \"B\"\n"), std::string::npos) << text;
}

TEST_F(FormCommandsTest, ALoadReleasesTheOldBindingsAndClosesThePage) {
  Run("add kivinput f\nsave @a.json\npage open f\n");
  ASSERT_EQ(status, 0) << errors;
  const DispatchRef old = host.Form().FindField("f")->dispatch;
  Run("load @a.json\n");
  ASSERT_EQ(status, 0) << errors;
  Variant result;
  ExcepInfo excep;
  EXPECT_FALSE(hr::Succeeded(old->Invoke(0, dispatch::PropertyGet, {}, &result, &excep)))
      << "the replaced field's binding still answers";
  EXPECT_EQ(host.Page(), nullptr);
  Run("page show\n");
  EXPECT_EQ(errors, "t.kvs, line 1: no page is open: page open NAME...\n");
}

TEST_F(FormCommandsTest, PageFieldsAreNamedWithoutRegardToCase) {
  const std::string text = Run(
      "add kivinput f\n"
      "page open F\n"
      "page set TXTDEC = \"4\"\n"
      "page check CHKALLOWEMPTY\n"
      "page apply\n"
      "get f.Dec\n"
      "get f.AllowEmpty\n");
  ASSERT_EQ(status, 0) << errors;
  EXPECT_NE(text.find("page Custom on f: loaded from f; changed: True\n"), std::string::npos) << text;
  EXPECT_NE(text.find("txtDec = \"4\"; changed: True\n"), std::string::npos) << text;
  EXPECT_NE(text.find("get f.Dec = Integer 4\nget f.AllowEmpty = Boolean False\n"), std::string::npos) << text;
}

TEST_F(FormCommandsTest, APageFailureIsAnErrorLineAndThePageStaysOpen) {
  // A ccInteger field keeps its default upper bound, which does not fit 16
  // bits: the page's load stops at MaxNum, after the fields before it.
  const std::string text = Run(
      "add kivinput f\n"
      "set f.TypeInput = ccInteger\n"
      "page open f\n"
      "page show\n");
  ASSERT_EQ(status, 0) << errors;
  EXPECT_NE(text.find("error 6 MaxNum: Overflow"), std::string::npos) << text;
  EXPECT_NE(text.find("  txtMaxNum = \"\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  txtDec = \"2\"\n"), std::string::npos) << text;
}

// What the page prints goes through the transcript too: no control
// character of a page's text reaches it raw.
TEST_F(FormCommandsTest, PageLinesHoldNoRawControlCharacter) {
  const std::string text = Run(
      "add kivinput f\n"
      "page open f\n"
      "page set txtMask = \"#\t#\"\n"
      "page show\n"
      "page apply\n");
  ASSERT_EQ(status, 0) << errors;
  EXPECT_NE(text.find("  txtMask = \"#{U+0009}#\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  Mask = String \"#{U+0009}#\"\n"), std::string::npos) << text;
  for (const char c : text) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << int(c);
}

// A field's entry in a saved form file, "NAME=VALUE" for each of its names
// the file holds, and one other setting the script changes, MaxLength.
std::string EntryOf(const fs::path& file, std::u16string_view field) {
  const persistence::FormDocument doc = persistence::ReadFormFile(file);
  for (const persistence::ControlRecord& c : doc.controls) {
    if (c.name != field) continue;
    std::string entry;
    for (const char16_t* name : {u"Text", u"SelText", u"SelStart", u"SelLength", u"MaxLength"}) {
      if (const Variant* v = c.properties.Find(name)) entry += ToUtf8(name) + "=" + FormatValue(*v) + " ";
    }
    return entry;
  }
  return "no field " + ToUtf8(Text(field));
}

class RecordFormSaveTest : public FormCommandsTest {
 protected:
  void SetUp() override {
    FormCommandsTest::SetUp();
    // The intake form with a hint in the name field, all of it selected:
    // an entry of every name that no clerk types.
    Run("load \"" + std::string(KIVINPUT_EXAMPLES_DIR) + "/forms/admision.json\"\n" +
        "set txtNombre.Text = \"Apellidos, nombre\"\n"
        "focus txtNombre\n"
        "save @designed.json\n");
    ASSERT_EQ(status, 0) << errors;
    designed = EntryOf(dir / "designed.json", u"txtNombre");
    ASSERT_NE(designed.find("SelLength=Long 17"), std::string::npos) << designed;
  }

  // What a host saves of txtNombre after `script`, run on the designed form.
  std::string SavedAfter(const std::string& script) {
    ScriptRun fresh;
    fresh.Run(InDir("load @designed.json\n" + script +
                    "set txtNombre.MaxLength = 30\n"
                    "save @saved.json\n"));
    EXPECT_EQ(fresh.status, 0) << fresh.errors;
    return EntryOf(dir / "saved.json", u"txtNombre");
  }

  std::string designed;
};

TEST_F(RecordFormSaveTest, AnOpenStoreKeepsTheFilesEntryAndNothingElse) {
  // The entry the designed file held, with the MaxLength every script sets.
  std::string kept = designed;
  kept.replace(kept.find("MaxLength=Integer 40"), 20, "MaxLength=Integer 30");
  const std::string typed = "Text=String \"ANA\" SelStart=Long 3 SelLength=Long 0 MaxLength=Integer 30 ";
  struct Case {
    const char* what;
    std::string script;
    const std::string& saved;
  };
  const std::string type = "focus txtNombre\ntype \"ana\"\n";
  const Case cases[] = {
      {"no store: the typing is the form's", type, typed},
      {"an open store: the typing is the store's", "db @a.db\n" + type, kept},
      {"a stored record shown", "db @a.db\n" + type + "press cmdAceptar\nrecord first\nfocus txtNombre\n", kept},
      {"a db that failed opened no store", "db @no/such/folder/a.db\n" + type, typed},
      {"a db before the form had a record section opened none",
       "load \"" + std::string(KIVINPUT_EXAMPLES_DIR) + "/forms/admision-v2.json\"\ndb @a.db\nload @designed.json\n" + type,
       typed},
      {"the store stays open for a form loaded after it", "db @a.db\nload @designed.json\n" + type, kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir / "a.db");
    EXPECT_EQ(SavedAfter(c.script), c.saved);
  }
}

TEST_F(RecordFormSaveTest, AFormWithoutARecordSectionKeepsWhatIsTyped) {
  // The store stays open, but the form loaded after it stores nothing: its
  // save is the form's own, and the next form with a record keeps its file's.
  ScriptRun fresh;
  fresh.Run(InDir("load @designed.json\ndb @a.db\n"
                  "load \"" + std::string(KIVINPUT_EXAMPLES_DIR) + "/forms/admision-v2.json\"\n"
                  "focus txtNombre\ntype \"luis\"\nsave @v2.json\n"
                  "load @designed.json\nfocus txtNombre\ntype \"ana\"\nsave @again.json\n"));
  ASSERT_EQ(fresh.status, 0) << fresh.errors;
  EXPECT_NE(EntryOf(dir / "v2.json", u"txtNombre").find("Text=String \"LUIS\""), std::string::npos);
  EXPECT_EQ(EntryOf(dir / "again.json", u"txtNombre"), designed);
}

TEST_F(RecordFormSaveTest, AFieldAddedAfterTheLoadSavesTheEntryOfANewField) {
  ScriptRun fresh;
  fresh.Run(InDir("load @designed.json\ndb @a.db\n"
                  "add kivinput txtNota\nset txtNota.Text = \"nota\"\nset txtNota.MaxLength = 12\n"
                  "save @saved.json\n"));
  ASSERT_EQ(fresh.status, 0) << fresh.errors;
  // A new field's entry is at its defaults, which the file leaves out.
  EXPECT_EQ(EntryOf(dir / "saved.json", u"txtNota"), "MaxLength=Integer 12 ");
  EXPECT_EQ(EntryOf(dir / "saved.json", u"txtNombre"), designed);
}

// A record move that would drop an entry not stored asks first; the script
// answers after the move ("record first yes"), and without an answer it is
// No, as the runners' default: the entry stays and the transcript says so.
// One record, ANA, stored first; then EVA typed (or nothing).
TEST_F(FormCommandsTest, ARecordMoveAsksBeforeItDropsAnEntryNotStored) {
  const std::string question = "question \"El registro no está guardado. ¿Descartar los cambios?\"";
  const struct {
    const char* what;
    const char* steps;
    std::string lines;  // what the move writes, from its first line on
    const char* nombre;   // the name's text after it
  } cases[] = {
      {"nothing typed: no question", "record first\n",
       "shown Registro 1 de 1\nfield txtNombre \"ANA\"\n", "ANA"},
      {"typed, no answer given", "type \"eva\"\nrecord first\n", question + " no\nkept Registro nuevo (1 guardado)\n",
       "EVA"},
      {"typed, answered no", "type \"eva\"\nrecord last no\n", question + " no\nkept Registro nuevo (1 guardado)\n",
       "EVA"},
      {"typed, answered yes", "type \"eva\"\nrecord first yes\n",
       question + " yes\n" /* the fields then filled */, "ANA"},
      {"typed, a move that goes nowhere", "type \"eva\"\nrecord new\n", "shown Registro nuevo (1 guardado)\n",
       "EVA"},
      {"a shown record changed, answered no", "record first\nfocus txtNombre\nkey End\ntype \"s\"\nrecord new no\n",
       question + " no\nkept Registro 1 de 1\n", "ANAS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir / "a.db");
    ScriptRun fresh;
    const std::string text = fresh.Run(InDir("load \"" + std::string(KIVINPUT_EXAMPLES_DIR) +
                                              "/forms/admision.json\"\ndb @a.db\nfocus txtNombre\ntype \"ana\"\n"
                                              "press cmdAceptar\necho --\n" +
                                              c.steps + "echo --\nget txtNombre.Text\n"));
    ASSERT_EQ(fresh.status, 0) << fresh.errors;
    const std::size_t from = text.find("--\n");
    ASSERT_NE(from, std::string::npos) << text;
    const std::string after = text.substr(from);
    EXPECT_NE(after.find(c.lines), std::string::npos) << after;
    if (c.lines.find(question) == std::string::npos) {
      EXPECT_EQ(after.find("question"), std::string::npos) << after;
    }
    EXPECT_NE(after.find("get txtNombre.Text = String \"" + std::string(c.nombre) + "\"\n"), std::string::npos)
        << after;
  }
  // An answer that is neither stops the script.
  ScriptRun bad;
  bad.Run("record first maybe\necho after\n");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.errors, "t.kvs, line 1: usage: record first|previous|next|last|new [yes|no]\n");
}

}  // namespace
}  // namespace kiv::host
