#pragma once
// The focus rules as scenarios any form can run: three controls A, B and C in
// tab order, handlers given as small actions, the steps a host or a toolkit
// takes, and the log of what the controls saw. The same rows run against the
// coordinator alone (tests/focus) and through the headless form
// (tests/container), each with its own FocusWorld.
//
// Handlers, ";"-separated: "A.got: ACTION" or "A.lost: ACTION", where ACTION
// is "focus X" (X's SetFocus), "send X" (X sends "{TAB}", not waiting) or
// "fail" (the handler fails with InvalidPropertyValue).
// Steps, ";"-separated: "focus X", "toolkit X" (the toolkit reports its focus
// on X), "deactivate", "activate", "enter" (Enter into the focused control,
// which sends "{TAB}" as a field does), "send X", "idle" (the toolkit is
// idle), "disable X", "active" (logs the active control), "handlers off",
// "clear" (empties the log). A step that fails logs "error N DESCRIPTION";
// failures reported during a step follow it as "failure N DESCRIPTION".
// Each control logs its focus events ("Lost A, active B"), the end of a
// handler that ran in one ("Lost A ends"), and the keys it handles. In the
// expected log "..." stands for any number of lines.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <kivinput/platform/oleaut/Errors.h>

namespace kiv::testing_focus {

// A form with the controls A, B and C in tab order, as a scenario drives it.
class FocusWorld {
 public:
  virtual ~FocusWorld() = default;

  // The steps; each fails as the form's operation does.
  virtual void SetFocus(char control) = 0;
  virtual void ToolkitMoved(char control) = 0;
  virtual void Deactivate() = 0;
  virtual void Activate() = 0;
  virtual void PressEnter() = 0;
  virtual void SendTab(char control) = 0;
  virtual void Idle() = 0;
  virtual void Disable(char control) = 0;
  // The name of the form's active control, "none" when there is none.
  virtual std::string ActiveName() = 0;
  // The failures reported since the last call, as "failure N DESCRIPTION".
  virtual std::vector<std::string> TakeFailures() = 0;

  // Called by the world's controls from their events.
  // A handler's end is logged too ("Lost A ends"): what it started inside
  // shows before or after its end.
  void GotFocus(char c) { Event("Got ", c, onGot[Index(c)]); }
  void LostFocus(char c) { Event("Lost ", c, onLost[Index(c)]); }
  void KeyDown(char c) { log.push_back(std::string("KeyDown ") + c); }
  void KeyUp(char c) { log.push_back(std::string("KeyUp ") + c + ", active " + ActiveName()); }

  static std::size_t Index(char c) { return static_cast<std::size_t>(c - 'A'); }

  std::vector<std::string> log;
  std::array<std::function<void()>, 3> onGot;
  std::array<std::function<void()>, 3> onLost;

