#pragma once
// Interactive input of the scripted host through libedit: a prompt, line
// editing, a history of the session's lines, and completion with Tab
// (Completion.h). Only for a terminal: a script or a pipe is read as it is.

#include <optional>
#include <string>

#include "apps/host/Script.h"

namespace kiv::host {

// One for the process (libedit's state is global); completion asks `host`.
class LineEditor {
 public:
  explicit LineEditor(ScriptHost& host);
  ~LineEditor();
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  // The next line without its line end, added to the history unless blank;
  // nullopt at the end of input (Ctrl+D on an empty line).
  std::optional<std::string> ReadLine(const char* prompt);
};

}  // namespace kiv::host
