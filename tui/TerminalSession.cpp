#include "tui/TerminalSession.h"

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <curses.h>

namespace kiv::tui {

namespace {

volatile std::sig_atomic_t g_active = 0;

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGABRT};
struct sigaction g_previous[sizeof(kFatalSignals) / sizeof(kFatalSignals[0])];

extern "C" void RestoreAndReraise(int sig) {
  if (g_active != 0) {
    g_active = 0;
    endwin();
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void UseUtf8IfUnset() {
  const char* ctype = std::setlocale(LC_CTYPE, "");
  if (ctype == nullptr || std::strcmp(ctype, "C") == 0 || std::strcmp(ctype, "POSIX") == 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

// The xterm sequences of Shift with the editing keys, which many terminal
// descriptions ("screen", under tmux) do not name: the keys they are.
void DefineShiftKeys() {
  struct Sequence {
    const char* text;
    int key;
  };
  static constexpr Sequence kSequences[] = {
      {"\033[1;2D", KEY_SLEFT}, {"\033[1;2C", KEY_SRIGHT}, {"\033[1;2A", KEY_SR},   {"\033[1;2B", KEY_SF},
      {"\033[1;2H", KEY_SHOME}, {"\033[1;2F", KEY_SEND},   {"\033[3;2~", KEY_SDC}, {"\033[2;2~", KEY_SIC},
  };
  for (const Sequence& s : kSequences) {
    if (key_defined(s.text) == 0) define_key(s.text, s.key);
  }
}

}  // namespace

TerminalSession::TerminalSession() {
  UseUtf8IfUnset();
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    const char* term = std::getenv("TERM");
    throw std::runtime_error("cannot use the terminal (TERM=" + std::string(term != nullptr ? term : "") + ")");
  }
  struct sigaction action {};
  action.sa_handler = RestoreAndReraise;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) sigaction(kFatalSignals[i], &action, &g_previous[i]);
  signals_ = true;
  Setup();
}

TerminalSession::TerminalSession(std::FILE* out, std::FILE* in, const char* term, int rows, int cols) {
  UseUtf8IfUnset();
  screen_ = newterm(term, out, in);
  if (screen_ == nullptr) throw std::runtime_error(std::string("no terminal description for ") + term);
  Setup();
  resize_term(rows, cols);
}

void TerminalSession::Setup() {
  g_active = 1;
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  DefineShiftKeys();
  set_escdelay(25);
  mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED, nullptr);
  mouseinterval(0);
  if (has_colors()) {
    start_color();
    use_default_colors();
  }
}

TerminalSession::~TerminalSession() {
  g_active = 0;
  endwin();
  if (signals_) {
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) sigaction(kFatalSignals[i], &g_previous[i], nullptr);
  }
  delscreen(screen_);
}

}  // namespace kiv::tui
