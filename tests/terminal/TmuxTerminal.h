#pragma once
// A real terminal for tests: a tmux server of its own (a socket named for
// this process and session, no configuration file) running one program in a
// window of a given size. Keys are sent as a user types them, the screen is
// read back as text, and the server is killed when the object goes, whatever
// the test did. The pane stays after the program ends, with "[exit N]" (the
// shell's status: 128 + the signal for a program a signal ended).

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kiv::testing_terminal {

class TmuxTerminal {
 public:
  TmuxTerminal(const std::vector<std::string>& command, int cols = 100, int rows = 30);
  ~TmuxTerminal();
  TmuxTerminal(const TmuxTerminal&) = delete;
  TmuxTerminal& operator=(const TmuxTerminal&) = delete;

  // tmux key names ("Tab", "BTab", "Enter", "C-q", "F2") and literal text.
  void Keys(const std::vector<std::string>& keys);
  void Type(const std::string& text);
  // As a terminal pastes: the text arrives at once.
  void Paste(const std::string& text);
  // As a terminal pastes when the program has asked for bracketed paste:
  // between ESC [ 200 ~ and ESC [ 201 ~ (tmux sends them only then).
  void PasteBracketed(const std::string& text);
  // Bytes as the terminal would send them (a mouse report).
  void Bytes(const std::string& bytes);
  void Resize(int cols, int rows);

  // The screen's text, one line a row; with attributes as escape sequences.
  std::string Screen();
  std::string ScreenWithAttributes();
  std::string Row(int row);
  // The cursor's column and row.
  std::pair<int, int> Cursor();
  // A tmux format of the pane ("#{pane_dead}").
  std::string Format(const std::string& format);

  // Polls until `done` holds; false after `timeout`.
  bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  bool WaitForText(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  bool WaitForCursor(int col, int row, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  bool WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // How the program ended; -1 while it runs.
  int ExitStatus();
  bool Running();
  // The program's process.
  int ProgramPid();
  // Whether the pane's terminal reads lines and echoes them (as a shell
  // leaves it), rather than raw as a full-screen program sets it.
  bool TerminalIsCooked();

 private:
  std::string Tmux(std::vector<std::string> args, bool capture = true);

  std::string socket_;
};

}  // namespace kiv::testing_terminal
