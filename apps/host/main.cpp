// kivinput-host: builds a form of KivInput fields on the headless container
// and drives it from a script, writing a transcript of everything the
// controls do. See Script.h for the commands.
//
//   kivinput-host [--keep-going] SCRIPT   runs a script file; stops at its first
//                                         bad line, or reports each and goes on
//   kivinput-host [--keep-going] [-]      reads commands from standard input:
//                                         interactively, with line editing,
//                                         history and completion, when it is a
//                                         terminal
//   kivinput-host --front qt ...          the same on real Qt widgets in a real
//                                         window (offscreen without a display)
//   kivinput-host --front tui ...         the same on the terminal front end's
//                                         form, on a screen of its own
//   kivinput-host --front web ...         the same on <kiv-input> fields in
//                                         headless Chromium (apps/host/web)
//   kivinput-host --help | --version      usage and the commands, or the version,
//                                         on standard output
//
// Exit status: 0 done, 1 the script cannot be read or the options are wrong,
// 2 a bad script line.

#include <unistd.h>

#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <kivinput/platform/oleaut/Text.h>
#include "apps/host/LineEditor.h"
#include "apps/host/Script.h"
#include "apps/host/web/WebFront.h"
#ifdef KIVINPUT_HOST_QT
#include "apps/host/qt/QtFront.h"
#endif
#ifdef KIVINPUT_HOST_TUI
#include "apps/host/tui/TuiFront.h"
#endif

namespace {

constexpr std::string_view kUsage =
    "usage: kivinput-host [--keep-going] [--front headless|qt|tui|web] [SCRIPT | -]\n"
    "       kivinput-host --help | --version\n";

void WriteHelp(std::ostream& out) {
  out << kUsage
      << "\n"
         "Builds a form of KivInput fields on the headless container (or, with\n"
         "--front qt, of real Qt widgets in a real window; with --front tui, of the\n"
         "terminal front end's controls on a screen of its own; with --front web, of\n"
         "<kiv-input> elements in headless Chromium), drives it as a\n"
         "person and a host program would, and writes one transcript line for every\n"
         "observable effect. With no SCRIPT, or \"-\", it reads standard input: with line\n"
         "editing, history and completion (Tab) when that is a terminal.\n"
         "\n"
         "options:\n"
         "  --keep-going  after a bad line, report it and go on (exit status 2 at the end)\n"
         "  --front NAME  headless (the default), qt (real Qt widgets in a real window)\n"
         "                tui (the terminal front end; no terminal needed) or web\n"
         "                (headless Chromium; KIVINPUT_CHROMIUM, KIVINPUT_NODE and\n"
         "                KIVINPUT_WEB_DIR say where chromium, node and the module are)\n"
         "  --help        this text\n"
         "  --version     the program's version\n"
         "\n"
         "commands (\"help COMMAND\" shows the syntax of one):\n";
  std::ostringstream none;
  kiv::host::ScriptHost host(none);
  for (const std::string& row : host.Help()) out << "  " << row << '\n';
  out << "\nexit status: 0 done, 1 the script cannot be read or a wrong option, 2 a bad script line\n";
}

// A session at a terminal: each line as it is entered; a bad one is
// reported and the session goes on.
int RunInteractive(kiv::host::ScriptHost& host) {
  kiv::host::LineEditor editor(host);
  int number = 0;
  while (const std::optional<std::string> line = editor.ReadLine("> ")) {
    ++number;
    try {
      host.RunLine(*line, number);
    } catch (const kiv::host::ScriptError& e) {
      std::cerr << "stdin, line " << number << ": " << kiv::EscapeControls(e.what()) << '\n';
    }
    std::cout.flush();
  }
  std::cout << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool keepGoing = false;
  std::string front = "headless";
  std::optional<std::string> script;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      WriteHelp(std::cout);
      return 0;
    }
    if (arg == "--version") {
      std::cout << "kivinput-host " << KIVINPUT_VERSION << '\n';
      return 0;
    }
    if (arg == "--keep-going") {
      keepGoing = true;
    } else if (arg == "--front" && i + 1 < argc) {
      front = argv[++i];
      if (front != "headless" && front != "qt" && front != "tui" && front != "web") {
        std::cerr << "kivinput-host: unknown front end " << kiv::EscapeControls(front) << '\n' << kUsage;
        return 1;
      }
#ifndef KIVINPUT_HOST_QT
      if (front == "qt") {
        std::cerr << "kivinput-host: built without Qt\n";
        return 1;
      }
#endif
#ifndef KIVINPUT_HOST_TUI
      if (front == "tui") {
        std::cerr << "kivinput-host: built without the terminal front end (ncursesw)\n";
        return 1;
      }
#endif
    } else if ((arg.size() > 1 && arg[0] == '-') || script) {
      std::cerr << "kivinput-host: " << (script ? "more than one script: " : "unknown option ") << kiv::EscapeControls(arg)
                << '\n'
                << kUsage;
      return 1;
    } else {
      script = arg;
    }
  }
  try {
#ifdef KIVINPUT_HOST_QT
    std::optional<kiv::host::QtApplication> app;
    if (front == "qt") app.emplace();
#endif
    kiv::host::ScriptHost host(std::cout);
#ifdef KIVINPUT_HOST_QT
    if (front == "qt") host.UseFront(std::make_unique<kiv::host::QtFront>(host.Out(), host.PlatformServices()));
#endif
#ifdef KIVINPUT_HOST_TUI
    if (front == "tui") host.UseFront(std::make_unique<kiv::host::TuiFront>(host.Out(), host.PlatformServices()));
#endif
    if (front == "web") kiv::host::UseWebFront(host, kiv::host::WebFrontSettings::FromEnvironment());
    if (script && *script != "-") {
      std::ifstream in(*script, std::ios::binary);
      if (!in) {
        std::cerr << "kivinput-host: cannot read " << kiv::EscapeControls(*script) << '\n';
        return 1;
      }
      return host.Run(in, *script, std::cerr, false, keepGoing);
    }
    if (isatty(0) != 0) return RunInteractive(host);
    return host.Run(std::cin, "stdin", std::cerr, false, keepGoing);
  } catch (const kiv::host::WebFrontUnavailable& e) {
    std::cerr << "kivinput-host: the web front end is unavailable: " << kiv::EscapeControls(e.what()) << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "kivinput-host: " << kiv::EscapeControls(e.what()) << '\n';
    return 1;
  }
}
