// The toolkit focus protocol against a fake event loop: posted calls run
// only when the test turns the loop, as a toolkit would after its own events.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <kivinput/platform/focus/TabOrder.h>
#include <kivinput/platform/focus/ToolkitFocusAdapter.h>
#include "focus/FocusScenarios.h"

namespace kiv {
namespace {

class Loop;

class Field final : public IFocusParticipant {
 public:
  Field(Loop& loop, char name) : loop_(loop), name_(name) {}
  Text FocusName() const override { return Text(1, static_cast<char16_t>(name_)); }
  bool CanFocus() override { return true; }
  void FocusArrived() override;
  void FocusLeft() override;
  void KeyArrived(const KeyStroke& key) override;

 private:
  Loop& loop_;
  char name_;
};

// The toolkit: its event loop, its window's keyboard and its focus.
class Loop final : public IToolkitScheduler, public IFocusFrontEnd, public IFailureReport {
 public:
  Loop() {
    for (const char c : {'A', 'B', 'C'}) fields.push_back(std::make_unique<Field>(*this, c));
  }
  ~Loop() override { delete adapter; }

  Field& operator[](char c) { return *fields[static_cast<std::size_t>(c - 'A')]; }

  // One turn of the event loop: the calls posted before it began.
  void Turn() {
    std::deque<std::function<void()>> now;
    now.swap(posted);
    for (auto& call : now) call();
  }

  void Post(std::function<void()> call) override { posted.push_back(std::move(call)); }
  void Release() override {
    log.push_back("released");
    if (!freeOnRelease) return;
    delete adapter;
    adapter = nullptr;
  }
  IFocusParticipant* NextInTabOrder(const IFocusParticipant* from, bool backwards) override {
    return NextFocusable(fields, from, backwards);
  }
  void MoveToolkitFocus(IFocusParticipant& to) override { log.push_back("toolkit to " + ToUtf8(to.FocusName())); }
  bool ToolkitHasKeyboard() const override { return hasKeyboard; }
  void Report(const PlatformError& e) override { log.push_back(testing_focus::Describe("failure", e)); }

  std::vector<std::unique_ptr<Field>> fields;
  std::deque<std::function<void()>> posted;
  std::vector<std::string> log;
  bool hasKeyboard = true;
  bool freeOnRelease = true;  // Release deletes the adapter
  std::function<void(char)> onGotFocus;  // a handler of GotFocus
  ToolkitFocusAdapter* adapter = new ToolkitFocusAdapter(*this, *this, *this, u"Form1");
};

void Field::FocusArrived() {
  loop_.log.push_back(std::string("Got ") + name_);
  if (loop_.onGotFocus) loop_.onGotFocus(name_);
}
void Field::FocusLeft() { loop_.log.push_back(std::string("Lost ") + name_); }
void Field::KeyArrived(const KeyStroke& key) {
  loop_.log.push_back(std::string("Key ") + name_ + " " + static_cast<char>(key.ch));
}

using Step = std::function<void(Loop&)>;

Step Moved(char c) {
  return [c](Loop& l) { l.adapter->ToolkitMoved(l[c]); };
}
Step Turn() {
  return [](Loop& l) { l.Turn(); };
}
// A field's key press: the key goes down (held) as a toolkit event.
Step KeyDown(char c) {
  return [c](Loop& l) {
    l.adapter->KeyHeld(true);
    l.adapter->ToolkitEvent([&l, c] { l.log.push_back(std::string("press ") + c); });
  };
}
// Its release: no key held, then the release as a toolkit event.
Step KeyUp(char c) {
  return [c](Loop& l) {
    l.adapter->KeyHeld(false);
    l.adapter->ToolkitEvent([&l, c] { l.log.push_back(std::string("release ") + c); });
  };
}
Step Send(char16_t ch) {
  return [ch](Loop& l) {
    const KeyStroke key{0, 0, ch};
    l.adapter->SendKeys({&key, 1}, false);
  };
}
Step Window(bool active) {
  return [active](Loop& l) { l.adapter->WindowActivated(active); };
}
Step Keyboard(bool has) {
  return [has](Loop& l) { l.hasKeyboard = has; };
}
Step FieldForm(bool open) {
  return [open](Loop& l) { l.adapter->FieldFormOpen(open); };
}
Step Forget(char c) {
  return [c](Loop& l) { l.adapter->Forget(l[c]); };
}

struct Row {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> log;
};

class AdapterProtocol : public ::testing::TestWithParam<Row> {};

TEST_P(AdapterProtocol, LogIsAsExpected) {
  Loop loop;
  for (const Step& step : GetParam().steps) step(loop);
  EXPECT_EQ(loop.log, GetParam().log);
}

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"MoveIsPostedNotRunInsideTheToolkitEvent", {Moved('A')}, {}},
      {"MoveRunsOnTheNextTurn", {Moved('A'), Turn()}, {"Got A"}},
      {"LostBeforeGot", {Moved('A'), Turn(), Moved('B'), Turn()}, {"Got A", "Lost A", "Got B"}},
      {"MovesBeforeTheTurnAreOneMoveToTheLatest",
       {Moved('A'), Turn(), Moved('B'), Moved('C'), Turn(), Turn()},
       {"Got A", "Lost A", "Got C"}},
      {"KeyFlushesThePendingMoveFirst", {Moved('B'), KeyDown('B'), Turn()}, {"Got B", "press B"}},
      {"ForgottenTargetGetsNoFocus", {Moved('A'), Turn(), Moved('B'), Forget('B'), Turn()}, {"Got A"}},
      {"ForgettingAnotherKeepsTheMove", {Moved('B'), Forget('A'), Turn()}, {"Got B"}},
      {"HeldKeyKeepsQueuedKeysBackUntilItsRelease",
       {Moved('A'), Turn(), KeyDown('A'), Send(u'x'), Turn(), KeyUp('A')},
       {"Got A", "press A", "release A", "Key A x"}},
      {"WithNoKeyHeldIdleRunsThem", {Moved('A'), Turn(), Send(u'x'), Turn()}, {"Got A", "Key A x"}},
      {"QueuedKeysWaitForTheTurn", {Moved('A'), Turn(), Send(u'x')}, {"Got A"}},
      {"IdleRunsThePendingMoveBeforeTheKeys",
       {Moved('A'), Turn(), Moved('B'), Send(u'x'), Turn()},
       {"Got A", "Lost A", "Got B", "Key B x"}},
      {"KeysWaitWhileTheToolkitHasNotTheKeyboard",
       {Moved('A'), Turn(), Send(u'x'), Keyboard(false), Window(false), Turn()},
       {"Got A", "Lost A"}},
      {"KeysRunWhenTheWindowIsActiveAgain",
       {Moved('A'), Turn(), Send(u'x'), Keyboard(false), Window(false), Turn(), Keyboard(true), Window(true),
        Turn()},
       {"Got A", "Lost A", "Got A", "Key A x"}},
      {"DeactivationIsPosted", {Moved('A'), Turn(), Window(false)}, {"Got A"}},
      {"FieldsOwnFormIsNoMoveOfTheForm",
       {Moved('A'), Turn(), FieldForm(true), Window(false), Turn(), FieldForm(false), Window(true), Turn()},
       {"Got A"}},
      {"AfterTheFieldsFormDeactivationCountsAgain",
       {Moved('A'), Turn(), FieldForm(true), Window(false), FieldForm(false), Window(true), Window(false), Turn()},
       {"Got A", "Lost A"}},
  };
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Toolkit, AdapterProtocol, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

