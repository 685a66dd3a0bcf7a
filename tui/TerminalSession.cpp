#include <kivinput/tui/TerminalSession.h>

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

// What turns bracketed paste off, written by the handler with write(2).
char g_pasteOff[32];
std::size_t g_pasteOffLength = 0;

extern "C" void RestoreAndReraise(int sig) {
  if (g_active != 0) {
    g_active = 0;
    if (g_pasteOffLength != 0) (void)!::write(STDOUT_FILENO, g_pasteOff, g_pasteOffLength);
    endwin();
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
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
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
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
  if (off.size() >= sizeof g_pasteOff) return;
  off.copy(g_pasteOff, off.size());
  g_pasteOffLength = off.size();
  putp(on.c_str());
  std::fflush(stdout);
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
  if (g_pasteOffLength != 0) {
    putp(std::string(g_pasteOff, g_pasteOffLength).c_str());
    g_pasteOffLength = 0;
  }
  endwin();
  if (signals_) {
    ForEachEndingSignal([](int sig) {
      if (g_handled[sig]) sigaction(sig, &g_previous[sig], nullptr);
    });
    sigaction(SIGXFSZ, &g_previousFileSize, nullptr);
  }
  delscreen(screen_);
}

}  // namespace kiv::tui
