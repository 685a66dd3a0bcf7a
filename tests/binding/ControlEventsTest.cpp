// The control raising its events through a connection point: what a host's
// handler assigns to a by-reference argument is what the control and its box
// go on with.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <span>
#include <vector>

#include <kivinput/binding/TypeLibrary.h>
#include "binding/StubbedControl.h"

namespace kiv {
namespace {

namespace event_id = typelib::event_id;

class ControlEventsTest : public ::testing::Test, protected testing_binding::StubbedControl {
 protected:
  ControlEventsTest() {
    events.Advise([this](std::int32_t dispid, std::span<Variant> args) {
      seen.insert(dispid);
      if (handler) handler(dispid, args);
    });
  }

  std::function<void(std::int32_t, std::span<Variant>)> handler;
  std::set<std::int32_t> seen;
};

TEST_F(ControlEventsTest, AKeyAsciiAssignedByTheHostIsWhatTheBoxEnters) {
  handler = [](std::int32_t dispid, std::span<Variant> args) {
    if (dispid != event_id::KeyPress) return;
    const std::int16_t k = args[0].AsInteger();
    if (k == u'x') args[0] = Variant::Integer(0);                  // cancelled
    if (k == u'a') args[0] = Variant::Long(u'b');                  // replaced, of another kind
  };
  box.TypeText(u"axa");
  EXPECT_EQ(control.GetText(), u"bb");
}

TEST_F(ControlEventsTest, AKeyCodeAssignedInKeyDownIsWhatTheBoxHandles) {
  box.TypeText(u"abc");
  // The host turns Home into End: the caret stays at the end and "d" goes there.
  handler = [](std::int32_t dispid, std::span<Variant> args) {
    if (dispid == event_id::KeyDown && args[0].AsInteger() == vk::Home) args[0] = Variant::Integer(vk::End);
  };
  box.PressKey(vk::Home, 0, 0);
  box.PressKey(0, 0, u'd');
  EXPECT_EQ(control.GetText(), u"abcd");
}

TEST_F(ControlEventsTest, AnErrorHandlerChangesTheMessageSlotButNotTheCode) {
  control.PutTypeInput(ccInteger);
  control.PutMaxNum(Variant::Integer(10));
  control.PutAllowMsgBox(false);
  std::vector<std::string> received;
  handler = [&](std::int32_t dispid, std::span<Variant> args) {
    if (dispid != event_id::Error) return;
    received.push_back(ToUtf8(args[0].AsString()) + " " + ToUtf8(args[1].AsString()));
    args[0] = Variant::String(u"99");
    args[1] = Variant::String(u"Demasiado");
  };
  box.TypeText(u"50");
  Text msg = u"before";
  control.ValidateText(msg);
  EXPECT_EQ(received, std::vector<std::string>{"3 Rango  0... 10"});
  EXPECT_EQ(control.ErrorMessage(3), u"Demasiado") << "the slot is passed by reference";
  EXPECT_EQ(msg, u"before");
}

TEST_F(ControlEventsTest, OnlyTheKeyChangeAndErrorEventsAreEverRaised) {
  control.PutTypeInput(ccDate);
  control.PutMinDateVar(vvBOM);
  control.PutAllowMsgBox(false);
  box.RaiseGotFocus();
  box.TypeText(u"150198\r");
  box.PressKey(vk::Back, 0, u'\b');
  Text msg;
  control.ValidateText(msg);
  box.RaiseLostFocus();
  const std::set<std::int32_t> raised{event_id::Error, event_id::KeyDown, event_id::KeyPress, event_id::KeyUp,
                                      event_id::Change};
  EXPECT_EQ(seen, raised);
}

}  // namespace
}  // namespace kiv
