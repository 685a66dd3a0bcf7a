// A put of the control's text is one operation of its box: the view hears of
// it once, with the mask and the text both in place, whatever the put does.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/control/FieldFixture.h"
#include "tests/maskedit/RecordingObserver.h"

namespace kiv::testing {
namespace {

using testing_maskedit::RecordingObserver;

// What the view saw when it was told: the box's mask and text at that moment.
class SnapshotObserver final : public IEditObserver {
 public:
  explicit SnapshotObserver(MaskedEditBox& box) : box_(box) {}
  void EditChanged(EditChanges what) noexcept override {
    seen.push_back({testing_maskedit::Describe(what), box_.GetMask(), box_.GetText()});
  }
  struct Seen {
    std::string what;
    Text mask, text;
  };
  std::vector<Seen> seen;

 private:
  MaskedEditBox& box_;
};

class TextPutView : public FieldTest {};

TEST_F(TextPutView, TheViewIsToldOncePerPutWithTheMaskAndTheTextTogether) {
  struct Row {
    const char* why;
    std::function<void(KivInput&)> configure;
    Text put;
    Text mask, text;  // what the view is shown
  };
  const Row rows[] = {
      {"a date under its mask", [](KivInput& f) { f.PutTypeInput(ccDate); }, u"10/03/1998", u"##/##/####",
       u"10/03/1998"},
      {"a text that does not fit the mask: the empty layout", [](KivInput& f) { f.PutTypeInput(ccDate); }, u"1998",
       u"##/##/####", u"__/__/____"},
      {"a time under its mask", [](KivInput& f) { f.PutTypeInput(ccTime); }, u"12:34", u"##:##", u"12:34"},
      {"a free text", [](KivInput&) {}, u"Señora Núñez", u"", u"Señora Núñez"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    r.configure(field);
    field.PutText(u"");
    SnapshotObserver view(box);
    box.SetObserver(&view);
    field.PutText(r.put);
    box.SetObserver(nullptr);
    ASSERT_EQ(view.seen.size(), 1u);
    EXPECT_NE(view.seen[0].what.find("Text"), std::string::npos) << view.seen[0].what;
    EXPECT_EQ(view.seen[0].mask, r.mask);
    EXPECT_EQ(view.seen[0].text, r.text);
    field.PutTypeInput(ccString);
  }
}

// A refused put is refused before the mask comes off: nothing changes, so
// the view is told nothing and the box keeps its mask and its text.
TEST_F(TextPutView, ARefusedPutLeavesTheViewUntold) {
  field.PutTypeInput(ccDate);
  field.PutText(u"10/03/1998");
  SnapshotObserver view(box);
  box.SetObserver(&view);
  const Text lone{u'1', static_cast<char16_t>(0xD800)};
  ExpectFailure([&] { field.PutText(lone); }, ErrorCode::InvalidPropertyValue, "");
  box.SetObserver(nullptr);
  EXPECT_TRUE(view.seen.empty());
  EXPECT_EQ(box.GetMask(), u"##/##/####");
  EXPECT_EQ(box.GetText(), u"10/03/1998");
}

TEST_F(TextPutView, AnOperationAroundPutsEndsWithOneNotification) {
  RecordingObserver view;
  box.SetObserver(&view);
  {
    const EditBoxOperation outer(box);
    field.PutTypeInput(ccDate);
    field.PutText(u"10/03/1998");
    {
      const EditBoxOperation inner(box);
      field.PutText(u"11/03/1998");
    }
    EXPECT_TRUE(view.log.empty()) << "told before the outer operation ended";
  }
  ASSERT_EQ(view.log.size(), 1u);
  EXPECT_NE(view.log[0].find("Mask"), std::string::npos) << view.log[0];
  EXPECT_NE(view.log[0].find("Text"), std::string::npos) << view.log[0];
  box.SetObserver(nullptr);
}

}  // namespace
}  // namespace kiv::testing
