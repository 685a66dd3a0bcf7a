// kivinput-tui keeping the intake form's records (--db): a clerk in a real
// terminal under tmux enters two patients, one mistake refused on the way
// and one by the submit, browses back to the first and changes it; the file
// then holds both records with typed values, read back through the records
// library.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>

#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/records/Store.h>
#include "terminal/TmuxTerminal.h"

namespace kiv::testing_terminal {
namespace {

namespace fs = std::filesystem;

constexpr int kStatusRow = 29;
constexpr int kFieldCol = 24;
constexpr int kNombre = 2, kImporte = 8;

Variant ValueOf(const records::Record& r, std::string_view column) {
  for (const records::Value& v : r.values) {
    if (v.column == column) return v.value;
  }
  ADD_FAILURE() << "no column " << column;
  return {};
}

class TerminalRecordsTest : public ::testing::Test {
 protected:
  TerminalRecordsTest() { fs::create_directories(dir_); }
  ~TerminalRecordsTest() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::vector<std::string> Program() const {
    return {KIVINPUT_TUI_PROGRAM, KIVINPUT_EXAMPLES_DIR "/forms/admision.json", "--locale", "es-ES",
            "--today", "2026-12-22", "--db", db_.string()};
  }
  // The status line holds `text` (its left part or its record line).
  static bool StatusHas(TmuxTerminal& term, const std::string& text) {
    return term.WaitUntil([&] { return term.Row(kStatusRow).find(text) != std::string::npos; });
  }
  // A fresh file whose table holds these names, before the runner opens it.
  void StoreNames(std::initializer_list<const char16_t*> names) const {
    fs::remove(db_);
    auto store = records::OpenStore(db_.string());
    store->EnsureTable({"admision", {{"nombre", records::ColumnType::Text}}});
    for (const char16_t* name : names) store->Insert("admision", {{"nombre", Variant(name)}});
  }
  // An entry not submitted: the first record (ANA) shown and "s" typed at
  // the end of its name, or "eva" typed into the new record. False when the
  // screen never showed it.
  static bool LeaveAnEntry(TmuxTerminal& term, bool shown) {
    if (shown) {
      term.Keys({"S-PPage"});
      if (!StatusHas(term, "Registro 1 de ") || !term.WaitForText("ANA")) return false;
      term.Keys({"End"});
      term.Type("s");
      return term.WaitForText("ANAS");
    }
    term.Type("eva");
    return term.WaitForText("EVA");
  }

