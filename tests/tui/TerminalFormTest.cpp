// The terminal container without a screen: keys and clicks delivered as the
// front end delivers them, message boxes answered by a stand-in for the
// screen's dialogs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include <kivinput/headless/FormStorage.h>
#include <kivinput/persistence/FormFileError.h>
#include <kivinput/platform/interfaces/Keys.h>
#include <kivinput/platform/oleaut/CivilDate.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/tui/TerminalForm.h>

namespace kiv::tui {
namespace {

namespace fs = std::filesystem;

struct Shown {
  Text prompt;
  std::int32_t style;
  Text caption;
};

class Dialogs final : public ITerminalDialogs {
 public:
  std::int32_t MessageBox(const Text& prompt, std::int32_t style, const Text& caption) override {
    shown.push_back({prompt, style, caption});
    if (whileShown) whileShown();
    return msgbox::AnswerOk;
  }
  std::vector<Shown> shown;
  std::function<void()> whileShown;
};

class IntakeForm : public ::testing::Test {
 protected:
  void SetUp() override {
    form = TerminalForm::Load(KIVINPUT_EXAMPLES_DIR "/forms/admision-v2.json", platform, dialogs);
    form->Start();
  }
  TerminalEditSlot& Slot(std::size_t tabIndex) { return static_cast<TerminalEditSlot&>(*form->Controls()[tabIndex]); }
  void Type(std::u16string_view text) {
    for (const char16_t c : text) form->Key({MaskedEditBox::KeyCodeFor(c), 0, c});
  }
  void Tab(bool back = false) {
    form->Key({vk::Tab, static_cast<std::int16_t>(back ? keymod::Shift : 0), keychar::Tab});
  }

