// kivinput-host: builds a form of KivInput fields on the headless container
// and drives it from a script, writing a transcript of everything the
// controls do. See Script.h for the commands.
//
//   kivinput-host SCRIPT     runs a script file; stops at its first bad line
//   kivinput-host            reads commands from standard input
//                            (interactively when it is a terminal)
//
// Exit status: 0 done, 1 the script cannot be read, 2 a bad script line.

#include <unistd.h>

#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "apps/host/Script.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
    std::cerr << "usage: kivinput-host [SCRIPT]\n";
    return argc > 2 ? 1 : 0;
  }
  try {
    kiv::host::ScriptHost host(std::cout);
    if (argc == 2 && std::string(argv[1]) != "-") {
      std::ifstream in(argv[1], std::ios::binary);
      if (!in) {
        std::cerr << "kivinput-host: cannot read " << argv[1] << '\n';
        return 1;
      }
      return host.Run(in, argv[1], std::cerr);
    }
    const bool interactive = isatty(0) != 0;
    return host.Run(std::cin, "stdin", std::cerr, interactive);
  } catch (const std::exception& e) {
    std::cerr << "kivinput-host: " << e.what() << '\n';
    return 1;
  }
}
