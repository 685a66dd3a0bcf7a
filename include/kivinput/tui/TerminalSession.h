#pragma once
// The terminal in curses mode for as long as the object lives, and restored
// on every way out: the destructor (a return, an exception) and every signal
// whose default action ends the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGSEGV, SIGBUS, ..., the real-time
// signals), whose handler restores the terminal and raises the signal again
// with its default action; one the program was started with ignored stays
// ignored. SIGXFSZ is ignored while the session lives, so that a write
// beyond the file-size limit fails (EFBIG) and the save reports it. SIGTSTP
// (kill -TSTP) restores the terminal and stops the program; continued, it
// is in curses mode again with the screen drawn whole. A stop that comes
// while Update writes to the terminal waits until the update is out. One
// session at a time.
//
// Bracketed paste is on while the session lives (the terminal description's
// BE and BD, or xterm's ESC [ ? 2004 h and l): a terminal that has it sends a
// paste between ESC [ 200 ~ and ESC [ 201 ~ (TerminalKeys.h).
//
// The session reads keys raw (Ctrl+C, Ctrl+Q, Ctrl+S and Ctrl+Z reach the
// program as keys), with the keypad's keys decoded, a 25 ms Escape delay (so
// that Escape and Alt feel immediate), clicks of the first mouse button
// reported at once, colours when the terminal has them (the terminal's own
// background kept), and ncurses' resize handling (KEY_RESIZE on SIGWINCH).
// An update is written whole: the program reads the input there is before it
// draws, so ncurses does not look for typed-ahead input meanwhile.
// Characters are UTF-8 when the environment's character type says so; with
// no locale set at all ("C" or "POSIX") it is taken as C.UTF-8, which is
// what terminals speak today.

#include <cstdio>

#include <kivinput/platform/oleaut/Export.h>

struct screen;  // ncurses' SCREEN

namespace kiv::tui {

class KIVINPUT_TUI_EXPORT TerminalSession {
 public:
  // The terminal of standard input and output; std::runtime_error when it
  // cannot be used (TERM unknown).
  TerminalSession();
  // A screen on other streams, of a fixed size, for benchmarks and tests
  // (out and in may be /dev/null); of the signals, only SIGTSTP handled.
  TerminalSession(std::FILE* out, std::FILE* in, const char* term, int rows, int cols);
  ~TerminalSession();

  // Puts the virtual screen on the terminal (doupdate), a stop held back
  // until it is out.
  static void Update();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

 private:
  void Setup();
  void UseBracketedPaste();

  screen* screen_ = nullptr;
  bool signals_ = false;
};

}  // namespace kiv::tui
