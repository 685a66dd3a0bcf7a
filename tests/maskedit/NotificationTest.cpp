// One commit per operation: Change at most once, after the new text is in
// place, and one notification for a view with everything the operation
// changed, host and control puts included.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <kivinput/platform/maskedit/MaskedEditBox.h>
#include "RecordingObserver.h"
#include "RecordingSink.h"

namespace kiv {
namespace {

using testing_maskedit::Describe;
using testing_maskedit::ErrorOf;
using testing_maskedit::RecordingObserver;
using testing_maskedit::RecordingSink;
using Log = std::vector<std::string>;

// A view that writes into the event log, so the order of both shows.
class LoggingView : public IEditObserver {
 public:
  explicit LoggingView(Log& log) : log_(log) {}
  void EditChanged(EditChanges what) noexcept override { log_.push_back("View " + Describe(what)); }

 private:
  Log& log_;
};

// A box whose Change events (with the text they see) and view
// notifications go into one log, typed into first under its mask.
struct WatchedBox {
  MaskedEditBox box;
  Log log;
  testing_maskedit::RecordingSink sink;
  LoggingView view{log};
  explicit WatchedBox(const Text& mask, TextView typed = {}) {
    box.PutMask(mask);
    if (!typed.empty()) box.TypeText(typed);
    sink.change = [this] { log.push_back("Change " + ToUtf8(box.GetText())); };
    box.SetEventSink(&sink);
    box.SetObserver(&view);
  }
};

TEST(NotificationTest, EachOperationTellsTheViewOnceWithWhatItChanged) {
  struct Row {
    const char* what;
    std::function<void(MaskedEditBox&)> act;
    Log views;
    int changes;
  } const rows[] = {
      {"a new text", [](MaskedEditBox& b) { b.PutText(u"xyz"); }, {"Text Selection"}, 1},
      {"the same text, caret elsewhere", [](MaskedEditBox& b) { b.PutText(u"abc"); }, {"Selection"}, 0},
      {"a caret put", [](MaskedEditBox& b) { b.PutSelStart(1); }, {"Selection"}, 0},
      {"the caret where it is", [](MaskedEditBox& b) { b.PutSelStart(3); }, {}, 0},
      {"a selection", [](MaskedEditBox& b) { b.Select(0, 3); }, {"Selection"}, 0},
      {"a mask the text does not fit", [](MaskedEditBox& b) { b.PutMask(u"##"); }, {"Text Selection Mask"}, 1},
      {"a refused mask", [](MaskedEditBox& b) { (void)ErrorOf([&] { b.PutMask(u"\\"); }); }, {}, 0},
      {"SelText", [](MaskedEditBox& b) { b.PutSelText(u"!"); }, {"Text Selection"}, 1},
      {"a back colour", [](MaskedEditBox& b) { b.PutBackColor(0x0000FF); }, {"Appearance"}, 0},
      {"the same back colour", [](MaskedEditBox& b) { b.PutBackColor(kSysColorWindowBackground); }, {}, 0},
      {"a fore colour", [](MaskedEditBox& b) { b.PutForeColor(0x00FF00); }, {"Appearance"}, 0},
      {"a pointer", [](MaskedEditBox& b) { b.PutMousePointer(11); }, {"Appearance"}, 0},
      {"the same font again", [](MaskedEditBox& b) { b.PutRefFont(b.GetFont()); }, {"Appearance"}, 0},
      {"disabled", [](MaskedEditBox& b) { b.PutEnabled(false); }, {"Enabled"}, 0},
      {"MaxLength, which a view does not draw", [](MaskedEditBox& b) { b.PutMaxLength(5); }, {}, 0},
      {"a typed key", [](MaskedEditBox& b) { b.PressKey(88, 0, u'x'); }, {"Text Selection"}, 1},
      {"a caret key", [](MaskedEditBox& b) { b.PressKey(vk::Home, 0, 0); }, {"Selection"}, 0},
      {"Delete at the end", [](MaskedEditBox& b) { b.PressKey(vk::Delete, 0, 0); }, {}, 0},
      {"a key discarded by MaxLength", [](MaskedEditBox& b) { b.PutMaxLength(3); b.PressKey(88, 0, u'x'); }, {}, 0},
      {"three keys", [](MaskedEditBox& b) { b.TypeText(u"xyz"); }, Log(3, "Text Selection"), 3},
      {"a paste of three characters", [](MaskedEditBox& b) { b.Paste(u"xyz"); }, {"Text Selection"}, 1},
  };
  for (const Row& r : rows) {
    MaskedEditBox box;
    box.PutText(u"abc");
    box.PutSelStart(3);
    RecordingSink sink;
    RecordingObserver view;
    box.SetEventSink(&sink);
    box.SetObserver(&view);
    r.act(box);
    EXPECT_EQ(view.log, r.views) << r.what;
    EXPECT_EQ(sink.Changes(), r.changes) << r.what;
  }
}

TEST(NotificationTest, APutInsideAKeyRaisesItsChangeAtOnceAndTheViewHearsOnceAfterTheKey) {
  // The control's sign flip: the handler of KeyPress puts the text and the
  // caret, and cancels the character.
  MaskedEditBox box;
  box.PutText(u"12");
  Log log;
  RecordingSink sink;
  LoggingView view(log);
  sink.keyPress = [&](std::int16_t& k) {
    box.PutText(box.GetText() == u"12" ? u"-12" : u"12");
    box.PutSelStart(static_cast<std::int32_t>(box.GetText().size()));
    k = 0;
  };
  sink.change = [&] { log.push_back("Change " + ToUtf8(box.GetText())); };
  sink.keyDown = [&](std::int16_t&, std::int16_t&) { log.emplace_back("KeyDown"); };
  sink.keyUp = [&](std::int16_t&, std::int16_t&) { log.emplace_back("KeyUp"); };
  box.SetEventSink(&sink);
  box.SetObserver(&view);
  box.PressKey(189, 0, u'-');
  EXPECT_EQ(log, (Log{"KeyDown", "Change -12", "KeyUp", "View Text Selection"}));

  // The same through the separate entry points: each tells the view on its
  // own, the character once for everything inside it.
  log.clear();
  box.KeyDown(189, 0);
  box.Char(u'-');
  box.KeyUp(189, 0);
  EXPECT_EQ(log, (Log{"KeyDown", "Change 12", "View Text Selection", "KeyUp"}));
}

TEST(NotificationTest, ChangeHandlersThatEditAgainAreInsideTheSameNotification) {
  MaskedEditBox box;
  Log log;
  RecordingSink sink;
  LoggingView view(log);
  sink.change = [&] {
    log.push_back("Change " + ToUtf8(box.GetText()));
    if (box.GetText() == u"a") box.PutBackColor(0x123456);
  };
  box.SetEventSink(&sink);
  box.SetObserver(&view);
  box.Char(u'a');
  EXPECT_EQ(log, (Log{"Change a", "View Text Selection Appearance"}));
}

TEST(NotificationTest, TheViewReadsTheNewStateAndAFailingHandlerStillEndsTheOperation) {
  MaskedEditBox box;
  RecordingSink sink;
  struct View : IEditObserver {
    MaskedEditBox* box = nullptr;
    std::vector<Text> seen;
    void EditChanged(EditChanges) noexcept override { seen.push_back(box->TextRef()); }
  } view;
  view.box = &box;
  box.SetEventSink(&sink);
  box.SetObserver(&view);
  box.TypeText(u"ab");
  EXPECT_EQ(view.seen, (std::vector<Text>{u"a", u"ab"}));

  // A KeyPress handler fails after it put a text: the put's notification is
  // not lost, and the next operation is an outermost one again.
  sink.keyPress = [&](std::int16_t&) {
    box.PutText(u"zz");
    Raise(ErrorCode::AutomationError, "handler failed");
  };
  EXPECT_EQ(ErrorOf([&] { box.PressKey(67, 0, u'c'); }), ErrorCode::AutomationError);
  EXPECT_EQ(view.seen.back(), u"zz");
  sink.keyPress = nullptr;
  view.seen.clear();
  box.PutSelStart(1);
  EXPECT_EQ(view.seen, (std::vector<Text>{u"zz"}));
}

}  // namespace
}  // namespace kiv

