// kivinput-tui in a real terminal: tmux runs it in a 100 x 30 window, keys
// are sent as a clerk types them and the screen is read back. Today and the
// regional settings are pinned. Every wait polls the screen until what is
// expected is there, with a timeout.
//
// The intake form on the screen (row 0 the title, the form from row 1, one
// row per 210 twips and one column per 90): its fields start at column 24,
// on rows 2 (Nombre), 4, 6, 8, 10, 12, and the button on row 14. A field
// that takes the focus has its whole text selected, the caret at its end.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "terminal/TmuxTerminal.h"

namespace kiv::testing_terminal {
namespace {

namespace fs = std::filesystem;

const std::string kAdmision = KIVINPUT_EXAMPLES_DIR "/forms/admision-v2.json";
const std::string kPedido = KIVINPUT_EXAMPLES_DIR "/forms/pedido-v1.json";
constexpr int kFieldCol = 24;
constexpr int kNombre = 2, kNacimiento = 4, kVisita = 6, kImporte = 8, kLlegada = 10, kVisitas = 12, kAceptar = 14;

std::vector<std::string> Program(const std::string& file, const std::string& today = "2026-12-22") {
  return {KIVINPUT_TUI_PROGRAM, file, "--locale", "es-ES", "--today", today};
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A copy of a form in a folder of the test's own, removed afterwards.
class FormCopy {
 public:
  explicit FormCopy(const std::string& source) {
    dir_ = fs::temp_directory_path() / ("kivinput-tui-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    path_ = dir_ / fs::path(source).filename();
    fs::copy_file(source, path_, fs::copy_options::overwrite_existing);
  }
  ~FormCopy() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path dir_, path_;
};

// Started, and the form drawn with the focus in its first field.
class IntakeForm : public ::testing::Test {
 protected:
  explicit IntakeForm(const std::string& file = kAdmision) : term(Program(file)) {}
  void SetUp() override { ASSERT_TRUE(term.WaitForText("Admisión de pacientes")) << term.Screen(); }
  TmuxTerminal term;
};

TEST_F(IntakeForm, ShowsTheCaptionLabelsFieldsWithTheirPromptsAndTheButton) {
  ASSERT_TRUE(term.WaitForCursor(kFieldCol, kNombre)) << term.Screen();
  EXPECT_EQ(term.Row(0), " Admisión de pacientes");
  struct Line {
    int row;
    std::string text;
  };
  const Line lines[] = {
      {kNombre, "  Nombre               ["},  // the focused field between brackets
      {kNacimiento, "  Fecha de nacimiento   __/__/____"},
      {kVisita, "  Fecha de la visita    __/__/____"},
      {kImporte, "  Importe"},
      {kLlegada, "  Hora de llegada       __:__"},
      {kVisitas, "  Número de visitas"},
      {kAceptar, "                         [ Aceptar ]"},
  };
  for (const Line& l : lines) EXPECT_EQ(term.Row(l.row).substr(0, l.text.size()), l.text) << "row " << l.row;
  EXPECT_NE(term.Row(29).find("F1 Keys"), std::string::npos);
  EXPECT_NE(term.Row(29).find("Nombre"), std::string::npos) << "the focused field's label at the right";
}

TEST_F(IntakeForm, TabAndShiftTabGoThroughTheControlsInTabOrderAndWrap) {
  ASSERT_TRUE(term.WaitForCursor(kFieldCol, kNombre));
  struct Step {
    const char* key;
    int col, row;
  };
  const int date = kFieldCol + 10, time = kFieldCol + 5, button = kFieldCol + 1;  // the caret after the text
  const Step steps[] = {
      {"Tab", date, kNacimiento},  {"Tab", date, kVisita},       {"Tab", kFieldCol, kImporte},
      {"Tab", time, kLlegada},     {"Tab", kFieldCol, kVisitas}, {"Tab", button, kAceptar},
      {"Tab", kFieldCol, kNombre},  // round to the first
      {"BTab", button, kAceptar},   // and back to the last
      {"BTab", kFieldCol, kVisitas}, {"BTab", time, kLlegada},
  };
  for (const Step& s : steps) {
    term.Keys({s.key});
    ASSERT_TRUE(term.WaitForCursor(s.col, s.row)) << s.key << " to row " << s.row << "\n" << term.Screen();
  }
}

TEST_F(IntakeForm, ADateOutsideThisMonthShowsTheMessageBoxAndOkReturnsWithTheTextSelected) {
  term.Keys({"Tab", "Tab"});
  ASSERT_TRUE(term.WaitForCursor(kFieldCol + 10, kVisita));
  term.Type("01011990");
  term.Keys({"Tab"});
  ASSERT_TRUE(term.WaitForText("Rango: 01/12/2026 ... 31/12/2026")) << term.Screen();
  const std::string screen = term.Screen();
  EXPECT_NE(screen.find("(i)  Rango: 01/12/2026 ... 31/12/2026"), std::string::npos) << screen;
  EXPECT_NE(screen.find("[ OK ]"), std::string::npos);

  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitUntil([&] { return term.Screen().find("[ OK ]") == std::string::npos; })) << term.Screen();
  // Back in the field, the whole text selected (reverse video), the caret at its end.
  EXPECT_EQ(term.Cursor(), std::make_pair(kFieldCol + 10, kVisita));
  const std::regex selected("\x1b\\[(?:[0-9;]*;)?7(?:;[0-9;]*)?m(?:\x1b\\[[0-9;]*m)*01/01/1990");
  std::string row = term.ScreenWithAttributes();
  EXPECT_TRUE(std::regex_search(row, selected)) << row;
  // What is typed now replaces the selection, and the date passes.
  term.Type("24122026");
  term.Keys({"Tab"});
  ASSERT_TRUE(term.WaitForCursor(kFieldCol, kImporte)) << term.Screen();
  EXPECT_EQ(term.Row(kVisita).substr(kFieldCol, 10), "24/12/2026");
}

// On a machine left at LANG=C.UTF-8 (month first) the fields take the form's
// own locale unless --locale is given, and the status line tells the date
// order in force.
TEST(TerminalForm, TheFieldsFollowTheCommandLineElseTheFormElseTheEnvironment) {
  struct Row {
    const char* why;
    const char* form;             // in examples/forms
    std::vector<std::string> asked;  // --locale, or nothing
    const char* typed;            // Christmas of this year
    const char* shown;
    const char* order;
  };
  const Row rows[] = {
      {"the form's es-ES", "admision.json", {}, "25122026", "25/12/2026", "(día/mes/año)"},
      {"--locale over the form's", "admision.json", {"--locale", "en-US"}, "12252026", "12/25/2026", "(mes/día/año)"},
      {"the environment's for a form without", "admision-v2.json", {}, "12252026", "12/25/2026", "(mes/día/año)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    std::vector<std::string> command = {"env",         "-u", "LC_ALL", "-u", "LC_TIME", "-u",
                                        "LC_NUMERIC",  "-u", "LC_CTYPE", "LANG=C.UTF-8", KIVINPUT_TUI_PROGRAM,
                                        std::string(KIVINPUT_EXAMPLES_DIR "/forms/") + r.form, "--today", "2026-12-22"};
    command.insert(command.end(), r.asked.begin(), r.asked.end());
    TmuxTerminal term(command);
    ASSERT_TRUE(term.WaitForText("Admisión de pacientes")) << term.Screen();
    term.Keys({"Tab", "Tab"});
    ASSERT_TRUE(term.WaitForCursor(kFieldCol + 10, kVisita)) << term.Screen();
    EXPECT_NE(term.Row(29).find(std::string("Fecha de la visita ") + r.order), std::string::npos) << term.Row(29);
    term.Type(r.typed);
    term.Keys({"Tab"});
    ASSERT_TRUE(term.WaitForCursor(kFieldCol, kImporte)) << term.Screen();
    EXPECT_EQ(term.Screen().find("[ OK ]"), std::string::npos) << "no refusal\n" << term.Screen();
    EXPECT_EQ(term.Row(kVisita).substr(kFieldCol, 10), r.shown);
  }
}

TEST(TerminalForm, AnEventModeFieldShowsItsErrorInTheStatusLineAndTheFocusMovesOn) {
  // The order form's price field reports refusals as Error events (its
  // message writes the bound as the control does, with a blank for its sign).
  TmuxTerminal term(Program(kPedido, "1998-03-15"));
  ASSERT_TRUE(term.WaitForText("Pedido de material"));
  term.Keys({"Tab", "Tab"});
  ASSERT_TRUE(term.WaitForCursor(13 + 4, 6)) << term.Screen();  // "12,5" selected whole, caret after it
  term.Type("0");
  term.Keys({"Tab"});
  ASSERT_TRUE(term.WaitForText("txtPrecio: error 2: El numero debe ser igual o mayor que  0.01")) << term.Screen();
  EXPECT_EQ(term.Cursor().second, 8) << "the focus went on to the time field";
  EXPECT_EQ(term.Screen().find("[ OK ]"), std::string::npos) << "no message box";
}

TEST(TerminalForm, F2WritesTheFormFileAndTheSavedFileLoadsBackEqual) {
  FormCopy copy(kAdmision);
  std::string first;
  {
    TmuxTerminal term(Program(copy.Path().string()));
    ASSERT_TRUE(term.WaitForCursor(kFieldCol, kNombre));
    term.Type("ana");
    ASSERT_TRUE(term.WaitForText("(changed)"));
    term.Keys({"F2"});
    ASSERT_TRUE(term.WaitForText("Saved ")) << term.Screen();
    EXPECT_EQ(term.Screen().find("(changed)"), std::string::npos);
    first = ReadAll(copy.Path());
    EXPECT_NE(first.find(R"({"name":"Text","kind":"String","value":"ANA"})"), std::string::npos) << first;
    term.Keys({"F10"});  // nothing unsaved: no question
    ASSERT_TRUE(term.WaitForExit()) << term.Screen();
    EXPECT_EQ(term.ExitStatus(), 0);
  }
  // Opened again, the caret put back where it was (the focus arriving
  // selected the text), and saved: the same file.
  TmuxTerminal term(Program(copy.Path().string()));
  ASSERT_TRUE(term.WaitForText("ANA"));
  EXPECT_EQ(term.Screen().find("(changed)"), std::string::npos);
  term.Keys({"End", "F2"});
  ASSERT_TRUE(term.WaitForText("Saved ")) << term.Screen();
  EXPECT_EQ(ReadAll(copy.Path()), first);
}

TEST_F(IntakeForm, UnicodeInputIsTypedWholeAndAWideCharacterTakesTwoColumns) {
  ASSERT_TRUE(term.WaitForCursor(kFieldCol, kNombre));
  term.Type("ñu\U0001F600b");  // UTF-8; the emoji outside the Basic Multilingual Plane
  ASSERT_TRUE(term.WaitForText("ÑU\U0001F600B")) << term.Screen();
  EXPECT_EQ(term.Cursor(), std::make_pair(kFieldCol + 5, kNombre));
  term.Keys({"BSpace", "BSpace"});  // b, then the emoji whole
  ASSERT_TRUE(term.WaitForCursor(kFieldCol + 2, kNombre)) << term.Screen();
  EXPECT_EQ(term.Row(kNombre).rfind("  Nombre               [ÑU  ", 0), 0U) << term.Row(kNombre);
  EXPECT_EQ(term.Row(kNombre).find("\U0001F600"), std::string::npos);
}

TEST_F(IntakeForm, ShiftWithArrowsSelectsAndKeysTheTerminalDoesNotNameTypeNothing) {
  ASSERT_TRUE(term.WaitForCursor(kFieldCol, kNombre));
  term.Type("abcd");
  ASSERT_TRUE(term.WaitForCursor(kFieldCol + 4, kNombre));
  term.Keys({"C-Left", "M-Left", "S-Left", "S-Left"});  // the first two: not keys of the field
  ASSERT_TRUE(term.WaitForCursor(kFieldCol + 2, kNombre)) << term.Screen();
  term.Type("x");
  ASSERT_TRUE(term.WaitForText("ABX ")) << term.Screen();
  term.Keys({"S-Home", "Delete"});
  ASSERT_TRUE(term.WaitForCursor(kFieldCol, kNombre)) << term.Screen();
  EXPECT_EQ(term.Row(kNombre), "  Nombre               [                                 ]");
}

// A press of the first button as the terminal (tmux's "screen") reports it:
// ESC [ M, then 32 + the button, 33 + the column, 33 + the row.
std::string MousePress(int col, int row) {
  return std::string("\x1b[M") + static_cast<char>(32) + static_cast<char>(33 + col) + static_cast<char>(33 + row);
}

TEST_F(IntakeForm, AClickFocusesAFieldWithTheCaretWhereItWasClicked) {
  ASSERT_TRUE(term.WaitForCursor(kFieldCol, kNombre));
  term.Bytes(MousePress(kFieldCol + 3, kNacimiento));
  ASSERT_TRUE(term.WaitForCursor(kFieldCol + 3, kNacimiento)) << term.Screen();
  EXPECT_NE(term.Row(29).find("Fecha de nacimiento"), std::string::npos);
  // A click on a label or on nothing changes nothing.
  term.Bytes(MousePress(4, kVisita));
  term.Bytes(MousePress(90, 20));
  term.Keys({"Tab"});
  ASSERT_TRUE(term.WaitForCursor(kFieldCol + 10, kVisita)) << "the focus had stayed in the date of birth";
}

TEST_F(IntakeForm, AResizeRedrawsTheFormScrolledToTheFocusedControl) {
  ASSERT_TRUE(term.WaitForCursor(kFieldCol, kNombre));
  term.Resize(40, 8);
  ASSERT_TRUE(term.WaitUntil([&] { return term.Row(7).find("F1 Keys") != std::string::npos; })) << term.Screen();
  EXPECT_EQ(term.Row(0).rfind(" Admisión de pacientes", 0), 0U) << term.Row(0);
  // Down to the button: the form scrolls so that it is in view.
  for (int i = 0; i < 6; ++i) term.Keys({"Tab"});
  ASSERT_TRUE(term.WaitForText("[ Aceptar ]")) << term.Screen();
  EXPECT_EQ(term.Cursor().second, 6) << term.Screen();
  for (int row = 1; row < 7; ++row) EXPECT_LE(term.Row(row).size(), 40U);
  term.Resize(100, 30);
  ASSERT_TRUE(term.WaitUntil([&] { return term.Row(29).find("F1 Keys") != std::string::npos; })) << term.Screen();
  EXPECT_EQ(term.Row(kNombre).substr(0, 8), "  Nombre");
  EXPECT_EQ(term.Cursor(), std::make_pair(kFieldCol + 1, kAceptar));
}

TEST_F(IntakeForm, QuittingWithUnsavedChangesAsksFirst) {
  ASSERT_TRUE(term.WaitForCursor(kFieldCol, kNombre));
  term.Type("x");
  ASSERT_TRUE(term.WaitForText("(changed)"));
  term.Keys({"C-q"});
  ASSERT_TRUE(term.WaitForText("The form has unsaved changes.")) << term.Screen();
  term.Keys({"Escape"});  // Cancel: back to the form
  ASSERT_TRUE(term.WaitUntil([&] { return term.Screen().find("unsaved changes") == std::string::npos; }));
  EXPECT_TRUE(term.Running());
  term.Keys({"F10"});
  ASSERT_TRUE(term.WaitForText("Save them before quitting?"));
  term.Keys({"n"});
  ASSERT_TRUE(term.WaitForExit()) << term.Screen();
  EXPECT_EQ(term.ExitStatus(), 0);
  EXPECT_EQ(term.Format("#{alternate_on}"), "0") << "the terminal is restored";
  EXPECT_TRUE(term.TerminalIsCooked());
  term.PasteBracketed("pasted-after");  // bracketed paste is off again
  ASSERT_TRUE(term.WaitForText("pasted-after")) << term.Screen();
  EXPECT_EQ(term.Screen().find("200~"), std::string::npos) << term.Screen();
}

TEST_F(IntakeForm, ADialogTakesNoPaste) {
  ASSERT_TRUE(term.WaitForCursor(kFieldCol, kNombre));
  term.Type("x");
  ASSERT_TRUE(term.WaitForText("(changed)"));
  term.Keys({"C-q"});
  ASSERT_TRUE(term.WaitForText("Save them before quitting?")) << term.Screen();
  // Typed, "n" would answer No and quit; pasted, it is nothing.
  term.PasteBracketed("n");
  term.Keys({"Escape"});  // Cancel
  ASSERT_TRUE(term.WaitUntil([&] { return term.Screen().find("unsaved changes") == std::string::npos; }))
      << term.Screen();
  EXPECT_TRUE(term.Running()) << term.Screen();
  EXPECT_NE(term.Screen().find("(changed)"), std::string::npos);
  EXPECT_EQ(term.Row(kNombre).substr(0, kFieldCol + 2), "  Nombre               [X ") << "nothing pasted into the field";
}

TEST(TerminalForm, EverySignalThatEndsTheProgramRestoresTheTerminal) {
  // Those the program handled from the start, those it did not (SIGPIPE:
  // a terminal gone; SIGALRM, SIGUSR1: kill), and a real-time one.
  for (const int sig : {SIGTERM, SIGINT, SIGSEGV, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGRTMIN + 3}) {
    TmuxTerminal term(Program(kAdmision));
    ASSERT_TRUE(term.WaitForText("Admisión de pacientes"));
    EXPECT_EQ(term.Format("#{alternate_on}"), "1");
    EXPECT_FALSE(term.TerminalIsCooked());
    ASSERT_EQ(::kill(term.ProgramPid(), sig), 0);
    ASSERT_TRUE(term.WaitForExit()) << "signal " << sig;
    EXPECT_EQ(term.ExitStatus(), 128 + sig) << "ended by the signal, raised again";
    EXPECT_EQ(term.Format("#{alternate_on}"), "0") << "signal " << sig;
    EXPECT_TRUE(term.TerminalIsCooked()) << "signal " << sig;
    // Bracketed paste is off again: a paste reaches the shell's terminal
    // (which echoes it) without the markers.
    term.PasteBracketed("pasted-after");
    ASSERT_TRUE(term.WaitForText("pasted-after")) << "signal " << sig << "\n" << term.Screen();
    EXPECT_EQ(term.Screen().find("200~"), std::string::npos) << "signal " << sig << "\n" << term.Screen();
  }
}

// The state letter of a process (/proc/PID/stat): 'T' when stopped.
char ProcessState(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

// A process's first child; -1 when it has none.
int ChildOf(int pid) {
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  int child = -1;
  children >> child;
  return child;
}

TEST(TerminalForm, AStopRestoresTheTerminalAndTheFormComesBackAsItWasWhenContinued) {
  // Started from a shell with job control, as a clerk's is: the program is
  // its foreground job (a stop signal to a program with no such shell above
  // it is dropped by the system).
  TmuxTerminal term({"bash", "--norc", "--noprofile", "--noediting", "-i"});
  std::string command;
  for (const std::string& a : Program(kAdmision)) command += "'" + a + "' ";
  term.Type(command);
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitForText("Admisión de pacientes")) << term.Screen();
  term.Type("Ana");
  ASSERT_TRUE(term.WaitForCursor(kFieldCol + 3, kNombre)) << term.Screen();
  const std::string shown = term.ScreenWithAttributes();
  const int pid = ChildOf(term.ProgramPid());
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTSTP), 0);
  ASSERT_TRUE(term.WaitUntil([&] { return ProcessState(pid) == 'T'; })) << "stopped";
  ASSERT_TRUE(term.WaitForText("Stopped")) << "the shell has the terminal back:\n" << term.Screen();
  EXPECT_EQ(term.Format("#{alternate_on}"), "0") << "out of the form's screen";
  EXPECT_TRUE(term.TerminalIsCooked()) << "the terminal as the shell had it";
  // Continued in the foreground: the form drawn whole again, its look and
  // the caret as they were, keys raw again and paste bracketed.
  term.Type("fg");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitUntil([&] { return term.ScreenWithAttributes() == shown; }))
      << "before:\n" << shown << "\nafter:\n" << term.ScreenWithAttributes();
  EXPECT_EQ(term.Format("#{alternate_on}"), "1");
  EXPECT_FALSE(term.TerminalIsCooked());
  EXPECT_TRUE(term.WaitForCursor(kFieldCol + 3, kNombre)) << term.Screen();
  term.Type("b");
  term.PasteBracketed("el");
  ASSERT_TRUE(term.WaitForCursor(kFieldCol + 6, kNombre)) << term.Screen();
  EXPECT_EQ(term.Row(kNombre).substr(kFieldCol - 1, 8), "[ANABEL ") << term.Screen();  // the field in capitals
  EXPECT_EQ(term.Screen().find("200~"), std::string::npos) << term.Screen();
  EXPECT_NE(ProcessState(pid), 'T');
}

