// The headless property page site: the selection, its access log and
// failures, and what it calls on its page.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include <kivinput/platform/container/PropertyPageSite.h>
#include "tests/designer/RecordingControl.h"

namespace kiv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct CountingPage final : IPropertyPage {
  void PropertyPage_SelectionChanged() override { calls.push_back("selection changed"); }
  void PropertyPage_ApplyChanges() override {
    calls.push_back("apply");
    if (failApply) Raise(ErrorCode::InvalidPropertyValue);
  }
  std::vector<std::string> calls;
  bool failApply = false;
};

class PageSiteTest : public ::testing::Test {
 protected:
  PageSiteTest() {
    site.Attach(&page);
    site.SetAccessObserver([this](std::size_t i) { accesses.push_back(i); });
  }
  std::vector<std::string> log;
  DispatchRef a = std::make_shared<testing_designer::RecordingControl>("a", log);
  DispatchRef b = std::make_shared<testing_designer::RecordingControl>("b", log);
  CountingPage page;
  HeadlessPropertyPageSite site;
  std::vector<std::size_t> accesses;
};

TEST_F(PageSiteTest, SelectionInOrderTellsThePageAndLogsEveryAccess) {
  site.Select({a, b});
  EXPECT_THAT(page.calls, ElementsAre("selection changed"));
  EXPECT_EQ(site.SelectedCount(), 2u);
  EXPECT_EQ(site.SelectedControl(0), a);
  EXPECT_EQ(site.SelectedControl(1), b);
  EXPECT_THAT(accesses, ElementsAre(0u, 1u));
  EXPECT_EQ(site.AccessCount(), 2u);
}

TEST_F(PageSiteTest, OnlyTheNamedAccessFails) {
  site.Select({a});
  site.FailAccess(2, ErrorCode::PermissionDenied);
  EXPECT_EQ(site.SelectedControl(0), a);  // the first access still answers
  try {
    site.SelectedControl(0);
    FAIL() << "the second access went through";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.code(), ErrorCode::PermissionDenied);
  }
  EXPECT_EQ(site.SelectedControl(0), a);
}

TEST_F(PageSiteTest, MisuseSaysWhatIsWrong) {
  struct Row {
    std::function<void()> call;
    ErrorCode code;
    const char* says;
  };
  const Row rows[] = {
      {[&] { site.SelectedControl(0); }, ErrorCode::InvalidProcedureCall, "no selected control at index 0 (0 selected)"},
      {[&] { site.Select({a, nullptr}); }, ErrorCode::ObjectRequired, "a selected control is missing"},
      {[&] {
         site.Attach(nullptr);
         site.Apply();
       },
       ErrorCode::ObjectRequired, "no page to apply"},
  };
  for (const Row& r : rows) {
    try {
      r.call();
      ADD_FAILURE() << "no failure for: " << r.says;
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.code(), r.code);
      EXPECT_THAT(e.what(), HasSubstr(r.says));
    }
  }
}

TEST_F(PageSiteTest, ApplyClearsTheChangedFlagUnlessThePageFails) {
  site.Select({a});
  site.SetChanged(true);
  site.Apply();
  EXPECT_FALSE(site.Changed());
  site.SetChanged(true);
  page.failApply = true;
  EXPECT_THROW(site.Apply(), PlatformError);
  EXPECT_TRUE(site.Changed());
  EXPECT_THAT(page.calls, ElementsAre("selection changed", "apply", "apply"));
}

}  // namespace
}  // namespace kiv
