#include <kivinput/binding/ConnectionPoint.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <kivinput/platform/oleaut/Errors.h>

namespace kiv {
namespace {

class ConnectionPointTest : public ::testing::Test {
 protected:
  FixedLocaleProvider locale{RegionalSettings::ForLocale("es_ES")};
  ConnectionPoint cp{locale};
  std::vector<std::string> log;

  // A sink that records what it sees, tagged with its name.
  EventSink Recorder(std::string name) {
    return [this, name](std::int32_t dispid, std::span<Variant> args) {
      std::string line = name + ":" + std::to_string(dispid);
      for (const Variant& a : args) {
        line += ' ';
        line += Describe(a);
      }
      log.push_back(line);
    };
  }
};

TEST_F(ConnectionPointTest, EveryEventReachesEverySinkInOrderWithItsDispidAndArguments) {
  cp.Advise(Recorder("a"));
  cp.Advise(Recorder("b"));
  std::int16_t keyCode = 65, shift = 1, keyAscii = 97;
  Text cod = u"4", msg = u"La fecha";
  cp.KeyDown(keyCode, shift);
  cp.KeyPress(keyAscii);
  cp.KeyUp(keyCode, shift);
  cp.Change();
  cp.Error(cod, msg);
  EXPECT_EQ(log, (std::vector<std::string>{
                     "a:7 Integer 65 Integer 1", "b:7 Integer 65 Integer 1",    //
                     "a:8 Integer 97", "b:8 Integer 97",                        //
                     "a:9 Integer 65 Integer 1", "b:9 Integer 65 Integer 1",    //
                     "a:10", "b:10",                                            //
                     "a:2 String \"4\" String \"La fecha\"", "b:2 String \"4\" String \"La fecha\"",
                 }));
}

TEST_F(ConnectionPointTest, ValuesAssignedBySinksComeBackToTheCaller) {
  // The first sink changes the key, the second sees the change and swallows it.
  cp.Advise([](std::int32_t dispid, std::span<Variant> args) {
    if (dispid == 8) args[0] = Variant::Integer(66);
  });
  std::vector<std::int16_t> seen;
  cp.Advise([&](std::int32_t dispid, std::span<Variant> args) {
    if (dispid != 8) return;
    seen.push_back(args[0].AsInteger());
    args[0] = Variant::Integer(0);
  });
  std::int16_t keyAscii = 65;
  cp.KeyPress(keyAscii);
  EXPECT_EQ(keyAscii, 0);
  EXPECT_EQ(seen, std::vector<std::int16_t>{66});

  Text cod = u"4", msg = u"old";
  cp.Advise([](std::int32_t dispid, std::span<Variant> args) {
    if (dispid == 2) args[1] = Variant::String(u"new");
  });
  cp.Error(cod, msg);
  EXPECT_EQ(cod, u"4");
  EXPECT_EQ(msg, u"new");
}

TEST_F(ConnectionPointTest, AValueOfAnotherKindIsConvertedBack) {
  struct Case {
    const char* why;
    Variant assigned;
    std::int16_t keyAscii;
  } cases[] = {
      {"a Long in range", Variant::Long(48), 48},
      {"a text under the decimal comma rounds half to even", Variant::String(u"66,5"), 66},
      {"a Double rounds", Variant::Double(48.6), 49},
      {"True is -1", Variant::Boolean(true), -1},
  };
  Variant next;
  cp.Advise([&](std::int32_t, std::span<Variant> args) { args[0] = next; });
  for (const auto& c : cases) {
    next = c.assigned;
    std::int16_t keyAscii = 65;
    cp.KeyPress(keyAscii);
    EXPECT_EQ(keyAscii, c.keyAscii) << c.why;
  }
  // Texts come back from numbers under the settings in force.
  next = Variant::Double(1.5);
  Text cod = u"4", msg = u"m";
  cp.Error(cod, msg);
  EXPECT_EQ(cod, u"1,5");
}

TEST_F(ConnectionPointTest, AValueThatCannotBeConvertedFailsNamingTheArgumentAndKeepsTheVariables) {
  // The sink assigns a good value to the first argument and `next` to the
  // last: the failure of the last must leave the first variable alone too.
  Variant next;
  cp.Advise([&](std::int32_t, std::span<Variant> args) {
    if (args.size() > 1) args[0] = args[0].IsString() ? Variant::String(u"9") : Variant::Integer(66);
    args[args.size() - 1] = next;
  });
  using KeyEvent = void (ConnectionPoint::*)(std::int16_t&, std::int16_t&);
  struct Event {
    KeyEvent raise;
    const char* argument;
  } const events[] = {{&ConnectionPoint::KeyDown, "KeyDown.Shift"}, {&ConnectionPoint::KeyUp, "KeyUp.Shift"}};
  struct Case {
    Variant assigned;
    ErrorCode code;
  } const cases[] = {
      {Variant::String(u"abc"), ErrorCode::TypeMismatch},
      {Variant::Long(40000), ErrorCode::Overflow},
  };
  for (const Event& ev : events) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(ev.argument) + " = " + Describe(c.assigned));
      next = c.assigned;
      std::int16_t keyCode = 65, shift = 3;
      try {
        (cp.*ev.raise)(keyCode, shift);
        ADD_FAILURE() << "no failure";
      } catch (const PlatformError& e) {
        EXPECT_EQ(e.code(), c.code);
        EXPECT_NE(std::string(e.what()).find(ev.argument), std::string::npos) << e.what();
      }
      EXPECT_EQ(keyCode, 65);
      EXPECT_EQ(shift, 3);
    }
  }
  next = Variant::Null();
  Text cod = u"4", msg = u"m";
  EXPECT_THROW(cp.Error(cod, msg), PlatformError);
  EXPECT_EQ(cod, u"4");
  EXPECT_EQ(msg, u"m");
}

TEST_F(ConnectionPointTest, UnadviseDisconnectsAlsoDuringARaise) {
  std::uint32_t second = 0;
  const std::uint32_t first = cp.Advise([&](std::int32_t, std::span<Variant>) {
    log.push_back("first");
    cp.Unadvise(second);  // the second is not called for this raise
  });
  second = cp.Advise(Recorder("second"));
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  cp.Change();
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  EXPECT_TRUE(cp.Unadvise(first));
  EXPECT_FALSE(cp.Unadvise(first));
  EXPECT_FALSE(cp.Unadvise(0));
  EXPECT_EQ(cp.ConnectionCount(), 0u);
  // With no sink the arguments stay as the caller had them.
  std::int16_t keyAscii = 65;
  cp.KeyPress(keyAscii);
  EXPECT_EQ(keyAscii, 65);
}

}  // namespace
}  // namespace kiv