  FixedLocaleProvider locale{RegionalSettings::ForLocale("es_ES")};
  FixedClock clock{static_cast<double>(oleaut::DaysFromCivil(2026, 12, 22))};
  Platform platform{&locale, &clock};
  Dialogs dialogs;
  std::unique_ptr<TerminalForm> form;
};

TEST_F(IntakeForm, LoadsControlsInTabOrderWithTheirLabelsAndGivesTheFirstTheFocus) {
  ASSERT_EQ(form->Controls().size(), 7U);
  EXPECT_EQ(form->Caption(), u"Admisión de pacientes");
  EXPECT_EQ(form->Focused(), form->Controls()[0]);
  ASSERT_NE(form->LabelOf(*form->Controls()[1]), nullptr);
  EXPECT_EQ(form->LabelOf(*form->Controls()[1])->caption, u"Fecha de nacimiento");
  EXPECT_EQ(form->LabelOf(*form->Controls()[6]), nullptr) << "the button has no label before it";
  EXPECT_FALSE(form->Changed()) << "what loading announces is no change";
}

TEST_F(IntakeForm, ARefusedDateShowsItsMessageBoxAndKeepsTheFocusWithTheTextSelected) {
  Tab();
  Tab();
  Type(u"01011990");
  // While the box is up, the focus is back in the field.
  TerminalControl* focusedDuringBox = nullptr;
  dialogs.whileShown = [&] { focusedDuringBox = form->Focused(); };
  Tab();
  ASSERT_EQ(dialogs.shown.size(), 1U);
  EXPECT_EQ(dialogs.shown[0].prompt, u"Rango: 01/12/2026 ... 31/12/2026");
  EXPECT_EQ(dialogs.shown[0].style, msgbox::Information);
  EXPECT_EQ(dialogs.shown[0].caption, u"KivInput");
  EXPECT_EQ(focusedDuringBox, &Slot(2));
  EXPECT_EQ(form->Focused(), &Slot(2));
  EXPECT_EQ(Slot(2).Box().Anchor(), 0U);
  EXPECT_EQ(Slot(2).Box().Caret(), 10U);
  EXPECT_TRUE(form->Changed());
}

TEST_F(IntakeForm, EnterMovesOnAsATabShiftTabGoesBackAndSpaceClicksAButton) {
  form->Key({vk::Return, 0, keychar::Enter});
  EXPECT_EQ(form->Focused(), &Slot(1));
  Tab(true);
  EXPECT_EQ(form->Focused(), &Slot(0));
  Tab(true);
  EXPECT_EQ(form->Focused(), form->Controls()[6]) << "round to the button";
  form->Key({vk::Space, 0, u' '});
  EXPECT_EQ(form->Status(), u"cmdAceptar: Click") << "a file gives the button no action";
  EXPECT_EQ(form->Focused(), form->Controls()[6]);
}

TEST_F(IntakeForm, AClickFocusesAFieldAndPlacesTheCaretUnlessARefusedEntryKeepsTheFocus) {
  form->Click(Slot(1), 3);
  EXPECT_EQ(form->Focused(), &Slot(1));
  EXPECT_EQ(Slot(1).Box().Caret(), 3U);
  EXPECT_EQ(Slot(1).Box().Anchor(), 3U);

  form->Click(Slot(2), 0);
  Type(u"01011990");
  form->Click(Slot(0), 2);
  EXPECT_EQ(dialogs.shown.size(), 1U);
  EXPECT_EQ(form->Focused(), &Slot(2));
  EXPECT_EQ(Slot(2).Box().Anchor(), 0U) << "the text selected again, the click's caret not placed";
  EXPECT_EQ(Slot(2).Box().Caret(), 10U);
}

TEST_F(IntakeForm, AFormWithItsLocaleAndRecordWritesThemBack) {
  // The intake form with a record, in version 3: loaded and written again,
  // nothing typed, it gives its own bytes.
  persistence::FormDocument doc = persistence::ReadFormFile(KIVINPUT_EXAMPLES_DIR "/forms/admision.json");
  ASSERT_EQ(doc.locale, u"es-ES");
  doc.record = persistence::FormRecordSpec{u"admision", {{u"txtNombre", u"nombre"}}, u"cmdAceptar"};
  const std::string text = persistence::WriteFormDocument(doc, "admision.json");
  Dialogs other;
  auto loaded = TerminalForm::Load(persistence::ReadFormDocument(text, "admision.json"), "admision.json", platform,
                                   other);
  EXPECT_EQ(loaded->Locale(), u"es-ES");
  EXPECT_EQ(persistence::WriteFormDocument(loaded->Capture(), "admision.json"), text);
}

// The stored text a document gives the control `name`; "<none>" when it
// leaves it out (at its default).
std::string StoredText(const persistence::FormDocument& doc, TextView name) {
  for (const persistence::ControlRecord& r : doc.controls) {
    if (r.name != name) continue;
    const Variant* v = r.properties.Find(u"Text");
    return v != nullptr ? ToUtf8(v->AsString()) : "<none>";
  }
  return "<no control>";
}

// While the form's entries are kept as records, a save keeps each field's
// entry as the file held it (a field added since, as a new field's), and a
// changed setting is saved; without records the typed entries are the form's.
TEST_F(IntakeForm, WhileRecordsAreKeptASaveKeepsTheFilesEntries) {
  const struct {
    bool recordsKept;
    const char* nombre;      // the saved Text of txtNombre
    const char* nacimiento;  // of txtNacimiento
    const char* added;       // of a field added after the load
  } cases[] = {
      {false, "ANA", "12/03/1985", "x"},
      {true, "<none>", "__/__/____", "<none>"},
  };
  for (const auto& c : cases) {
    form = TerminalForm::Load(KIVINPUT_EXAMPLES_DIR "/forms/admision.json", platform, dialogs);
    form->SetRecordsKept(c.recordsKept);
    form->AddField(u"txtNota", {240, 3000, 1200, 300});
    form->Start();
    Type(u"ana");
    Tab();
    Type(u"12031985");
    Slot(0).Field().PutMaxLength(20);
    static_cast<TerminalEditSlot&>(*form->Controls().back()).Field().PutText(u"x");
    ASSERT_EQ(Slot(0).Box().GetText(), u"ANA");
    const persistence::FormDocument saved = form->Capture();
    EXPECT_EQ(StoredText(saved, u"txtNombre"), c.nombre) << c.recordsKept;
    EXPECT_EQ(StoredText(saved, u"txtNacimiento"), c.nacimiento) << c.recordsKept;
    EXPECT_EQ(StoredText(saved, u"txtNota"), c.added) << c.recordsKept;
    const Variant* maxLength = saved.controls[1].properties.Find(u"MaxLength");
    ASSERT_NE(maxLength, nullptr);
    EXPECT_EQ(*maxLength, Variant::Integer(20)) << "the setting is the form's, records or not";
  }
}

TEST_F(IntakeForm, SavesAtomicallyAndSaysSoInTheStatusLine) {
  const fs::path dir = fs::temp_directory_path() / ("kivinput-tui-form-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "admision.json";
  Type(u"ana");
  ASSERT_TRUE(form->Changed());
  ASSERT_TRUE(form->Save(file));
  EXPECT_FALSE(form->Changed());
  EXPECT_EQ(form->Status().rfind(u"Saved ", 0), 0U);
  // The file loads back with what was typed; with the caret where it was
  // (loading puts the text last, which collapses the selection) the form
  // saves the same file again.
  Dialogs other;
  auto again = TerminalForm::Load(file, platform, other);
  TerminalEditSlot& nombre = static_cast<TerminalEditSlot&>(*again->Controls()[0]);
  EXPECT_EQ(nombre.Box().GetText(), u"ANA");
  nombre.Box().Select(3, 3);
  std::ifstream in(file, std::ios::binary);
  std::ostringstream saved;
  saved << in.rdbuf();
  EXPECT_EQ(persistence::WriteFormDocument(again->Capture(), ""), saved.str());

  // A save that cannot be made leaves the form changed and says why.
  Type(u"x");
  EXPECT_FALSE(form->Save(dir / "missing" / "admision.json"));
  EXPECT_TRUE(form->Changed());
  EXPECT_EQ(form->Status().rfind(u"Not saved: ", 0), 0U);
  fs::remove_all(dir);
}

TEST(TerminalForm, AFormItCannotBuildIsRefusedWithTheMessageEveryFrontEndGives) {
  FixedLocaleProvider locale{RegionalSettings::ForLocale("es_ES")};
  FixedClock clock{static_cast<double>(oleaut::DaysFromCivil(1998, 3, 15))};
  const Platform platform{&locale, &clock};
  for (const char* name : {"unknown-class.json", "refused-value.json"}) {
    SCOPED_TRACE(name);
    const std::string file = std::string(KIVINPUT_TEST_DATA_DIR "/forms/") + name;
    std::string hosted;
    try {
      persistence::LoadForm(file, platform);
      ADD_FAILURE() << "the hosted form loads";
    } catch (const persistence::FormFileError& e) {
      hosted = e.what();
    }
    Dialogs dialogs;
    try {
      TerminalForm::Load(file, platform, dialogs);
      ADD_FAILURE() << "the terminal form loads";
    } catch (const persistence::FormFileError& e) {
      EXPECT_EQ(e.code(), ErrorCode::InvalidFileFormat);
      EXPECT_EQ(e.what(), hosted);
      EXPECT_NE(hosted.find("form file \"" + file + "\", control \""), std::string::npos) << hosted;
    }
  }
}

TEST(TerminalFormEvents, AnEventModeErrorGoesToTheStatusLineAndAFailureIsReportedNotThrown) {
  FixedLocaleProvider locale{RegionalSettings::ForLocale("es_ES")};
  FixedClock clock{static_cast<double>(oleaut::DaysFromCivil(1998, 3, 15))};
  const Platform platform{&locale, &clock};
  Dialogs dialogs;
  auto form = TerminalForm::Load(KIVINPUT_EXAMPLES_DIR "/forms/pedido-v1.json", platform, dialogs);
  form->Start();
  form->Key({vk::Tab, 0, keychar::Tab});
  form->Key({vk::Tab, 0, keychar::Tab});
  form->Key({vk::Digit(0), 0, u'0'});
  form->Key({vk::Tab, 0, keychar::Tab});
  EXPECT_EQ(form->Status(), u"txtPrecio: error 2: El numero debe ser igual o mayor que  0.01");
  EXPECT_EQ(form->Focused()->StoredName(), u"txtHora");
  EXPECT_TRUE(dialogs.shown.empty());

  TerminalForm empty(platform, dialogs);
  empty.Start();
  EXPECT_NO_THROW(empty.Key({vk::Letter('A'), 0, u'a'}));
  EXPECT_NE(empty.Status().find(u"a key with no control focused"), Text::npos) << ToUtf8(empty.Status());
}

}  // namespace
}  // namespace kiv::tui
