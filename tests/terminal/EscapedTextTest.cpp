// kivinput-tui in a real terminal (tmux) quotes files and names with their
// control characters escaped: an error on standard error and the status line
// carry no sequence the terminal would obey.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "terminal/TmuxTerminal.h"

namespace kiv::testing_terminal {
namespace {

namespace fs = std::filesystem;

// Sets the terminal's title, then clears its screen.
const std::string kHostile = "\x1b]0;title\x07\x1b[2J";
const std::string kHostileShown = "{U+001B}]0;title{U+0007}{U+001B}[2J";

// A folder of the test's own, removed afterwards.
class Folder {
 public:
  Folder()
      : dir_(fs::temp_directory_path() /
             ("kivinput-esc-" + std::to_string(getpid()) + "-" +
              std::to_string(::testing::UnitTest::GetInstance()->current_test_info()->line()))) {
    fs::create_directories(dir_);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }

 private:
  fs::path dir_;
};

// The program after a line of the shell's, which a clear screen would wipe.
std::vector<std::string> AfterAMarker(const fs::path& file) {
  return {"sh", "-c", "echo marker-before; exec \"$0\" \"$@\"", KIVINPUT_TUI_PROGRAM, file.string(),
          "--locale", "es-ES", "--today", "2026-12-22"};
}

TEST(EscapedText, AFieldNameOfTheFileGoesToStandardErrorEscaped) {
  Folder folder;
  // The name reaches the program as the file's escape sequences decode it.
  const fs::path file = folder.Write(
      "bad.json", R"({"format":"kivinput-form","version":2,"caption":"A","controls":[],"\u001b]0;title\u0007\u001b[2J":1})");
  TmuxTerminal term(AfterAMarker(file), 200, 30);  // the message on one line
  ASSERT_TRUE(term.WaitForExit()) << term.Screen();
  EXPECT_EQ(term.ExitStatus(), 1);
  const std::string screen = term.Screen();
  EXPECT_NE(screen.find("field \"" + kHostileShown + "\": the field is not part of the format"), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("marker-before"), std::string::npos) << "the screen was cleared:\n" << screen;
  EXPECT_NE(term.Format("#{pane_title}"), "title");
}

TEST(EscapedText, AFileNameInTheStatusLineIsShownEscaped) {
  Folder folder;
  std::ifstream in(KIVINPUT_EXAMPLES_DIR "/forms/admision-v2.json", std::ios::binary);
  const std::string form((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const fs::path file = folder.Write("form" + kHostile + ".json", form);
  TmuxTerminal term(AfterAMarker(file), 200, 30);  // wide enough for the whole status line
  ASSERT_TRUE(term.WaitForText("Admisión de pacientes")) << term.Screen();
  term.Keys({"F2"});
  ASSERT_TRUE(term.WaitForText("Saved ")) << term.Screen();
  const std::string status = term.Row(29);
  EXPECT_NE(status.find("form" + kHostileShown + ".json"), std::string::npos) << status;
  EXPECT_NE(term.Format("#{pane_title}"), "title");
  term.Keys({"F10"});
  EXPECT_TRUE(term.WaitForExit()) << term.Screen();
}

}  // namespace
}  // namespace kiv::testing_terminal
