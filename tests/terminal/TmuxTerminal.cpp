#include "terminal/TmuxTerminal.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace kiv::testing_terminal {

namespace {

// Runs a program with arguments (no shell) and returns its standard output.
// Without `capture` its output goes nowhere: a tmux command that starts the
// server must not leave the server holding our pipe (nor the test's own
// output, which CTest reads to its end).
std::string Run(const std::vector<std::string>& args, bool capture) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (capture) {
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int r = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  if (r == 0) {
    char buf[4096];
    ssize_t n = 0;
    while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
  }
  close(out[0]);
  if (r != 0) throw std::runtime_error("cannot run " + args[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  return text;
}

}  // namespace

TmuxTerminal::TmuxTerminal(const std::vector<std::string>& command, int cols, int rows) {
  static std::atomic<int> count{0};
  ::unsetenv("TMUX");  // a test run from inside tmux still starts a server of its own
  socket_ = "kivinput-test-" + std::to_string(getpid()) + "-" + std::to_string(count++);
  std::vector<std::string> args{"new-session", "-d", "-x", std::to_string(cols), "-y", std::to_string(rows),
                                "-e", "LC_ALL=C.UTF-8"};
  // A shell runs the program and writes how it ended: tmux's own record of
  // a pane's end can come late or not at all when the program ends soon,
  // and tmux drops what a pane wrote just before it ended, so the shell
  // stays a while (the server is killed at the end anyway).
  args.insert(args.end(), {"sh", "-c", "\"$@\"; echo \"[exit $?]\"; sleep 60", "sh"});
  args.insert(args.end(), command.begin(), command.end());
  // The pane stays when the program ends; the window keeps the size asked
  // for, and no status line of tmux takes a row.
  for (const char* s : {";", "set-option", "-g", "remain-on-exit", "on", ";", "set-option", "-g", "status", "off",
                        ";", "set-option", "-g", "window-size", "manual"}) {
    args.emplace_back(s);
  }
  Tmux(args, false);
}

TmuxTerminal::~TmuxTerminal() {
  try {
    Tmux({"kill-server"});
  } catch (...) {
  }
}

std::string TmuxTerminal::Tmux(std::vector<std::string> args, bool capture) {
  args.insert(args.begin(), {"tmux", "-u", "-L", socket_, "-f", "/dev/null"});
  return Run(args, capture);
}

void TmuxTerminal::Keys(const std::vector<std::string>& keys) {
  std::vector<std::string> args{"send-keys", "-t", "0"};
  args.insert(args.end(), keys.begin(), keys.end());
  Tmux(args);
}

void TmuxTerminal::Type(const std::string& text) { Tmux({"send-keys", "-t", "0", "-l", text}); }

void TmuxTerminal::Paste(const std::string& text) {
  Tmux({"set-buffer", "-b", "test", text});
  Tmux({"paste-buffer", "-b", "test", "-t", "0"});
}

void TmuxTerminal::PasteBracketed(const std::string& text) {
  Tmux({"set-buffer", "-b", "test", text});
  Tmux({"paste-buffer", "-p", "-b", "test", "-t", "0"});
}

void TmuxTerminal::Bytes(const std::string& bytes) {
  std::vector<std::string> args{"send-keys", "-t", "0", "-H"};
  char hex[3];
  for (const char c : bytes) {
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
    args.emplace_back(hex);
  }
  Tmux(args);
}

void TmuxTerminal::Resize(int cols, int rows) {
  Tmux({"resize-window", "-t", "0", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

std::string TmuxTerminal::Screen() { return Tmux({"capture-pane", "-p", "-t", "0"}); }

std::string TmuxTerminal::ScreenWithAttributes() { return Tmux({"capture-pane", "-p", "-e", "-t", "0"}); }

std::string TmuxTerminal::Row(int row) {
  const std::string screen = Screen();
  std::size_t start = 0;
  for (int r = 0; r < row && start != std::string::npos; ++r) {
    start = screen.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos) return "";
  return screen.substr(start, screen.find('\n', start) - start);
}

std::pair<int, int> TmuxTerminal::Cursor() {
  const std::string s = Format("#{cursor_x} #{cursor_y}");
  int x = -1, y = -1;
  std::sscanf(s.c_str(), "%d %d", &x, &y);
  return {x, y};
}

std::string TmuxTerminal::Format(const std::string& format) {
  std::string s = Tmux({"display-message", "-p", "-t", "0", format});
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

bool TmuxTerminal::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool TmuxTerminal::WaitForText(const std::string& text, std::chrono::milliseconds timeout) {
  return WaitUntil([&] { return Screen().find(text) != std::string::npos; }, timeout);
}

bool TmuxTerminal::WaitForCursor(int col, int row, std::chrono::milliseconds timeout) {
  return WaitUntil([&] { return Cursor() == std::make_pair(col, row); }, timeout);
}

bool TmuxTerminal::WaitForExit(std::chrono::milliseconds timeout) { return WaitForText("[exit ", timeout); }

int TmuxTerminal::ExitStatus() {
  const std::string screen = Screen();
  const std::size_t at = screen.rfind("[exit ");
  return at == std::string::npos ? -1 : std::atoi(screen.c_str() + at + 6);
}

bool TmuxTerminal::Running() { return Screen().find("[exit ") == std::string::npos; }

int TmuxTerminal::ProgramPid() {
  const std::string shell = Format("#{pane_pid}");
  std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
  int pid = -1;
  children >> pid;
  return pid;
}

}  // namespace kiv::testing_terminal

namespace kiv::testing_terminal {

bool TmuxTerminal::TerminalIsCooked() {
  const std::string tty = Format("#{pane_tty}");
  const int fd = ::open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open the pane's terminal " + tty);
  termios t{};
  const int r = ::tcgetattr(fd, &t);
  ::close(fd);
  if (r != 0) throw std::runtime_error("cannot read the modes of " + tty);
  return (t.c_lflag & ICANON) != 0 && (t.c_lflag & ECHO) != 0 && (t.c_lflag & ISIG) != 0;
}

}  // namespace kiv::testing_terminal
