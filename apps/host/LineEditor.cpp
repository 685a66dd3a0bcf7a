#include "apps/host/LineEditor.h"

#include <editline/readline.h>

#include <cstdlib>
#include <cstring>

#include "apps/host/Completion.h"

namespace kiv::host {

namespace {

ScriptHost* g_host = nullptr;
Completion g_completion;  // of the word being completed, for the generator

// libedit's generator: called with state 0 first, then 1, 2, ... until it
// returns nullptr; each result is malloc'ed and freed by libedit.
char* NextCandidate(const char*, int state) {
  const auto index = static_cast<std::size_t>(state);
  if (index >= g_completion.candidates.size()) return nullptr;
  return strdup(g_completion.candidates[index].c_str());
}

char** CompleteWord(const char* word, int start, int) {
  rl_attempted_completion_over = 1;  // no file names when nothing matches
  g_completion = Complete(*g_host, std::string_view(rl_line_buffer, static_cast<std::size_t>(start)), word);
  rl_completion_append_character = g_completion.append;
  if (g_completion.candidates.empty()) return nullptr;
  return rl_completion_matches(word, NextCandidate);
}

}  // namespace

LineEditor::LineEditor(ScriptHost& host) {
  g_host = &host;
  rl_readline_name = "kivinput-host";
  rl_attempted_completion_function = CompleteWord;
  using_history();
}

LineEditor::~LineEditor() {
  rl_attempted_completion_function = nullptr;
  g_host = nullptr;
}

std::optional<std::string> LineEditor::ReadLine(const char* prompt) {
  char* raw = readline(prompt);
  if (raw == nullptr) return std::nullopt;
  std::string line(raw);
  std::free(raw);
  if (line.find_first_not_of(" \t") != std::string::npos) add_history(line.c_str());
  return line;
}

}  // namespace kiv::host
