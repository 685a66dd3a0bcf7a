#pragma once
// What completes the word being typed in an interactive session of the
// scripted host: command words first, then, by command, the names of the
// form's controls, "NAME." followed by a property, method or (after `on`)
// event name of the control's type library, the kinds `add` adds, and the
// languages of `messages`. Letter case is ignored in matching; a completion
// is written as the command or the type library spells it.

#include <string>
#include <string_view>
#include <vector>

#include "apps/host/Script.h"

namespace kiv::host {

struct Completion {
  // Each begins with the word (in any letter case): commands alphabetically,
  // controls in tab order, members in the type library's order.
  std::vector<std::string> candidates;
  // What follows an accepted candidate: a blank, or "." after a control
  // name that a member must follow (set, setref, get, call, on).
  char append = ' ';
};

// `before` is the line's text before the word (blank when the word is the
// first); `word` what has been typed of the word.
Completion Complete(ScriptHost& host, std::string_view before, std::string_view word);

}  // namespace kiv::host
