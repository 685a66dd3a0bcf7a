// ShowAboutBox: a fresh dialog shown modally for every call, none left behind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <kivinput/binding/KivInputDispatch.h>
#include <kivinput/control/KivInput.h>
#include <kivinput/designer/AboutBox.h>
#include <kivinput/platform/automation/DispatchCalls.h>
#include <kivinput/platform/container/FormRuntime.h>

namespace kiv::designer {
namespace {

using ::testing::ElementsAre;

class ShowAboutBoxTest : public ::testing::Test {
 protected:
  ShowAboutBoxTest() {
    control.UserControl_InitProperties();
    slot.whileShown = [this](IModalForm& dialog) {
      auto& box = dynamic_cast<AboutBox&>(dialog);
      shown.push_back(box.weak_from_this());
      loadedWhileShown.push_back(box.IsLoaded());
      if (userAction) userAction(box);
    };
  }

  FixedLocaleProvider locale{RegionalSettings::ForLocale("es_ES")};
  FixedClock clock{0};
  Platform platform{&locale, &clock};
  FormRuntime form;
  HeadlessEditSlot& slot = form.AddEdit(u"KivInput1");
  KivInput control{slot.Box(), slot.Site(), platform};

  std::vector<std::weak_ptr<AboutBox>> shown;
  std::vector<bool> loadedWhileShown;
  std::function<void(AboutBox&)> userAction;
};

TEST_F(ShowAboutBoxTest, TwoCallsShowTwoFreshDialogsAndLeaveNoneBehind) {
  userAction = [](AboutBox& box) { box.cmdAceptar_Click(); };
  control.ShowAboutBox();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].expired()) << "released when the call ends";
  KivInputDispatch binding(control);
  CallMethod(binding, u"ShowAboutBox");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].expired());
  EXPECT_TRUE(shown[0].owner_before(shown[1]) || shown[1].owner_before(shown[0])) << "a second, fresh dialog";
  EXPECT_THAT(loadedWhileShown, ElementsAre(true, true));
  EXPECT_THAT(slot.Shows(), ElementsAre(FormShow{u"dlgAbout", 1}, FormShow{u"dlgAbout", 1}));
  EXPECT_THAT(slot.Unloads(), ElementsAre(u"dlgAbout", u"dlgAbout")) << "one unload each, by the button";
}

TEST_F(ShowAboutBoxTest, DialogClosedOtherwiseIsUnloadedAfterTheShow) {
  // The user closes the window without the button: the show returns with the
  // dialog still loaded, and ShowAboutBox unloads it itself.
  struct StaysLoaded final : IFormServices {
    void ShowModal(IModalForm& dialog, std::int32_t style) override {
      styles.push_back(style);
      dialog.Load();
      seen = dynamic_cast<AboutBox&>(dialog).weak_from_this();
    }
    void Unload(IModalForm& dialog) override {
      ++unloads;
      dialog.Unload();
    }
    std::vector<std::int32_t> styles;
    int unloads = 0;
    std::weak_ptr<AboutBox> seen;
  } forms;
  ControlSite site = slot.Site();
  site.forms = &forms;
  KivInput other(form.AddEdit(u"KivInput2").Box(), site, platform);
  other.UserControl_InitProperties();
  other.ShowAboutBox();
  EXPECT_THAT(forms.styles, ElementsAre(1));
  EXPECT_EQ(forms.unloads, 1);
  EXPECT_TRUE(forms.seen.expired());
}

TEST_F(ShowAboutBoxTest, FailingFormServiceGoesToTheCaller) {
  slot.FailService(Service::Forms, true, ErrorCode::PermissionDenied);
  try {
    control.ShowAboutBox();
    FAIL() << "the show went through";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.code(), ErrorCode::PermissionDenied);
  }
  EXPECT_TRUE(shown.empty());
}

TEST_F(ShowAboutBoxTest, FailureWhileShownGoesToTheCallerAndReleasesTheDialog) {
  std::weak_ptr<AboutBox> box;
  userAction = [&](AboutBox& b) {
    box = b.weak_from_this();
    Raise(ErrorCode::AutomationError, "the window could not be drawn");
  };
  try {
    control.ShowAboutBox();
    FAIL() << "the show went through";
  } catch (const PlatformError& e) {
    EXPECT_STREQ(e.what(), "the window could not be drawn");
  }
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(box.expired());
}

}  // namespace
}  // namespace kiv::designer