// The form goes while a call into the adapter is under way (a handler's
// message box loop deletes the window): the adapter is released only when
// the outermost call returns, and does nothing more meanwhile.
TEST(AdapterLifetime, ClosedDuringACallIsReleasedWhenTheCallReturns) {
  Loop loop;
  loop.onGotFocus = [&loop](char) {
    loop.adapter->Close();
    loop.log.push_back(loop.adapter != nullptr ? "still there" : "gone");
    loop.adapter->ToolkitMoved(loop['B']);  // nothing more for the form
  };
  loop.adapter->ToolkitMoved(loop['A']);
  loop.Turn();
  loop.Turn();
  EXPECT_EQ(loop.log, (std::vector<std::string>{"Got A", "still there", "released"}));
  EXPECT_EQ(loop.adapter, nullptr);
}

TEST(AdapterLifetime, ClosedWithNoCallIsReleasedAtOnce) {
  Loop loop;
  loop.adapter->Close();
  EXPECT_EQ(loop.log, (std::vector<std::string>{"released"}));
  EXPECT_EQ(loop.adapter, nullptr);
}

// A closed adapter that its owner keeps: a move posted before the close, a
// key event and queued keys after it deliver nothing.
TEST(AdapterLifetime, ClosedAdapterDeliversNothing) {
  Loop loop;
  loop.freeOnRelease = false;
  loop.adapter->ToolkitMoved(loop['A']);
  loop.adapter->Close();
  loop.Turn();
  KeyDown('A')(loop);
  Send(u'x')(loop);
  loop.Turn();
  EXPECT_EQ(loop.log, (std::vector<std::string>{"released"}));
  EXPECT_EQ(loop.adapter->Coordinator().QueuedKeyCount(), 0U);
}

// A program's call in place of a person (a scripted host's SetFocus, Tab or
// key): its failure is thrown to it, never reported; a form closed during it
// is released when it returns; a closed adapter runs none.
TEST(AdapterProgramCall, FailsToTheCallerHoldsTheAdapterAndRunsNothingOnceClosed) {
  Loop loop;
  const KeyStroke key{0, 0, u'x'};
  EXPECT_THROW(loop.adapter->ProgramCall([&] { loop.adapter->Coordinator().PressKey(key); }), PlatformError)
      << "a key with no control focused";
  EXPECT_EQ(loop.log, std::vector<std::string>{});

  loop.onGotFocus = [&loop](char) {
    loop.adapter->Close();
    loop.log.push_back(loop.adapter != nullptr ? "still there" : "gone");
  };
  loop.adapter->ProgramCall([&] { loop.adapter->Coordinator().SetFocus(loop['A']); });
  EXPECT_EQ(loop.log, (std::vector<std::string>{"toolkit to A", "Got A", "still there", "released"}));
  EXPECT_EQ(loop.adapter, nullptr);

  Loop kept;
  kept.freeOnRelease = false;
  kept.adapter->Close();
  bool ran = false;
  kept.adapter->ProgramCall([&] { ran = true; });
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace kiv