 private:
  void Event(const std::string& kind, char c, const std::function<void()>& handler) {
    log.push_back(kind + c + ", active " + ActiveName());
    if (!handler) return;
    handler();
    log.push_back(kind + c + " ends");
  }
};

struct Scenario {
  const char* id;  // the test's name
  const char* handlers;
  const char* steps;
  std::vector<std::string> expected;
};

inline std::string Describe(const char* kind, const PlatformError& e) {
  return std::string(kind) + " " + std::to_string(e.number()) + " " + e.description();
}

// The scenarios; each row reads as the rule it shows.
inline const std::vector<Scenario>& FocusScenarios() {
  static const std::string kLoop = "error 28 Out of stack space: the focus handlers of form \"Form1\" keep moving the focus";
  static const std::string kFailed = "380 Invalid property value: a handler of B failed";
  static const std::vector<Scenario> rows = {
      {"ActiveControlChangesFirstThenLostThenGot", "", "focus A; focus B",
       {"Got A, active A", "Lost A, active B", "Got B, active B"}},
      {"SetFocusDuringLostFocusSupersedesTheMove", "A.lost: focus A", "focus A; clear; focus B; active",
       {"Lost A, active B", "Lost A ends", "Got A, active A", "active A"}},
      {"TheFocusGoesWhereItWasLastSent", "A.lost: focus C", "focus A; clear; focus B",
       {"Lost A, active B", "Lost A ends", "Got C, active C"}},
      {"DeactivationKeepsTheActiveControlAndMovesOnlyChangeIt", "", "focus A; clear; deactivate; focus B; active; activate",
       {"Lost A, active A", "active B", "Got B, active B"}},
      {"NoKeyWhileTheWindowIsInactive", "", "focus A; deactivate; clear; enter",
       {"error 5 form \"Form1\": a key while the window is not active"}},
      {"QueuedTabRunsAfterTheKeyUp", "", "focus A; clear; enter",
       {"KeyDown A", "KeyUp A, active A", "Lost A, active B", "Got B, active B"}},
      // Without the keyboard no control is focused to check what it leaves:
      // the Tab waits for the window (a refused entry's box closing).
      {"TabSentWhileTheWindowIsInactiveWaitsForIt", "", "focus A; deactivate; clear; send A; idle; active; activate",
       {"active A", "Got A, active A", "Lost A, active B", "Got B, active B"}},
      {"TabSkipsWhatCannotTakeTheFocusAndWraps", "", "focus B; disable C; clear; enter",
       {"KeyDown B", "KeyUp B, active B", "Lost B, active A", "Got A, active A"}},
      {"TabSentDuringAFocusMoveRunsAfterTheMove", "A.lost: send A", "focus A; clear; focus B",
       {"Lost A, active B", "Lost A ends", "Got B, active B", "Lost B, active C", "Got C, active C"}},
      {"TabSentOutsideAnyOperationWaitsForIdle", "", "focus A; clear; send A; active; idle",
       {"active A", "Lost A, active B", "Got B, active B"}},
      {"AControlThatCannotTakeTheFocusIsRefused", "", "disable B; focus B; active",
       {"error 5 Invalid procedure call or argument: control \"B\" cannot take the focus (disabled)", "active none"}},
      {"HandlersThatKeepMovingTheFocusEndWithAnError", "A.got: focus B; B.got: focus A",
       "focus A; handlers off; focus C",
       {"Got A, active A", "Got A ends", "Lost A, active B", "Got B, active B", "Got B ends", "Lost B, active A", "...",
        "Lost B, active A", kLoop, "Got C, active C"}},
      {"TheToolkitMovedTheFocusBeforeItTells", "", "focus A; clear; toolkit B",
       {"Lost A, active B", "Got B, active B"}},
      {"SetFocusBackFromLostFocusOfAToolkitMove", "A.lost: focus A", "focus A; clear; toolkit B; active; toolkit A",
       {"Lost A, active B", "Lost A ends", "Got A, active A", "active A"}},
      {"AFailureInAToolkitMoveIsReported", "B.got: fail", "focus A; clear; toolkit B; active",
       {"Lost A, active B", "Got B, active B", "failure " + kFailed, "active B"}},
      {"AFailureInAQueuedKeyRunAtIdleIsReported", "B.got: fail", "focus A; clear; send A; idle; active",
       {"Lost A, active B", "Got B, active B", "failure " + kFailed, "active B"}},
      {"AFailureInAMoveTheHostAskedGoesToTheHost", "B.got: fail", "focus A; clear; focus B",
       {"Lost A, active B", "Got B, active B", "error " + kFailed}},
  };
  return rows;
}

namespace detail {

inline std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, by)) {
    const auto first = part.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    out.push_back(part.substr(first, part.find_last_not_of(' ') - first + 1));
  }
  return out;
}

// "focus A" -> 'A'.
inline char ControlIn(const std::string& words) {
  const char c = words.back();
  if (words.size() < 2 || words[words.size() - 2] != ' ' || c < 'A' || c > 'C') {
    throw std::invalid_argument("no control A, B or C in \"" + words + "\"");
  }
  return c;
}

