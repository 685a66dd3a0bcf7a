#include <kivinput/tui/TerminalSession.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace kiv::tui {

namespace {

volatile std::sig_atomic_t g_active = 0;

// Every signal whose default action ends the process (SIGKILL aside, which
// no handler sees; SIGXFSZ is ignored instead, see below), and the real-time
// signals, which end it too.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,
                                  SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM,   SIGTERM,
                                  SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS};
struct sigaction g_previous[NSIG];
bool g_handled[NSIG];
struct sigaction g_previousFileSize;

// What turns bracketed paste off and on again, written by the handlers with
// write(2).
char g_pasteOff[32];
std::size_t g_pasteOffLength = 0;
char g_pasteOn[32];
std::size_t g_pasteOnLength = 0;

// The stop signal: the disposition before the session, whether the session
// handles it, and a stop asked for while an update was being written, which
// takes effect when the update is out.
struct sigaction g_previousStop;
bool g_stopHandled = false;
volatile std::sig_atomic_t g_updating = 0;
volatile std::sig_atomic_t g_stopAsked = 0;

extern "C" void RestoreAndReraise(int sig) {
  if (g_active != 0) {
    g_active = 0;
    if (g_pasteOffLength != 0) (void)!::write(STDOUT_FILENO, g_pasteOff, g_pasteOffLength);
    endwin();
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// SIGTSTP (kill -TSTP; Ctrl+Z is a key in raw mode): the terminal restored,
// the process stopped; when continued, curses mode again and the screen
// drawn whole. Typed-ahead input from the stop is dropped, and terminal
// modes the shell changed meanwhile are kept for the way out.
extern "C" void StopAndContinue(int) {
  if (g_updating != 0) {
    g_stopAsked = 1;
    return;
  }
  const int savedErrno = errno;
  const bool active = g_active != 0 && isendwin() == FALSE;
  if (active) {
    if (g_pasteOffLength != 0) (void)!::write(STDOUT_FILENO, g_pasteOff, g_pasteOffLength);
    endwin();
  }
  // Stopped by the default action, pending while this handler blocks it.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop, &ours);
  std::raise(SIGTSTP);
  sigset_t tstp, before;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, &before);
  // Continued.
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  if (active) {
    def_shell_mode();
    flushinp();
    if (g_pasteOnLength != 0) (void)!::write(STDOUT_FILENO, g_pasteOn, g_pasteOnLength);
    clearok(curscr, TRUE);
    doupdate();
  }
  errno = savedErrno;
}

// The session's stop handler, unless the program came with the signal
// ignored or handled. Installed before the screen is made: ncurses then
// leaves the signal alone, instead of setting it aside and back (two system
// calls) around every update to keep a stop out of it.
void HandleStop() {
  struct sigaction action {};
  action.sa_handler = StopAndContinue;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  g_stopHandled = sigaction(SIGTSTP, nullptr, &g_previousStop) == 0 && g_previousStop.sa_handler == SIG_DFL &&
                  sigaction(SIGTSTP, &action, nullptr) == 0;
}

void RestoreStop() {
  if (g_stopHandled) sigaction(SIGTSTP, &g_previousStop, nullptr);
  g_stopHandled = false;
}

template <class F>
void ForEachEndingSignal(F f) {
  for (const int sig : kEndingSignals) f(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) f(sig);
}

// The terminal description's sequence of `name`, or `fallback`.
std::string Capability(const char* name, const char* fallback) {
  const char* s = tigetstr(name);
  return s != nullptr && s != reinterpret_cast<const char*>(-1) ? std::string(s) : std::string(fallback);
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
  HandleStop();
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    RestoreStop();
    const char* term = std::getenv("TERM");
    throw std::runtime_error("cannot use the terminal (TERM=" + std::string(term != nullptr ? term : "") + ")");
  }
  struct sigaction action {};
  action.sa_handler = RestoreAndReraise;
  sigemptyset(&action.sa_mask);
  ForEachEndingSignal([&](int sig) {
    // A signal the program was started with ignored (nohup) stays ignored.
    g_handled[sig] = sigaction(sig, nullptr, &g_previous[sig]) == 0 && g_previous[sig].sa_handler != SIG_IGN &&
                     sigaction(sig, &action, nullptr) == 0;
  });
  // A write beyond the file-size limit (ulimit -f) then fails with EFBIG,
  // and the save that made it reports it, instead of the signal ending the
  // program with the edits unsaved.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &g_previousFileSize);
  signals_ = true;
  Setup();
  UseBracketedPaste();
}

void TerminalSession::UseBracketedPaste() {
  // The description's sequences, or xterm's, which terminals that do not
  // know the mode ignore.
  const std::string on = Capability("BE", "\033[?2004h");
  const std::string off = Capability("BD", "\033[?2004l");
  if (off.size() >= sizeof g_pasteOff || on.size() >= sizeof g_pasteOn) return;
  off.copy(g_pasteOff, off.size());
  g_pasteOffLength = off.size();
  on.copy(g_pasteOn, on.size());
  g_pasteOnLength = on.size();
  putp(on.c_str());
  std::fflush(stdout);
}

TerminalSession::TerminalSession(std::FILE* out, std::FILE* in, const char* term, int rows, int cols) {
  UseUtf8IfUnset();
  HandleStop();
  screen_ = newterm(term, out, in);
  if (screen_ == nullptr) {
    RestoreStop();
    throw std::runtime_error(std::string("no terminal description for ") + term);
  }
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
  // No look for typed-ahead input during an update: the program reads all
  // the input there is before it draws, and ncurses would look (a poll)
  // on every update only to write the update out sooner.
  typeahead(-1);
  // Until its screen has been left once, ncurses writes its output out
  // after every cursor move (two or three writes an update), as it does for
  // a program that only moves the cursor with it. Left and taken again here,
  // before anything is drawn, an update is one write.
  endwin();
  doupdate();
}

void TerminalSession::Update() {
  g_updating = 1;
  doupdate();
  g_updating = 0;
  if (g_stopAsked != 0) {
    g_stopAsked = 0;
    std::raise(SIGTSTP);
  }
}

TerminalSession::~TerminalSession() {
  g_active = 0;
  if (g_pasteOffLength != 0) {
    putp(std::string(g_pasteOff, g_pasteOffLength).c_str());
    g_pasteOffLength = 0;
    g_pasteOnLength = 0;
  }
  endwin();
  RestoreStop();
  if (signals_) {
    ForEachEndingSignal([](int sig) {
      if (g_handled[sig]) sigaction(sig, &g_previous[sig], nullptr);
    });
    sigaction(SIGXFSZ, &g_previousFileSize, nullptr);
  }
  delscreen(screen_);
}

}  // namespace kiv::tui