TEST(TerminalForm, ASaveBeyondTheFileSizeLimitFailsInTheStatusLineAndKeepsTheEditsAndTheFile) {
  FormCopy copy(kAdmision);
  const std::string before = ReadAll(copy.Path());
  ASSERT_GT(before.size(), 1024U) << "the form must be larger than the limit";
  // ulimit -f counts blocks of 512 bytes in sh.
  std::vector<std::string> args{"sh", "-c", "ulimit -f 2 && exec \"$0\" \"$@\""};
  for (const std::string& a : Program(copy.Path().string())) args.push_back(a);
  TmuxTerminal term(args, 250);  // wide enough for the whole status line
  ASSERT_TRUE(term.WaitForCursor(kFieldCol, kNombre)) << term.Screen();
  term.Type("ana");
  ASSERT_TRUE(term.WaitForText("(changed)"));
  term.Keys({"F2"});
  ASSERT_TRUE(term.WaitForText("Not saved")) << term.Screen();
  EXPECT_NE(term.Screen().find("File too large"), std::string::npos) << term.Screen();
  EXPECT_TRUE(term.Running()) << term.Screen();
  EXPECT_EQ(term.Row(kNombre).substr(0, kFieldCol + 3), "  Nombre               [ANA") << "the edits stay";
  EXPECT_NE(term.Screen().find("(changed)"), std::string::npos);
  EXPECT_EQ(ReadAll(copy.Path()), before) << "the old file is whole";
  for (const auto& entry : fs::directory_iterator(copy.Path().parent_path())) {
    EXPECT_EQ(entry.path(), copy.Path()) << "no new file left behind";
  }
  // Quitting still asks, the edits unsaved.
  term.Keys({"F10"});
  ASSERT_TRUE(term.WaitForText("Save them before quitting?")) << term.Screen();
}

