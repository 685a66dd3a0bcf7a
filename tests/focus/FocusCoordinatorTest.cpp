// What only the coordinator shows: how it meets a toolkit that moves its own
// focus, the exact bound of the endless focus loop, and failures of any kind
// inside a toolkit's events reported instead of thrown.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "focus/FakeForm.h"

namespace kiv::testing_focus {
namespace {

using Log = std::vector<std::string>;

class Coordinator : public ::testing::Test {
 protected:
  FakeForm form;
  FocusCoordinator& focus = form.focus;
  FakeControl& a = form['A'];
  FakeControl& b = form['B'];
};

TEST_F(Coordinator, MovesItDecidesMoveTheToolkitsFocusOnceAndMovesTheToolkitReportedDoNot) {
  focus.ToolkitMovedFocus(&a);  // the user clicked A: the toolkit is there already
  EXPECT_EQ(form.toolkitMoves, Log{});
  focus.SetFocus(b);
  focus.SetFocus(b);
  focus.Tab(false);
  EXPECT_EQ(form.toolkitMoves, (Log{"B", "C"}));
  EXPECT_EQ(form.delivered, (Log{"Got A, active A", "Lost A, active B", "Got B, active B", "Lost B, active C",
                                 "Got C, active C"}));
}

TEST_F(Coordinator, ASetFocusBackFromLostFocusMovesTheToolkitBackAndItsReportDeliversNothing) {
  focus.ToolkitMovedFocus(&a);
  form.onLost[0] = [&] { focus.SetFocus(a); };
  form.delivered.clear();
  focus.ToolkitMovedFocus(&b);  // the toolkit's focus is on B already
  EXPECT_EQ(form.toolkitMoves, (Log{"A"}));
  focus.ToolkitMovedFocus(&a);  // the toolkit tells of the move back, later
  EXPECT_EQ(form.delivered, (Log{"Lost A, active B", "Got A, active A"}));
  EXPECT_EQ(focus.Active(), &a);
  EXPECT_EQ(form.failures, Log{});
}

TEST_F(Coordinator, AToolkitThatTellsOfAMoveAtOnceDeliversNothingTwice) {
  form.onMoveToolkitFocus = [&](IFocusParticipant& to) { focus.ToolkitMovedFocus(&to); };
  focus.SetFocus(a);
  focus.SetFocus(b);
  EXPECT_EQ(form.delivered, (Log{"Got A, active A", "Lost A, active B", "Got B, active B"}));
}

TEST_F(Coordinator, FocusThatLeavesForNothingOfTheFormIsLostWithNoActiveControl) {
  focus.SetFocus(a);
  focus.ToolkitMovedFocus(nullptr);
  EXPECT_EQ(form.delivered.back(), "Lost A, active none");
  EXPECT_EQ(focus.Active(), nullptr);
}

// Handlers that send the focus back and forth `bounces` times, then stop.
void Bounce(FakeForm& form, int bounces) {
  auto left = std::make_shared<int>(bounces);
  for (const char c : {'A', 'B'}) {
    const char other = c == 'A' ? 'B' : 'A';
    form.onGot[FocusWorld::Index(c)] = [&form, left, other] {
      if (*left > 0) {
        --*left;
        form.SetFocus(other);
      }
    };
  }
}

TEST_F(Coordinator, AMoveMayDeliverAThousandFocusEventsAndNoMore) {
  focus.SetFocus(a);
  form.delivered.clear();
  Bounce(form, 499);  // Lost A, Got B, then two events a bounce: 1,000
  focus.SetFocus(b);
  EXPECT_EQ(form.delivered.size(), 1000U);
  EXPECT_EQ(form.delivered.back(), "Got A, active A");  // the 499th bounce went back to A

  FakeForm fresh;
  Bounce(fresh, 500);  // Got A, then two events a bounce: 1,001
  try {
    fresh.SetFocus('A');
    ADD_FAILURE() << "no failure";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.code(), ErrorCode::OutOfStackSpace);
  }
  EXPECT_EQ(fresh.delivered.size(), 1000U);
}

TEST_F(Coordinator, AnyFailureInAToolkitsEventIsReportedAsANumberedFailure) {
  form.onGot[1] = [] { throw std::runtime_error("out of widgets"); };
  focus.SetFocus(a);
  EXPECT_NO_THROW(focus.ToolkitMovedFocus(&b));
  form.onGot[1] = [] { throw 42; };
  focus.ToolkitWindowActivated(false);
  EXPECT_NO_THROW(focus.ToolkitWindowActivated(true));
  EXPECT_EQ(form.failures, (Log{"failure 440 Automation error: out of widgets", "failure 440 Automation error"}));
}

TEST_F(Coordinator, KeysSentDuringAToolkitsEventRunAfterItAndWaitWhenItFails) {
  focus.SetFocus(a);
  form.log.clear();
  focus.ToolkitEvent([&] {
    form.SendTab('A');
    form.log.emplace_back("event ends");
  });
  EXPECT_EQ(form.log, (Log{"event ends", "Lost A, active B", "Got B, active B"}));

  focus.ToolkitEvent([&] {
    form.SendTab('B');
    Raise(ErrorCode::InvalidPropertyValue, "Invalid property value: the key's handler failed");
  });
  EXPECT_EQ(form.failures, (Log{"failure 380 Invalid property value: the key's handler failed"}));
  EXPECT_EQ(focus.QueuedKeyCount(), 1U);
  focus.ToolkitIdle();
  EXPECT_EQ(focus.Active(), &form['C']);
}

// A message box took the keyboard during a focus move (a refusal) and has
// closed again before the toolkit's posted deactivation arrives: a queued Tab
// must not move the focus of a window without the keyboard, where no LostFocus
// would check the entry it leaves.
TEST_F(Coordinator, QueuedKeysWaitWhileTheToolkitSaysItsWindowHasNotTheKeyboard) {
  focus.SetFocus(a);
  form.log.clear();
  focus.ToolkitEvent([&] {
    form.SendTab('A');
    form.toolkitHasKeyboard = false;
  });
  EXPECT_EQ(focus.QueuedKeyCount(), 1U);
  EXPECT_EQ(focus.Active(), &a);
  focus.ToolkitIdle();
  EXPECT_EQ(focus.Active(), &a);
  EXPECT_TRUE(form.log.empty());

  form.toolkitHasKeyboard = true;  // and the posted deactivation and activation arrive
  focus.ToolkitWindowActivated(false);
  focus.ToolkitWindowActivated(true);
  EXPECT_EQ(focus.QueuedKeyCount(), 0U);
  EXPECT_EQ(focus.Active(), &form['B']);
  EXPECT_EQ(form.log, (Log{"Lost A, active A", "Got A, active A", "Lost A, active B", "Got B, active B"}));
}

// Three Tabs queued (three Enters typed at once); A refuses its entry: its
// LostFocus sets the focus back and opens a message box, which has the
// keyboard when the second Tab would run.
TEST_F(Coordinator, QueuedKeysStopWhenOneOfThemTakesTheKeyboardAway) {
  focus.SetFocus(a);
  form.onLost[0] = [&] {
    focus.SetFocus(a);
    form.toolkitHasKeyboard = false;
  };
  focus.ToolkitEvent([&] {
    for (int i = 0; i < 3; ++i) form.SendTab('A');
  });
  EXPECT_EQ(focus.Active(), &a);
  EXPECT_EQ(focus.QueuedKeyCount(), 2U);

  form.onLost[0] = nullptr;  // corrected, and the box has closed
  form.toolkitHasKeyboard = true;
  focus.ToolkitIdle();
  EXPECT_EQ(focus.QueuedKeyCount(), 0U);
  EXPECT_EQ(focus.Active(), &form['C']);
}

}  // namespace
}  // namespace kiv::testing_focus