  fs::path dir_ = fs::temp_directory_path() / ("kivinput-tui-records-" + std::to_string(getpid()));
  fs::path db_ = dir_ / "admision.db";
};

TEST_F(TerminalRecordsTest, AClerkEntersCorrectsSubmitsBrowsesAndChanges) {
  {
    TmuxTerminal term(Program());
    ASSERT_TRUE(term.WaitForText("Admisión de pacientes")) << term.Screen();
    ASSERT_TRUE(StatusHas(term, "Registro nuevo (0 guardados)")) << term.Screen();
    EXPECT_NE(term.Row(kStatusRow).find("F9 Submit"), std::string::npos) << "the status line names the key";

    // The first patient; Enter moves from field to field. The visit date
    // is outside this month: leaving it shows the refusal, OK returns.
    term.Type("maría garcía");
    term.Keys({"Enter"});
    term.Type("12031985");
    term.Keys({"Enter"});
    term.Type("01112026");
    term.Keys({"Enter"});
    ASSERT_TRUE(term.WaitForText("Rango: 01/12/2026 ... 31/12/2026")) << term.Screen();
    term.Keys({"Enter"});
    ASSERT_TRUE(term.WaitUntil([&] { return term.Screen().find("Rango:") == std::string::npos; })) << term.Screen();
    term.Type("15122026");
    term.Keys({"Enter"});
    term.Type("125,50");
    term.Keys({"Enter"});
    term.Type("0930");
    term.Keys({"Enter"});
    term.Type("2");
    term.Keys({"Enter"});  // to the button
    term.Keys({"Enter"});  // Enter on the submit button
    ASSERT_TRUE(StatusHas(term, "Registro 1 guardado")) << term.Screen();
    EXPECT_TRUE(StatusHas(term, "Registro nuevo (1 guardado)")) << term.Screen();
    ASSERT_TRUE(term.WaitForCursor(kFieldCol, kNombre)) << "the form empty again, the focus in its first field\n"
                                                        << term.Screen();

    // The second: a birth date in the future, submitted with F9 from the
    // field; the submit refuses it with the field's own message box.
    term.Type("luis pérez");
    term.Keys({"Tab"});
    term.Type("01012030");
    term.Keys({"F9"});
    ASSERT_TRUE(term.WaitForText("La Fecha debe ser igual o menor que 22/12/2026")) << term.Screen();
    term.Keys({"Enter"});
    ASSERT_TRUE(term.WaitUntil([&] { return term.Screen().find("La Fecha debe") == std::string::npos; }));
    EXPECT_TRUE(StatusHas(term, "Registro nuevo (1 guardado)")) << "nothing stored\n" << term.Screen();
    term.Type("01011990");
    term.Keys({"F9"});
    ASSERT_TRUE(StatusHas(term, "Registro 2 guardado")) << term.Screen();

    // Back to the first, shown as the fields show typed values.
    term.Keys({"PPage"});
    ASSERT_TRUE(StatusHas(term, "Registro 2 de 2")) << term.Screen();
    term.Keys({"PPage"});
    ASSERT_TRUE(StatusHas(term, "Registro 1 de 2")) << term.Screen();
    ASSERT_TRUE(term.WaitForText("MARÍA GARCÍA")) << term.Screen();
    EXPECT_NE(term.Row(kImporte).find("125,50"), std::string::npos) << term.Screen();

    // Its amount changed; the submit updates it.
    term.Keys({"Tab", "Tab", "Tab"});
    ASSERT_TRUE(term.WaitUntil([&] { return term.Cursor().second == kImporte; })) << term.Screen();
    term.Keys({"BSpace"});
    term.Type("80,25");
    term.Keys({"F9"});
    ASSERT_TRUE(StatusHas(term, "Registro 1 actualizado")) << term.Screen();
    EXPECT_TRUE(StatusHas(term, "Registro 1 de 2")) << term.Screen();

    term.Keys({"F10"});  // what was typed is the store's: no question about the form
    ASSERT_TRUE(term.WaitForExit()) << term.Screen();
    EXPECT_EQ(term.ExitStatus(), 0);
  }

  auto store = records::OpenStore(db_.string());
  const std::vector<records::Record> all = store->FetchAll("admision");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(ValueOf(all[0], "nombre"), Variant(u"MARÍA GARCÍA"));
  EXPECT_EQ(ValueOf(all[0], "nacimiento"), Variant::Date(oleaut::DateSerial(1985, 3, 12)));
  EXPECT_EQ(ValueOf(all[0], "visita"), Variant::Date(oleaut::DateSerial(2026, 12, 15)));
  EXPECT_EQ(ValueOf(all[0], "importe"), Variant(u"80.25"));
  EXPECT_EQ(ValueOf(all[0], "llegada"), Variant::Date(9.5 / 24));
  EXPECT_EQ(ValueOf(all[0], "visitas"), Variant::Integer(2));
  EXPECT_EQ(ValueOf(all[1], "nombre"), Variant(u"LUIS PÉREZ"));
  EXPECT_EQ(ValueOf(all[1], "nacimiento"), Variant::Date(oleaut::DateSerial(1990, 1, 1)));
  EXPECT_TRUE(ValueOf(all[1], "importe").IsEmpty());
}

// Delete asks; "No" keeps the record (Escape, the last button, or Enter: No
// is selected at first), "Sí" removes it.
TEST_F(TerminalRecordsTest, F8DeletesTheShownRecordAfterTheQuestion) {
  StoreNames({u"ANA", u"EVA"});
  TmuxTerminal term(Program());
  ASSERT_TRUE(StatusHas(term, "Registro nuevo (2 guardados)")) << term.Screen();
  term.Keys({"S-PPage"});  // the first
  ASSERT_TRUE(StatusHas(term, "Registro 1 de 2")) << term.Screen();
  ASSERT_TRUE(term.WaitForText("ANA")) << term.Screen();
  term.Keys({"F8"});
  ASSERT_TRUE(term.WaitForText("¿Borrar el registro 1?")) << term.Screen();
  term.Keys({"Escape"});  // No
  ASSERT_TRUE(StatusHas(term, "Registro 1 de 2")) << term.Screen();
  term.Keys({"F8"});
  ASSERT_TRUE(term.WaitForText("¿Borrar el registro 1?")) << term.Screen();
  term.Keys({"Enter"});  // No, selected at first
  ASSERT_TRUE(term.WaitUntil([&] { return term.Screen().find("¿Borrar") == std::string::npos; })) << term.Screen();
  ASSERT_TRUE(StatusHas(term, "Registro 1 de 2")) << term.Screen();
  EXPECT_TRUE(term.WaitForText("ANA")) << term.Screen();
  term.Keys({"F8"});
  ASSERT_TRUE(term.WaitForText("¿Borrar el registro 1?")) << term.Screen();
  term.Keys({"Left", "Enter"});  // Sí
  ASSERT_TRUE(StatusHas(term, "Registro 1 borrado")) << term.Screen();
  EXPECT_TRUE(StatusHas(term, "Registro 1 de 1")) << term.Screen();
  EXPECT_TRUE(term.WaitForText("EVA")) << term.Screen();
  term.Keys({"F10"});  // a record shown and deleted changed nothing of the form
  ASSERT_TRUE(term.WaitForExit()) << term.Screen();
  EXPECT_EQ(records::OpenStore(db_.string())->Count("admision"), 1);
}

constexpr const char* kUnsavedQuestion = "El registro no está guardado. ¿Salir sin guardarlo?";

// Quitting with an entry not submitted asks first: "No" keeps the runner
// open with the entry as it was; nothing is asked once it is stored. For a
// new record typed and for a shown record changed; No given by Escape (the
// last button) and by Enter (No is selected at first, so that Enter loses
// nothing).
TEST_F(TerminalRecordsTest, F10AsksBeforeLeavingAnEntryNotSubmitted) {
  const struct {
    const char* name;
    bool shown;          // the stored record shown and changed, or a new one typed
    const char* entry;   // what the name field then shows
    const char* stored;  // the status line after F9
    std::int64_t count;  // records in the end
    const char* no;      // the key that answers the question
  } cases[] = {
      {"a new record typed", false, "EVA", "Registro 2 guardado", 2, "Escape"},
      {"a shown record changed", true, "ANAS", "Registro 1 actualizado", 1, "Enter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreNames({u"ANA"});
    TmuxTerminal term(Program());
    ASSERT_TRUE(StatusHas(term, "Registro nuevo (1 guardado)")) << term.Screen();
    ASSERT_TRUE(LeaveAnEntry(term, c.shown)) << term.Screen();
    ASSERT_NE(term.Row(kNombre).find(c.entry), std::string::npos) << term.Screen();
    term.Keys({"F10"});
    ASSERT_TRUE(term.WaitForText(kUnsavedQuestion)) << term.Screen();
    term.Keys({c.no});
    ASSERT_TRUE(term.WaitUntil([&] { return term.Screen().find("¿Salir") == std::string::npos; }))
        << term.Screen();
    EXPECT_FALSE(term.WaitForExit(std::chrono::milliseconds(300))) << "No quits nothing";
    EXPECT_NE(term.Row(kNombre).find(c.entry), std::string::npos) << "the entry as it was\n" << term.Screen();
    term.Keys({"F9"});
    ASSERT_TRUE(StatusHas(term, c.stored)) << term.Screen();
    term.Keys({"F10"});  // stored: nothing to ask
    ASSERT_TRUE(term.WaitForExit()) << term.Screen();
    EXPECT_EQ(term.ExitStatus(), 0);
    const std::vector<records::Record> all = records::OpenStore(db_.string())->FetchAll("admision");
    ASSERT_EQ(static_cast<std::int64_t>(all.size()), c.count);
    EXPECT_EQ(ValueOf(all.back(), "nombre"), Variant(FromUtf8(c.entry)));
  }
}

constexpr const char* kDiscardQuestion = "El registro no está guardado. ¿Descartar los cambios?";

// PageUp and PageDown away from an entry not submitted ask first. No (Enter,
// selected at first, or Escape) keeps the entry on the screen and the caret
// where it was; Sí (its first letter, or Left and Enter) makes the move and
// drops the entry. For a new record typed and for a shown record changed.
TEST_F(TerminalRecordsTest, PageKeysAskBeforeDroppingAnEntryNotSubmitted) {
  const struct {
    const char* name;
    bool shown;             // the first record shown and changed, or a new one typed
    const char* entry;      // what the name field then shows
    const char* key;        // the move
    const char* no;         // the key that answers No
    const char* yes;        // the keys that answer Sí
    const char* kept;       // the record line while the entry is kept
    const char* moved;      // the record line after the move
    const char* movedName;  // the name field after it
  } cases[] = {
      {"a new record typed", false, "EVA", "PPage", "Enter", "s", "Registro nuevo (2 guardados)", "Registro 2 de 2",
       "LUIS"},
      {"a shown record changed", true, "ANAS", "NPage", "Escape", "Left Enter", "Registro 1 de 2", "Registro 2 de 2",
       "LUIS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreNames({u"ANA", u"LUIS"});
    TmuxTerminal term(Program());
    ASSERT_TRUE(StatusHas(term, "Registro nuevo (2 guardados)")) << term.Screen();
    ASSERT_TRUE(LeaveAnEntry(term, c.shown)) << term.Screen();
    ASSERT_NE(term.Row(kNombre).find(c.entry), std::string::npos) << term.Screen();
    const std::pair<int, int> caret = term.Cursor();

    term.Keys({c.key});
    ASSERT_TRUE(term.WaitForText(kDiscardQuestion)) << term.Screen();
    term.Keys({c.no});
    ASSERT_TRUE(term.WaitUntil([&] { return term.Screen().find("¿Descartar") == std::string::npos; }))
        << term.Screen();
    EXPECT_TRUE(StatusHas(term, c.kept)) << term.Screen();
    EXPECT_NE(term.Row(kNombre).find(c.entry), std::string::npos) << "the entry as it was\n" << term.Screen();
    EXPECT_TRUE(term.WaitForCursor(caret.first, caret.second)) << "the caret where it was\n" << term.Screen();
    // Typing goes on into the same field.
    term.Type("x");
    const std::string more = std::string(c.entry) + "X";
    EXPECT_TRUE(term.WaitUntil([&] { return term.Row(kNombre).find(more) != std::string::npos; })) << term.Screen();

    term.Keys({c.key});
    ASSERT_TRUE(term.WaitForText(kDiscardQuestion)) << term.Screen();
    std::vector<std::string> yes;
    for (std::string keys = c.yes; !keys.empty();) {
      const std::size_t blank = keys.find(' ');
      yes.push_back(keys.substr(0, blank));
      keys = blank == std::string::npos ? "" : keys.substr(blank + 1);
    }
    term.Keys(yes);
    ASSERT_TRUE(StatusHas(term, c.moved)) << term.Screen();
    EXPECT_TRUE(term.WaitUntil([&] { return term.Row(kNombre).find(c.movedName) != std::string::npos; }))
        << term.Screen();
    EXPECT_EQ(term.Screen().find(more), std::string::npos) << "the entry dropped\n" << term.Screen();
    term.Keys({"F10"});  // nothing left unsaved: no question
    ASSERT_TRUE(term.WaitForExit()) << term.Screen();
    EXPECT_EQ(term.ExitStatus(), 0);
    const std::vector<records::Record> all = records::OpenStore(db_.string())->FetchAll("admision");
    ASSERT_EQ(all.size(), 2u) << "nothing stored by a move";
    EXPECT_EQ(ValueOf(all[0], "nombre"), Variant(u"ANA"));
  }
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the clerk types goes to the store, not into the form: the title never
// says "(changed)", quitting asks nothing about the form (only about the
// entry left unsubmitted), and the form file keeps its bytes.
// A form without records still keeps what is typed (TerminalFormTest).
TEST_F(TerminalRecordsTest, WhatIsTypedIntoARecordLeavesTheFormFileUnchanged) {
  const fs::path form = dir_ / "admision.json";
  fs::copy_file(KIVINPUT_EXAMPLES_DIR "/forms/admision.json", form);
  const std::string before = ReadAll(form);
  const auto modified = fs::last_write_time(form);
  std::vector<std::string> program = Program();
  program[1] = form.string();
  TmuxTerminal term(program);
  ASSERT_TRUE(StatusHas(term, "Registro nuevo (0 guardados)")) << term.Screen();
  // A record typed with a mistake, stored.
  term.Type("ana lópezz");
  term.Keys({"BSpace", "Tab"});
  term.Type("02021980");
  term.Keys({"F9"});
  ASSERT_TRUE(StatusHas(term, "Registro 1 guardado")) << term.Screen();
  // Shown again, changed, stored again; then a new empty record.
  term.Keys({"PPage"});
  ASSERT_TRUE(StatusHas(term, "Registro 1 de 1")) << term.Screen();
  ASSERT_TRUE(term.WaitForText("ANA LÓPEZ")) << term.Screen();
  term.Keys({"End", "BSpace", "BSpace"});
  term.Type("ES");
  term.Keys({"F9"});
  ASSERT_TRUE(StatusHas(term, "Registro 1 actualizado")) << term.Screen();
  term.Keys({"PPage"});
  ASSERT_TRUE(StatusHas(term, "Registro 1 de 1")) << term.Screen();
  term.Keys({"NPage"});
  ASSERT_TRUE(StatusHas(term, "Registro nuevo (1 guardado)")) << term.Screen();
  term.Type("sin guardar");  // typed and left on the screen
  ASSERT_TRUE(term.WaitForText("SIN GUARDAR")) << term.Screen();
  EXPECT_EQ(term.Screen().find("(changed)"), std::string::npos) << term.Screen();

  term.Keys({"F10"});
  ASSERT_TRUE(term.WaitForText(kUnsavedQuestion)) << term.Screen();
  EXPECT_EQ(term.Screen().find("unsaved changes"), std::string::npos) << "a question about the form\n"
                                                                      << term.Screen();
  term.Keys({"s"});  // Sí, by its first letter
  ASSERT_TRUE(term.WaitForExit()) << term.Screen();
  EXPECT_EQ(term.ExitStatus(), 0);
  EXPECT_EQ(ReadAll(form), before);
  EXPECT_EQ(fs::last_write_time(form), modified);
  const std::vector<records::Record> all = records::OpenStore(db_.string())->FetchAll("admision");
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(ValueOf(all[0], "nombre"), Variant(u"ANA LÓPES"));
}

// F2 on a form that keeps records saves the form file with the entries it
// held: neither a half-typed patient nor a stored one being browsed reaches
// it, so the next clerk opens it empty (the terminal changes no setting, so
// the file keeps its bytes). The store has what was submitted.
TEST_F(TerminalRecordsTest, F2WritesNoPatientIntoTheFormFile) {
  const fs::path form = dir_ / "admision.json";
  fs::copy_file(KIVINPUT_EXAMPLES_DIR "/forms/admision.json", form);
  const std::string before = ReadAll(form);
  std::vector<std::string> program = Program();
  program[1] = form.string();
  {
    TmuxTerminal term(program);
    ASSERT_TRUE(StatusHas(term, "Registro nuevo (0 guardados)")) << term.Screen();
    term.Type("ana lópez");
    term.Keys({"Tab"});
    term.Type("0202");  // half a birth date
    term.Keys({"F2"});
    ASSERT_TRUE(StatusHas(term, "Saved ")) << term.Screen();
    EXPECT_EQ(ReadAll(form), before) << "a half-typed patient";
    term.Type("1980");
    term.Keys({"F9"});
    ASSERT_TRUE(StatusHas(term, "Registro 1 guardado")) << term.Screen();
    term.Keys({"PPage"});
    ASSERT_TRUE(StatusHas(term, "Registro 1 de 1")) << term.Screen();
    ASSERT_TRUE(term.WaitForText("ANA LÓPEZ")) << term.Screen();
    term.Keys({"F2"});
    ASSERT_TRUE(StatusHas(term, "Saved ")) << term.Screen();
    EXPECT_EQ(ReadAll(form), before) << "a stored patient browsed";
    term.Keys({"F10"});
    ASSERT_TRUE(term.WaitForExit()) << term.Screen();
  }
  // The next clerk opens the form with its fields empty.
  TmuxTerminal next(program);
  ASSERT_TRUE(StatusHas(next, "Registro nuevo (1 guardado)")) << next.Screen();
  EXPECT_EQ(next.Screen().find("ANA"), std::string::npos) << next.Screen();
  EXPECT_NE(next.Row(4).find("__/__/____"), std::string::npos) << next.Screen();
  next.Keys({"F10"});
  ASSERT_TRUE(next.WaitForExit()) << next.Screen();
}

}  // namespace
}  // namespace kiv::testing_terminal
