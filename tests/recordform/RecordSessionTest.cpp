// The record session on the intake form: submit refuses as a focus loss
// does, stores typed values, browses, updates and deletes; on a real SQLite
// file read back through the records library.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include <kivinput/headless/FormStorage.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/recordform/RecordSession.h>

namespace kiv {
namespace {

using ::testing::HasSubstr;
using persistence::PlacedControl;
using persistence::PlacedForm;
using recordform::RecordMove;
using recordform::RecordOutcome;
using recordform::RecordSession;

const std::filesystem::path kIntake = std::filesystem::path(KIVINPUT_EXAMPLES_DIR) / "forms" / "admision.json";

// The intake form as a host holds it, in es-ES on 22/12/2026.
struct IntakeForm {
  explicit IntakeForm(const std::filesystem::path& db) : hosted(persistence::LoadForm(kIntake, platform)) {
    std::vector<recordform::RecordField> fields;
    for (PlacedControl& c : hosted->Controls()) {
      if (c.field != nullptr) fields.push_back({c.control->StoredName(), c.field.get()});
    }
    session = RecordSession::Open(db.string(), *hosted->Record(), std::move(fields));
  }

  PlacedControl& Control(TextView name) { return *hosted->Find(name); }
  KivInput& Field(TextView name) { return *Control(name).field; }
  HeadlessEditSlot& Slot(TextView name) { return *Control(name).slot; }
  // The clerk clicks into the field and types.
  void Enter(TextView name, TextView typed) {
    hosted->Form().ToolkitMovedFocus(*Control(name).control);
    hosted->Form().Type(typed);
  }
  // A click on the submit button (tagged "canfocus": no check on the way).
  RecordOutcome Press() {
    hosted->Form().ToolkitMovedFocus(*Control(u"cmdAceptar").control);
    return session->Submit();
  }
  void FillGood() {
    Enter(u"txtNombre", u"maría garcía");
    Enter(u"txtNacimiento", u"12031985");
    Enter(u"txtVisita", u"15122026");
    Enter(u"txtImporte", u"125,50");
    Enter(u"txtLlegada", u"0930");
    Enter(u"txtVisitas", u"2");
  }
  // Two patients stored (MARÍA GARCÍA with every field, LUIS PÉREZ with
  // his name alone), the form on a new record; false when a submit failed.
  bool StoreTwo() {
    FillGood();
    if (Press().kind != RecordOutcome::Stored) return false;
    Enter(u"txtNombre", u"luis pérez");
    return Press().kind == RecordOutcome::Stored;
  }
  std::vector<Text> ClipTexts() {
    std::vector<Text> out;
    for (PlacedControl& c : hosted->Controls()) {
      if (c.field != nullptr) out.push_back(c.field->Box().GetClipText());
    }
    return out;
  }

  FixedLocaleProvider locale{RegionalSettings::ForLocale("es_ES")};
  FixedClock clock{oleaut::DateSerial(2026, 12, 22)};
  Platform platform{&locale, &clock};
  std::unique_ptr<PlacedForm> hosted;
  std::unique_ptr<RecordSession> session;
};

class RecordSessionTest : public ::testing::Test {
 protected:
  RecordSessionTest() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~RecordSessionTest() override { std::filesystem::remove_all(dir); }

  records::Record Only(const std::string& table = "admision") {
    auto store = records::OpenStore(db.string());
    const std::vector<records::Record> all = store->FetchAll(table);
    EXPECT_EQ(all.size(), 1u);
    return all.empty() ? records::Record{} : all.front();
  }
  static Variant ValueOf(const records::Record& r, std::string_view column) {
    for (const records::Value& v : r.values) {
      if (v.column == column) return v.value;
    }
    ADD_FAILURE() << "no column " << column;
    return {};
  }