inline std::function<void()> Action(FocusWorld& w, char owner, const std::string& action) {
  if (action == "fail") {
    return [owner] {
      Raise(ErrorCode::InvalidPropertyValue, std::string("Invalid property value: a handler of ") + owner + " failed");
    };
  }
  const char c = ControlIn(action);
  if (action.starts_with("focus ")) return [&w, c] { w.SetFocus(c); };
  if (action.starts_with("send ")) return [&w, c] { w.SendTab(c); };
  throw std::invalid_argument("unknown handler action \"" + action + "\"");
}

inline void Step(FocusWorld& w, const std::string& step) {
  if (step == "deactivate") return w.Deactivate();
  if (step == "activate") return w.Activate();
  if (step == "enter") return w.PressEnter();
  if (step == "idle") return w.Idle();
  if (step == "clear") return w.log.clear();
  if (step == "active") return w.log.push_back("active " + w.ActiveName());
  if (step == "handlers off") {
    w.onGot = {};
    w.onLost = {};
    return;
  }
  const char c = ControlIn(step);
  if (step.starts_with("focus ")) return w.SetFocus(c);
  if (step.starts_with("toolkit ")) return w.ToolkitMoved(c);
  if (step.starts_with("send ")) return w.SendTab(c);
  if (step.starts_with("disable ")) return w.Disable(c);
  throw std::invalid_argument("unknown step \"" + step + "\"");
}

// Whether `log` is `expected`, "..." standing for any run of lines.
inline bool Matches(const std::vector<std::string>& log, std::size_t at, const std::vector<std::string>& expected,
                    std::size_t e) {
  if (e == expected.size()) return at == log.size();
  if (expected[e] == "...") {
    for (std::size_t skip = at; skip <= log.size(); ++skip) {
      if (Matches(log, skip, expected, e + 1)) return true;
    }
    return false;
  }
  return at < log.size() && log[at] == expected[e] && Matches(log, at + 1, expected, e + 1);
}

}  // namespace detail

// Runs the scenario in the world and returns the log.
inline std::vector<std::string> Run(FocusWorld& w, const Scenario& s) {
  for (const std::string& h : detail::Split(s.handlers, ';')) {
    const auto colon = h.find(": ");
    const std::string who = h.substr(0, colon);
    if (colon == std::string::npos || who.size() < 3 || who[0] < 'A' || who[0] > 'C' || who[1] != '.') {
      throw std::invalid_argument("bad handler \"" + h + "\"");
    }
    std::function<void()> action = detail::Action(w, who[0], h.substr(colon + 2));
    if (who.substr(2) == "got") {
      w.onGot[FocusWorld::Index(who[0])] = std::move(action);
    } else if (who.substr(2) == "lost") {
      w.onLost[FocusWorld::Index(who[0])] = std::move(action);
    } else {
      throw std::invalid_argument("bad handler \"" + h + "\"");
    }
  }
  for (const std::string& step : detail::Split(s.steps, ';')) {
    try {
      detail::Step(w, step);
    } catch (const PlatformError& e) {
      w.log.push_back(Describe("error", e));
    }
    for (std::string& f : w.TakeFailures()) w.log.push_back(std::move(f));
  }
  return w.log;
}

inline void ExpectScenario(FocusWorld& w, const Scenario& s) {
  const std::vector<std::string> log = Run(w, s);
  if (detail::Matches(log, 0, s.expected, 0)) return;
  std::string shown;
  for (std::size_t i = 0; i < log.size() && i < 40; ++i) shown += "\n  " + log[i];
  if (log.size() > 40) shown += "\n  ... (" + std::to_string(log.size() - 40) + " more)";
  ADD_FAILURE() << s.id << ": the log does not match; it was:" << shown;
}

inline void PrintTo(const Scenario& s, std::ostream* os) { *os << s.id; }

inline std::string ScenarioName(const ::testing::TestParamInfo<Scenario>& info) { return info.param.id; }

}  // namespace kiv::testing_focus