namespace kiv {
namespace {

TEST(NotificationTest, CallsBetweenBeginAndEndOperationRaiseTheirChangesAndTellTheViewOnceAtTheEnd) {
  // The control's text protocol: the mask off, the text, the mask back.
  WatchedBox watched(u"##:##");
  MaskedEditBox& box = watched.box;
  const Log& log = watched.log;
  box.BeginOperation();
  box.PutMask(u"");
  box.PutText(u"12:34");
  box.BeginOperation();  // pairs nest: only the outermost end tells the view
  box.PutMask(u"##:##");
  box.EndOperation();
  EXPECT_EQ(log, (Log{"Change 12:34"}));
  box.EndOperation();
  EXPECT_EQ(log, (Log{"Change 12:34", "View Text Mask"}));
  box.EndOperation();  // one too many changes nothing
  box.PutSelStart(2);
  EXPECT_EQ(log, (Log{"Change 12:34", "View Text Mask", "View Selection"}));
}

// PutTextThroughMask in one step leaves the box, its history, its Change
// events and its view's notification as the three puts it stands for do.
TEST(NotificationTest, ATextPutThroughTheMaskInOneStepDoesWhatItsThreePutsDo) {
  struct Row {
    const char* what;
    const char16_t* mask;
    const char16_t* before;  // the text typed before the put
    const char16_t* text;
  } const rows[] = {
      {"no mask, a new text", u"", u"abc", u"xyz"},
      {"no mask, the same text", u"", u"abc", u"abc"},
      {"no mask, cleared", u"", u"abc", u""},
      {"no mask, an empty box cleared", u"", u"", u""},
      {"a mask, a text that fits", u"##/##/####", u"0103", u"20/02/1998"},
      {"a mask, the text it shows already", u"##/##/####", u"20021998", u"20/02/1998"},
      {"a mask, cleared", u"##/##/####", u"01031985", u""},
      {"a mask, an empty layout cleared", u"##/##/####", u"", u""},
      {"a mask, a text one short of it", u"##:##", u"12", u"12:3"},
      {"a mask, its own empty layout", u"##:##", u"1234", u"__:__"},
  };
  struct Seen {
    Text text, mask;
    std::int32_t selStart, selLength;
    bool canUndo;
    Log log;
  };
  const auto run = [](const Row& r, bool oneStep) {
    WatchedBox watched(r.mask, r.before);  // a history to clear, the caret after the typing
    MaskedEditBox& box = watched.box;
    box.BeginOperation();
    if (oneStep) {
      box.PutTextThroughMask(r.text);
    } else {
      box.PutMask(u"");
      box.PutText(r.text);
      box.PutMask(r.mask);
    }
    box.EndOperation();
    return Seen{box.GetText(), box.GetMask(), box.GetSelStart(), box.GetSelLength(), box.CanUndo(), watched.log};
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const Seen three = run(r, false);
    const Seen one = run(r, true);
    EXPECT_EQ(ToUtf8(one.text), ToUtf8(three.text));
    EXPECT_EQ(ToUtf8(one.mask), ToUtf8(r.mask));
    EXPECT_EQ(one.selStart, three.selStart);
    EXPECT_EQ(one.selLength, three.selLength);
    EXPECT_EQ(one.canUndo, three.canUndo);
    EXPECT_EQ(one.log, three.log);
  }
}

}  // namespace
}  // namespace kiv