  // One folder per test, removed whole: a parametrized test's name has a
  // '/', which would make the folder a subfolder of one left behind.
  static std::string ScratchName() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return "kivinput-recordsession-" + std::to_string(getpid()) + "-" + name;
  }
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ScratchName();
  std::filesystem::path db = dir / "admision.db";
};

// What a refusal shows: the message boxes and Error events of the field.
struct Shown {
  std::vector<MessageBoxCall> boxes;
  std::vector<RaisedEvent> errors;
};
Shown ShownBy(HeadlessEditSlot& slot, std::size_t boxesBefore, std::size_t eventsBefore) {
  Shown s;
  s.boxes.assign(slot.MessageBoxes().begin() + static_cast<std::ptrdiff_t>(boxesBefore), slot.MessageBoxes().end());
  for (std::size_t i = eventsBefore; i < slot.Events().size(); ++i) {
    if (slot.Events()[i].event == HostEvent::Error) s.errors.push_back(slot.Events()[i]);
  }
  return s;
}

struct RefusalCase {
  const char* name;
  const char16_t* field;
  const char16_t* typed;
  bool msgBox;
  bool allowEmpty;
};

class SubmitRefusalTest : public RecordSessionTest, public ::testing::WithParamInterface<RefusalCase> {};

// The same entry refused twice: once by leaving the field for the next one,
// once by a submit with every other field right. Both show the same message
// box (or raise the same Error), and the submit leaves the focus in the
// field and stores nothing.
TEST_P(SubmitRefusalTest, RefusesAsTheFocusLossDoes) {
  const RefusalCase& c = GetParam();
  Shown onFocusLoss;
  {
    IntakeForm form(dir / "loss.db");
    form.Field(c.field).PutAllowMsgBox(c.msgBox);
    form.Field(c.field).PutAllowEmpty(c.allowEmpty);
    form.Enter(c.field, c.typed);
    HeadlessEditSlot& slot = form.Slot(c.field);
    const std::size_t boxes = slot.MessageBoxes().size(), events = slot.Events().size();
    // A click into another field (the button is tagged "canfocus": leaving
    // for it checks nothing).
    const Text other = Text(c.field) == u"txtNombre" ? u"txtNacimiento" : u"txtNombre";
    form.hosted->Form().ToolkitMovedFocus(*form.Control(other).control);
    onFocusLoss = ShownBy(slot, boxes, events);
  }
  IntakeForm form(db);
  form.FillGood();
  form.Field(c.field).PutAllowMsgBox(c.msgBox);
  form.Field(c.field).PutAllowEmpty(c.allowEmpty);
  form.Field(c.field).PutText(Text());
  form.Enter(c.field, c.typed);
  HeadlessEditSlot& slot = form.Slot(c.field);
  const std::size_t boxes = slot.MessageBoxes().size(), events = slot.Events().size();
  const RecordOutcome r = form.Press();
  const Shown onSubmit = ShownBy(slot, boxes, events);

  EXPECT_EQ(r.kind, RecordOutcome::Refused);
  EXPECT_EQ(form.session->Fields().at(r.field).name, Text(c.field));
  EXPECT_EQ(onSubmit.boxes, onFocusLoss.boxes);
  EXPECT_EQ(onSubmit.errors, onFocusLoss.errors);
  EXPECT_EQ(onFocusLoss.boxes.size() + onFocusLoss.errors.size(), 1u) << "each case is one refusal";
  EXPECT_EQ(form.hosted->Form().Active(), form.Control(c.field).control) << "the focus goes to the refused field";
  EXPECT_EQ(form.session->Store().Count("admision"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Intake, SubmitRefusalTest,
    ::testing::Values(
        RefusalCase{"VisitBeforeThisMonth", u"txtVisita", u"01112026", true, true},
        RefusalCase{"VisitBeforeThisMonthAsError", u"txtVisita", u"01112026", false, true},
        RefusalCase{"BirthInTheFuture", u"txtNacimiento", u"01012030", true, true},
        RefusalCase{"NoVisits", u"txtVisitas", u"0", true, true},
        RefusalCase{"NoVisitsAsError", u"txtVisitas", u"0", false, true},
        RefusalCase{"ArrivalAt25Hours", u"txtLlegada", u"2599", true, true},
        RefusalCase{"NegativeAmountAsError", u"txtImporte", u"-5", false, true},
        // No code: a message box only, also the same text on both roads.
        RefusalCase{"EmptyNameRefused", u"txtNombre", u"", true, false}),
    [](const ::testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

// An empty entry that AllowEmpty refuses in event mode shows nothing on a
// focus loss; a submit shows nothing either, but keeps the focus there and
// stores nothing.
TEST_F(RecordSessionTest, AnEmptyEntryRefusedSilentlyStillStopsTheSubmit) {
  IntakeForm form(db);
  form.FillGood();
  KivInput& name = form.Field(u"txtNombre");
  name.PutAllowMsgBox(false);
  name.PutAllowEmpty(false);
  name.PutText(Text());
  const RecordOutcome r = form.Press();
  EXPECT_EQ(r.kind, RecordOutcome::Refused);
  EXPECT_EQ(r.field, 0u);
  EXPECT_TRUE(form.Slot(u"txtNombre").MessageBoxes().empty());
  EXPECT_EQ(form.hosted->Form().Active(), form.Control(u"txtNombre").control);
  EXPECT_EQ(form.session->Store().Count("admision"), 0);
}

// Two wrong fields: the first in tab order is refused first, and once it is
// right, the next.
TEST_F(RecordSessionTest, RefusesInTabOrder) {
  IntakeForm form(db);
  form.FillGood();
  form.Field(u"txtVisitas").PutText(u"0");
  form.Field(u"txtNacimiento").PutText(u"01/01/2030");
  RecordOutcome r = form.Press();
  ASSERT_EQ(r.kind, RecordOutcome::Refused);
  EXPECT_EQ(form.session->Fields().at(r.field).name, u"txtNacimiento");
  form.hosted->Form().Type(u"01011990");
  r = form.Press();
  ASSERT_EQ(r.kind, RecordOutcome::Refused);
  EXPECT_EQ(form.session->Fields().at(r.field).name, u"txtVisitas");
  form.hosted->Form().Type(u"3");
  EXPECT_EQ(form.Press().kind, RecordOutcome::Stored);
}

TEST_F(RecordSessionTest, StoresTheTypedValuesAndClearsTheForm) {
  IntakeForm form(db);
  form.FillGood();
  const RecordOutcome r = form.Press();
  ASSERT_EQ(r.kind, RecordOutcome::Stored) << ToUtf8(r.message);
  EXPECT_EQ(r.message, u"Registro 1 guardado");
  EXPECT_EQ(form.session->Position(), u"Registro nuevo (1 guardado)");
  EXPECT_EQ(form.ClipTexts(), std::vector<Text>(6)) << "cleared for the next record";
  EXPECT_EQ(form.hosted->Form().Active(), form.Control(u"txtNombre").control);

  const records::Record stored = Only();
  EXPECT_EQ(ValueOf(stored, "nombre"), Variant(u"MARÍA GARCÍA"));
  EXPECT_EQ(ValueOf(stored, "nacimiento"), Variant::Date(oleaut::DateSerial(1985, 3, 12)));
  EXPECT_EQ(ValueOf(stored, "visita"), Variant::Date(oleaut::DateSerial(2026, 12, 15)));
  EXPECT_EQ(ValueOf(stored, "importe"), Variant(u"125.50"));  // as typed, "125,50"
  EXPECT_EQ(ValueOf(stored, "llegada"), Variant::Date(9.5 / 24));
  EXPECT_EQ(ValueOf(stored, "visitas"), Variant::Integer(2));
}

TEST_F(RecordSessionTest, EmptyEntriesAreNullAndABlankFormStoresNothing) {
  IntakeForm form(db);
  const RecordOutcome blank = form.Press();
  EXPECT_EQ(blank.kind, RecordOutcome::Kept);
  EXPECT_THAT(ToUtf8(blank.message), HasSubstr("nada que guardar"));
  EXPECT_EQ(form.session->Store().Count("admision"), 0);

  form.Enter(u"txtNombre", u"ana");
  ASSERT_EQ(form.Press().kind, RecordOutcome::Stored);
  const records::Record stored = Only();
  EXPECT_EQ(ValueOf(stored, "nombre"), Variant(u"ANA"));
  for (const char* column : {"nacimiento", "visita", "importe", "llegada", "visitas"}) {
    EXPECT_TRUE(ValueOf(stored, column).IsEmpty()) << column;
  }
}

// More digits than a double holds: the store gets the digits typed.
TEST_F(RecordSessionTest, ARealNumberKeepsEveryDigitTyped) {
  IntakeForm form(db);
  form.FillGood();
  form.Field(u"txtImporte").PutText(u"9007199254740993,07");
  ASSERT_EQ(form.Press().kind, RecordOutcome::Stored);
  EXPECT_EQ(ValueOf(Only(), "importe"), Variant(u"9007199254740993.07"));
  ASSERT_EQ(form.session->Move(RecordMove::Last).kind, RecordOutcome::Shown);
  EXPECT_EQ(form.Field(u"txtImporte").GetText(), u"9007199254740993,07");
}

// A number field without bounds passes the check with no number in it; the
// submit refuses to store NULL for what the clerk typed.
TEST_F(RecordSessionTest, AnEntryWithNoValueOfItsTypeIsNotStoredAsNull) {
  IntakeForm form(db);
  form.FillGood();
  KivInput& visits = form.Field(u"txtVisitas");
  visits.PutMinNum(Variant(u""));
  visits.PutMaxNum(Variant(u""));
  visits.PutMaxLength(0);
  visits.PutText(u"40000");  // beyond an Integer
  ASSERT_TRUE(visits.IsAcceptable());
  const RecordOutcome r = form.Press();
  EXPECT_EQ(r.kind, RecordOutcome::Refused);
  EXPECT_THAT(ToUtf8(r.message), HasSubstr("txtVisitas"));
  EXPECT_EQ(form.hosted->Form().Active(), form.Control(u"txtVisitas").control);
  EXPECT_EQ(form.session->Store().Count("admision"), 0);
}

TEST_F(RecordSessionTest, BrowsesShowsUpdatesAndDeletes) {
  IntakeForm form(db);
  form.FillGood();
  ASSERT_EQ(form.Press().kind, RecordOutcome::Stored);
  form.Enter(u"txtNombre", u"luis pérez");
  form.Enter(u"txtVisitas", u"7");
  ASSERT_EQ(form.Press().message, u"Registro 2 guardado");

  // Back to the first: each field shows the value as it would show it typed.
  RecordOutcome r = form.session->Move(RecordMove::Previous);
  EXPECT_EQ(r.message, u"Registro 2 de 2");
  r = form.session->Move(RecordMove::Previous);
  EXPECT_EQ(r.message, u"Registro 1 de 2");
  EXPECT_EQ(form.session->Move(RecordMove::Previous).message, u"Registro 1 de 2") << "no record before the first";
  EXPECT_EQ(form.Field(u"txtNombre").GetText(), u"MARÍA GARCÍA");
  EXPECT_EQ(form.Field(u"txtNacimiento").GetText(), u"12/03/1985");
  EXPECT_EQ(form.Field(u"txtVisita").GetText(), u"15/12/2026");
  EXPECT_EQ(form.Field(u"txtImporte").GetText(), u"125,50");
  EXPECT_EQ(form.Field(u"txtLlegada").GetText(), u"09:30");
  EXPECT_EQ(form.Field(u"txtVisitas").GetText(), u"2");
  for (PlacedControl& c : form.hosted->Controls()) {
    if (c.field != nullptr) {
      EXPECT_TRUE(c.field->IsAcceptable()) << ToUtf8(c.control->StoredName());
    }
  }

  // A submit of a shown record changes it; nothing is added.
  form.Field(u"txtImporte").PutText(u"80,25");
  r = form.Press();
  EXPECT_EQ(r.kind, RecordOutcome::Updated);
  EXPECT_EQ(r.message, u"Registro 1 actualizado");
  EXPECT_EQ(form.Field(u"txtImporte").GetText(), u"80,25") << "the record stays shown";
  auto store = records::OpenStore(db.string());
  const std::vector<records::Record> all = store->FetchAll("admision");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(ValueOf(all[0], "importe"), Variant(u"80.25"));
  EXPECT_EQ(ValueOf(all[1], "nombre"), Variant(u"LUIS PÉREZ"));

  // After the last comes a new empty record.
  EXPECT_EQ(form.session->Move(RecordMove::Last).message, u"Registro 2 de 2");
  EXPECT_EQ(form.session->Move(RecordMove::Next).message, u"Registro nuevo (2 guardados)");
  EXPECT_EQ(form.ClipTexts(), std::vector<Text>(6));

  // Delete asks; no keeps it, yes removes it and shows the one after.
  form.session->Move(RecordMove::First);
  Text asked;
  r = form.session->Delete([&](const Text& q) {
    asked = q;
    return false;
  });
  EXPECT_EQ(r.kind, RecordOutcome::Kept);
  EXPECT_EQ(asked, u"¿Borrar el registro 1?");
  EXPECT_EQ(store->Count("admision"), 2);
  r = form.session->Delete([](const Text&) { return true; });
  EXPECT_EQ(r.kind, RecordOutcome::Deleted);
  EXPECT_EQ(r.message, u"Registro 1 borrado");
  EXPECT_EQ(form.session->Position(), u"Registro 1 de 1");
  EXPECT_EQ(form.Field(u"txtNombre").GetText(), u"LUIS PÉREZ");
  EXPECT_EQ(store->Count("admision"), 1);
}

// Whether the fields hold an entry not stored, the question a runner asks
// before it quits: against what the session last showed, cleared or stored.
// Each case starts with two records stored and the form on a new one.
TEST_F(RecordSessionTest, AnUnsavedEntryIsWhatDiffersFromWhatTheSessionLastShowed) {
  const struct {
    const char* name;
    std::function<void(IntakeForm&)> steps;
    bool unsaved;
  } cases[] = {
      {"a new record, nothing typed", [](IntakeForm&) {}, false},
      {"a new record, a name typed", [](IntakeForm& f) { f.Enter(u"txtNombre", u"ana"); }, true},
      {"a new record, a name typed and rubbed out",
       [](IntakeForm& f) {
         f.Enter(u"txtNombre", u"a");
         f.hosted->Form().PressKey(vk::Back, 0, u'\b');
       },
       false},
      {"a new record, half a date typed", [](IntakeForm& f) { f.Enter(u"txtNacimiento", u"12"); }, true},
      {"a shown record, unchanged", [](IntakeForm& f) { f.session->Move(RecordMove::First); }, false},
      {"a shown record, one field changed",
       [](IntakeForm& f) {
         f.session->Move(RecordMove::First);
         f.Field(u"txtImporte").PutText(u"80,25");
       },
       true},
      {"a shown record, changed and moved from (the change dropped) and back",
       [](IntakeForm& f) {
         f.session->Move(RecordMove::First);
         f.Field(u"txtImporte").PutText(u"80,25");
         f.session->Move(RecordMove::Next, [](const Text&) { return true; });
         f.session->Move(RecordMove::Previous);
       },
       false},
      {"a new record right after its submit",
       [](IntakeForm& f) {
         f.Enter(u"txtNombre", u"ana");
         EXPECT_EQ(f.Press().kind, RecordOutcome::Stored);
       },
       false},
      {"a shown record right after its change was submitted",
       [](IntakeForm& f) {
         f.session->Move(RecordMove::First);
         f.Field(u"txtImporte").PutText(u"80,25");
         EXPECT_EQ(f.Press().kind, RecordOutcome::Updated);
       },
       false},
      {"a new record whose submit was refused",
       [](IntakeForm& f) {
         f.Enter(u"txtNombre", u"ana");
         f.Enter(u"txtNacimiento", u"1203");
         EXPECT_EQ(f.Press().kind, RecordOutcome::Refused);
       },
       true},
      {"after a delete, the next record shown",
       [](IntakeForm& f) {
         f.session->Move(RecordMove::First);
         EXPECT_EQ(f.session->Delete([](const Text&) { return true; }).kind, RecordOutcome::Deleted);
       },
       false},
      {"a changed record whose delete was answered no",
       [](IntakeForm& f) {
         f.session->Move(RecordMove::First);
         f.Field(u"txtImporte").PutText(u"80,25");
         EXPECT_EQ(f.session->Delete([](const Text&) { return false; }).kind, RecordOutcome::Kept);
       },
       true},
      {"a changed record cleared by a move to a new one, the change dropped",
       [](IntakeForm& f) {
         f.session->Move(RecordMove::Last);
         f.Field(u"txtImporte").PutText(u"80,25");
         f.session->Move(RecordMove::New, [](const Text&) { return true; });
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = dir / (std::string(c.name) + ".db");
    IntakeForm form(file);
    ASSERT_TRUE(form.StoreTwo());
    ASSERT_FALSE(form.session->HasUnsavedEntry()) << "the form right after its submits";
    c.steps(form);
    EXPECT_EQ(form.session->HasUnsavedEntry(), c.unsaved);
  }
  EXPECT_EQ(RecordSession::UnsavedEntryQuestion(), u"El registro no está guardado. ¿Salir sin guardarlo?");
}

// A move that would drop an entry not stored asks first, and only a yes
// drops it; a no (or no one to ask) keeps the entry and the focus where they
// were and shows nothing else. Each case starts with two records stored
// (MARÍA GARCÍA with 125,50, LUIS PÉREZ) and the form on a new record.
TEST_F(RecordSessionTest, AMoveAsksBeforeItDropsAnEntryNotStored) {
  enum Answer { None, No, Yes };  // None: Move without anyone to ask
  // The first record shown and its amount changed.
  const auto changeFirst = [](IntakeForm& f) {
    f.session->Move(RecordMove::First);
    f.Field(u"txtImporte").PutText(u"80,25");
  };
  const struct {
    const char* name;
    std::function<void(IntakeForm&)> before;
    RecordMove move;
    Answer answer;
    bool asked;
    RecordOutcome::Kind kind;
    const char16_t* position;  // after the move
    const char16_t* nombre;    // txtNombre after the move
    const char16_t* importe;   // txtImporte after the move
    const char16_t* stored = u"125.50";  // the first record's importe in the store then
  } cases[] = {
      {"no entry: the last shown", [](IntakeForm&) {}, RecordMove::Previous, No, false, RecordOutcome::Shown,
       u"Registro 2 de 2", u"LUIS PÉREZ", u""},
      {"a new entry typed, answered no", [](IntakeForm& f) { f.Enter(u"txtNombre", u"ana"); }, RecordMove::Previous,
       No, true, RecordOutcome::Kept, u"Registro nuevo (2 guardados)", u"ANA", u""},
      {"a new entry typed, no one to ask", [](IntakeForm& f) { f.Enter(u"txtNombre", u"ana"); },
       RecordMove::First, None, false, RecordOutcome::Kept, u"Registro nuevo (2 guardados)", u"ANA", u""},
      {"a new entry typed, answered yes", [](IntakeForm& f) { f.Enter(u"txtNombre", u"ana"); }, RecordMove::First,
       Yes, true, RecordOutcome::Shown, u"Registro 1 de 2", u"MARÍA GARCÍA", u"125,50"},
      {"a new entry typed, Next goes nowhere", [](IntakeForm& f) { f.Enter(u"txtNombre", u"ana"); },
       RecordMove::Next, No, false, RecordOutcome::Shown, u"Registro nuevo (2 guardados)", u"ANA", u""},
      {"a new entry typed, New goes nowhere", [](IntakeForm& f) { f.Enter(u"txtNombre", u"ana"); },
       RecordMove::New, No, false, RecordOutcome::Shown, u"Registro nuevo (2 guardados)", u"ANA", u""},
      {"a shown record unchanged", [](IntakeForm& f) { f.session->Move(RecordMove::First); }, RecordMove::Next, No,
       false, RecordOutcome::Shown, u"Registro 2 de 2", u"LUIS PÉREZ", u""},
      {"a shown record changed, answered no",
       changeFirst,
       RecordMove::Next, No, true, RecordOutcome::Kept, u"Registro 1 de 2", u"MARÍA GARCÍA", u"80,25"},
      {"a shown record changed, a new record asked for, answered no",
       changeFirst,
       RecordMove::New, No, true, RecordOutcome::Kept, u"Registro 1 de 2", u"MARÍA GARCÍA", u"80,25"},
      {"a shown record changed, answered yes",
       changeFirst,
       RecordMove::Last, Yes, true, RecordOutcome::Shown, u"Registro 2 de 2", u"LUIS PÉREZ", u""},
      {"a shown record changed, Previous on the first goes nowhere",
       changeFirst,
       RecordMove::Previous, No, false, RecordOutcome::Shown, u"Registro 1 de 2", u"MARÍA GARCÍA", u"80,25"},
      {"after the submit of a new record",
       [](IntakeForm& f) {
         f.Enter(u"txtNombre", u"ana");
         EXPECT_EQ(f.Press().kind, RecordOutcome::Stored);
       },
       RecordMove::Previous, No, false, RecordOutcome::Shown, u"Registro 3 de 3", u"ANA", u""},
      {"after the submit of a changed record",
       [](IntakeForm& f) {
         f.session->Move(RecordMove::First);
         f.Field(u"txtImporte").PutText(u"80,25");
         EXPECT_EQ(f.Press().kind, RecordOutcome::Updated);
       },
       RecordMove::Next, No, false, RecordOutcome::Shown, u"Registro 2 de 2", u"LUIS PÉREZ", u"", u"80.25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = dir / (std::string(c.name) + ".db");
    IntakeForm form(file);
    ASSERT_TRUE(form.StoreTwo());
    c.before(form);
    const IControlView* focused = &form.hosted->Form().ActiveControl();
    std::vector<Text> questions;
    const std::function<bool(const Text&)> answer = [&](const Text& q) {
      questions.push_back(q);
      return c.answer == Yes;
    };
    const RecordOutcome r = form.session->Move(c.move, c.answer == None ? nullptr : answer);
    EXPECT_EQ(questions, c.asked ? std::vector<Text>{RecordSession::DiscardEntryQuestion()} : std::vector<Text>{});
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(form.session->Position(), c.position);
    EXPECT_EQ(form.Field(u"txtNombre").GetText(), c.nombre);
    EXPECT_EQ(form.Field(u"txtImporte").GetText(), c.importe);
    if (r.kind == RecordOutcome::Kept) {
      EXPECT_EQ(&form.hosted->Form().ActiveControl(), focused) << "the focus where it was";
      EXPECT_TRUE(form.session->HasUnsavedEntry()) << "the entry still not stored";
    }
    // A move changes no stored record: only a submit does.
    const std::vector<records::Record> all = records::OpenStore(file.string())->FetchAll("admision");
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(ValueOf(all[0], "importe"), Variant(c.stored));
  }
  EXPECT_EQ(RecordSession::DiscardEntryQuestion(), u"El registro no está guardado. ¿Descartar los cambios?");
}

// Records other counters add are seen at the next move.
TEST_F(RecordSessionTest, TwoCountersShareOneFile) {
  IntakeForm a(db), b(db);
  a.FillGood();
  ASSERT_EQ(a.Press().kind, RecordOutcome::Stored);
  b.Enter(u"txtNombre", u"luis");
  EXPECT_EQ(b.Press().message, u"Registro 2 guardado");
  EXPECT_EQ(a.session->Move(RecordMove::Last).message, u"Registro 2 de 2");
  EXPECT_EQ(a.Field(u"txtNombre").GetText(), u"LUIS");
}

// The confirmation's number and the new record's line, with two counters
// storing into one file in turns and one of them deleting: each is the
// place the record has at that moment, not what the session saw last.
TEST_F(RecordSessionTest, ConfirmationsCountTheOtherCountersRecords) {
  IntakeForm a(db), b(db);
  struct Step {
    const char* what;
    bool atB;
    bool deleteFirst;  // the counter shows its first record and deletes it
    const char16_t* stored;
    const char16_t* line;
  };
  const Step steps[] = {
      {"a's first", false, false, u"Registro 1 guardado", u"Registro nuevo (1 guardado)"},
      {"b after a's, unseen by b", true, false, u"Registro 2 guardado", u"Registro nuevo (2 guardados)"},
      {"a after b's", false, false, u"Registro 3 guardado", u"Registro nuevo (3 guardados)"},
      {"b deletes the first", true, true, nullptr, nullptr},
      {"a after b's delete", false, false, u"Registro 3 guardado", u"Registro nuevo (3 guardados)"},
      {"b after it", true, false, u"Registro 4 guardado", u"Registro nuevo (4 guardados)"},
  };
  int n = 0;
  for (const Step& s : steps) {
    IntakeForm& at = s.atB ? b : a;
    if (s.deleteFirst) {
      ASSERT_EQ(at.session->Move(RecordMove::First).kind, RecordOutcome::Shown) << s.what;
      ASSERT_EQ(at.session->Delete([](const Text&) { return true; }).kind, RecordOutcome::Deleted) << s.what;
      ASSERT_EQ(at.session->Move(RecordMove::New).kind, RecordOutcome::Shown) << s.what;
      continue;
    }
    at.Enter(u"txtNombre", FromUtf8("paciente " + std::to_string(++n)));
    const RecordOutcome r = at.Press();
    ASSERT_EQ(r.kind, RecordOutcome::Stored) << s.what << ": " << ToUtf8(r.message);
    EXPECT_EQ(r.message, s.stored) << s.what;
    EXPECT_EQ(at.session->Position(), s.line) << s.what;
  }
  // The last confirmed record is the last when browsed.
  EXPECT_EQ(a.session->Move(RecordMove::Last).message, u"Registro 4 de 4");
  EXPECT_EQ(a.Field(u"txtNombre").GetText(), u"PACIENTE 5");
}

// A store that fails leaves the record on the screen and stores nothing;
// once the store works again, the same submit stores the record once.
TEST_F(RecordSessionTest, AFailedSubmitKeepsTheRecordAndALaterOneStoresItOnce) {
  IntakeForm form(db);
  form.FillGood();
  const auto onTheScreen = form.ClipTexts();
  // Another program takes the table away under the open session.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db.string().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "DROP TABLE admision", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  const RecordOutcome failed = form.Press();
  EXPECT_EQ(failed.kind, RecordOutcome::Failed);
  EXPECT_THAT(ToUtf8(failed.message), HasSubstr("admision"));
  EXPECT_EQ(form.ClipTexts(), onTheScreen) << "the record stays on the screen";

  records::OpenStore(db.string())->EnsureTable(form.session->Schema());
  const RecordOutcome stored = form.Press();
  EXPECT_EQ(stored.kind, RecordOutcome::Stored) << ToUtf8(stored.message);
  EXPECT_EQ(ValueOf(Only(), "nombre"), Variant(u"MARÍA GARCÍA"));
}

// A table whose column does not fit the form is refused, naming it.
TEST_F(RecordSessionTest, ATableThatDoesNotFitTheFormIsRefused) {
  {
    auto store = records::OpenStore(db.string());
    store->EnsureTable({"admision", {{"visitas", records::ColumnType::Text}}});
  }
  try {
    IntakeForm form(db);
    FAIL() << "the session opened";
  } catch (const records::RecordsError& e) {
    EXPECT_EQ(e.kind(), records::ErrorKind::TypeMismatch);
    EXPECT_THAT(e.what(), HasSubstr("admision"));
    EXPECT_THAT(e.what(), HasSubstr("visitas"));
  }
}

}  // namespace
}  // namespace kiv
