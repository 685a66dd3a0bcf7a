#pragma once
// One scripted host whose transcript is kept in memory: Run feeds it a script
// as a file named "t.kvs" and returns what the script wrote, keeping the exit
// status and the error text.

#include <sstream>
#include <string>

#include "apps/host/Script.h"

namespace kiv::host {

struct ScriptRun {
  std::string Run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream err;
    status = host.Run(in, "t.kvs", err);
    errors = err.str();
    std::string text = out.str();
    out.str("");
    return text;
  }

  std::ostringstream out;
  ScriptHost host{out};
  int status = -1;
  std::string errors;
};

}  // namespace kiv::host