TEST_F(IntakeForm, APasteIsOneEditOfItsFirstLineThroughTheFilterAndNeverMovesTheFocus) {
  term.Keys({"Tab", "Tab"});
  ASSERT_TRUE(term.WaitForCursor(kFieldCol + 10, kVisita));
  term.Type("01011990");  // refused when the field is left
  ASSERT_TRUE(term.WaitForText("01/01/1990"));
  // Ten tabs: no Tab keys, so no check and no message box; then a date's
  // digits with tabs among them, and lines after the first that are not
  // pasted (the first one's Enter would leave the field too).
  term.PasteBracketed(std::string(10, '\t'));
  term.Keys({"Home"});
  term.PasteBracketed("\t2\t4\t1\t2\r\n2026\rxx");
  ASSERT_TRUE(term.WaitForText("24/12/1990")) << term.Screen();
  EXPECT_EQ(term.Cursor(), std::make_pair(kFieldCol + 6, kVisita)) << "the caret after the paste, the focus kept";
  EXPECT_EQ(term.Screen().find("[ OK ]"), std::string::npos) << "no message box:\n" << term.Screen();
  EXPECT_EQ(term.Screen().find("xx"), std::string::npos) << term.Screen();
  // One edit: one undo takes it back whole.
  term.Keys({"C-z"});
  ASSERT_TRUE(term.WaitForText("01/01/1990")) << term.Screen();
  // The entry is still there to be refused when the field is left.
  term.Keys({"Tab"});
  ASSERT_TRUE(term.WaitForText("[ OK ]")) << term.Screen();
}

// The language of the messages is the one the command line asks for.
TEST(TerminalForm, MessagesComeInTheLanguageTheCommandLineAsksFor) {
  std::vector<std::string> args = Program(kAdmision);
  args.insert(args.end(), {"--messages", "en"});
  TmuxTerminal term(args);
  ASSERT_TRUE(term.WaitForText("Admisión de pacientes")) << term.Screen();
  term.Keys({"Tab", "Tab"});
  ASSERT_TRUE(term.WaitForCursor(kFieldCol + 10, kVisita)) << term.Screen();
  term.Type("01011990");
  term.Keys({"Tab"});
  ASSERT_TRUE(term.WaitForText("Range: 01/12/2026 ... 31/12/2026")) << term.Screen();
}

}  // namespace
}  // namespace kiv::testing_terminal

