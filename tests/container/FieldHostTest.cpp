// The field host on a front end of its own: what it decides for every front
// end (the show style, the answers once the front end is gone, the message
// box's default answer) and the control it owns on its services.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <kivinput/control/KivInput.h>
#include <kivinput/platform/container/FieldHost.h>
#include <kivinput/platform/container/HostRecords.h>
#include <kivinput/platform/container/TextClipboard.h>
#include <kivinput/platform/oleaut/Clock.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>

namespace kiv {
namespace {

// A front end that writes down every call it gets.
class RecordingFront final : public IFieldFront, public IControlView {
 public:
  void KeyDown(std::int16_t& keyCode, std::int16_t& shift) override {
    log.push_back("event " + Describe(RaisedEvent::KeyDown(keyCode, shift)));
  }
  void KeyPress(std::int16_t& keyAscii) override {
    log.push_back("event " + Describe(RaisedEvent::KeyPress(keyAscii)));
    if (pressAs != 0) keyAscii = pressAs;
  }
  void KeyUp(std::int16_t& keyCode, std::int16_t& shift) override {
    log.push_back("event " + Describe(RaisedEvent::KeyUp(keyCode, shift)));
  }
  void Change() override { log.emplace_back("event Change"); }
  void Error(Text& code, Text& message) override {
    log.push_back("event " + Describe(RaisedEvent::Error(code, message)));
  }
  void Announced(TextView property) override { log.push_back("announced " + ToUtf8(Text(property))); }
  void EditChanged(EditChanges) noexcept override { ++redraws; }
  void RequestFocus() override { log.emplace_back("focus"); }
  std::int32_t ShowMessage(const Text& prompt, std::int32_t style, const Text&) override {
    log.push_back("msgbox " + std::to_string(style) + " " + ToUtf8(prompt));
    return 2;
  }
  void SendKeys(const Text& keys, bool) override { log.push_back("keys " + ToUtf8(keys)); }
  IControlView& ActiveControl() override { return *this; }
  void ShowForm(IModalForm& form, std::int32_t style) override {
    log.push_back("show " + ToUtf8(form.FormName()) + " " + std::to_string(style));
  }
  FontRef AmbientFont() override { return std::make_shared<Font>(Font{u"Tahoma", 8.25}); }
  float AmbientWidth() override { return 1500.0F; }
  float AmbientHeight() override { return 285.0F; }
  Text Name() override { return u"txtFecha"; }
  Text Tag() override { return u"fecha"; }
  void Report(const PlatformError& failure) override { log.push_back("report " + std::string(failure.what())); }

  std::vector<std::string> log;
  std::int16_t pressAs = 0;  // what a KeyPress handler makes of the key
  int redraws = 0;
};

class StandInForm final : public IModalForm {
 public:
  Text FormName() const override { return u"dlgAbout"; }
  bool IsLoaded() const override { return loaded; }
  void Load() override { loaded = true; }
  void Unload() override { loaded = false; }
  bool loaded = false;
};

class Failures final : public IFailureReport {
 public:
  void Report(const PlatformError& failure) override { reports.emplace_back(failure.what()); }
  std::vector<std::string> reports;
};

class FieldHostTest : public ::testing::Test {
 protected:
  RecordingFront front;
  TextClipboard clipboard;
  FieldHost host{front, &clipboard, FieldHost::Lifetime::Detachable};
  ControlSite site = host.Site();
  StandInForm about;
};

TEST(FieldHostDefaultAnswer, IsTheFirstButtonOfTheStyle) {
  struct Row {
    std::int32_t style;
    std::int32_t answer;
  };
  const Row rows[] = {
      {0, 1},        // OK
      {1, 1},        // OK, Cancel
      {2, 3},        // Abort, Retry, Ignore
      {3, 6},        // Yes, No, Cancel
      {4, 6},        // Yes, No
      {5, 4},        // Retry, Cancel
      {6, 1},        // no such buttons: OK
      {64 + 4, 6},   // the icon does not change the buttons
      {16 + 2, 3},
      {256 + 3, 6},  // nor the default button's bits
  };
  for (const Row& r : rows) EXPECT_EQ(DefaultAnswer(r.style), r.answer) << "style " << r.style;
}

TEST_F(FieldHostTest, AFormIsShownOnlyModallyOrModeless) {
  for (const std::int32_t style : {0, 1}) EXPECT_NO_THROW(site.forms->ShowModal(about, style));
  for (const std::int32_t style : {-1, 2, 64}) {
    try {
      site.forms->ShowModal(about, style);
      ADD_FAILURE() << "style " << style << " was shown";
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.code(), ErrorCode::InvalidProcedureCall);
      EXPECT_NE(std::string(e.what()).find("\"dlgAbout\" shown with style " + std::to_string(style)),
                std::string::npos)
          << e.what();
    }
  }
  EXPECT_EQ(front.log, (std::vector<std::string>{"show dlgAbout 0", "show dlgAbout 1"}));
}

TEST_F(FieldHostTest, ServicesGoToTheFrontEndUntilItIsDetached) {
  // What each service does, for the front end and once it is gone.
  front.pressAs = u'Z';
  std::int16_t keyAscii = u'a';
  site.events->KeyPress(keyAscii);
  EXPECT_EQ(keyAscii, u'Z');  // what the front end's handler left
  EXPECT_EQ(site.messageBox->Show(u"¿Seguro?", 4, u""), 2);
  EXPECT_EQ(site.extender->Parent().ActiveControl().Name(), u"txtFecha");
  EXPECT_EQ(site.ambient->ScaleWidth(), 1500.0F);
  front.log.clear();

  Failures afterwards;
  host.SetUserMode(false);
  host.Detach(afterwards, std::make_shared<Font>(Font{u"Arial", 10.0}));
  EXPECT_TRUE(host.Detached());

  keyAscii = u'a';
  site.events->KeyPress(keyAscii);
  EXPECT_EQ(keyAscii, u'a');  // no handler ran
  std::int16_t code = 13;
  std::int16_t shift = 0;
  site.events->KeyDown(code, shift);
  site.events->Change();
  site.notifier->PropertyChanged(u"Text");
  site.keystrokes->SendKeys(u"{TAB}", false);
  host.Box().SetFocus();
  site.forms->ShowModal(about, 1);
  EXPECT_FALSE(about.loaded);  // not shown
  about.loaded = true;
  site.forms->Unload(about);
  EXPECT_FALSE(about.loaded);
  EXPECT_EQ(site.messageBox->Show(u"¿Seguro?", 4, u""), 6);  // Yes, the first button
  EXPECT_EQ(site.messageBox->Show(u"Listo", 0, u""), 1);
  EXPECT_EQ(site.extender->Name(), u"txtFecha");
  EXPECT_EQ(site.extender->Tag(), u"fecha");
  try {
    site.extender->Parent().ActiveControl();
    ADD_FAILURE() << "a form without the field has an active control";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.code(), ErrorCode::ObjectRequired);
  }
  EXPECT_EQ(site.ambient->ScaleWidth(), 0.0F);
  EXPECT_EQ(site.ambient->ScaleHeight(), 0.0F);
  EXPECT_FALSE(site.ambient->UserMode());
  const FontRef first = site.ambient->Font();
  const FontRef second = site.ambient->Font();
  EXPECT_EQ(first->Name(), u"Arial");
  EXPECT_NE(first, second);  // a fresh object each time
  site.failures->Report(PlatformError(ErrorCode::AutomationError, "late"));

  EXPECT_EQ(front.log, std::vector<std::string>{});
  EXPECT_EQ(afterwards.reports, std::vector<std::string>{"late"});
}

TEST_F(FieldHostTest, TheControlItMakesRunsOnItsServices) {
  const FixedLocaleProvider locale{RegionalSettings::ForLocale("es_ES")};
  const FixedClock clock{oleaut::DateSerial(1998, 2, 20)};
  const Platform platform{&locale, &clock};
  KivInput& field = host.MakeControl<KivInput>(platform);
  field.UserControl_InitProperties();
  EXPECT_EQ(field.GetFont()->Name(), u"Tahoma");  // the ambient font
  front.log.clear();
  front.redraws = 0;

  field.PutText(u"20/02/1998");
  EXPECT_EQ(front.redraws, 1);  // one put, the view told once
  EXPECT_EQ(front.log, std::vector<std::string>{"announced Text"});

  // Its paste goes through the clipboard the host was given.
  clipboard.SetText(u"abc");
  host.Box().SelectAll();
  host.Box().Run(MaskedEditBox::Command::Paste);
  EXPECT_EQ(field.GetText(), u"abc");
}

// A front end that lasts as long as its field (the headless and terminal
// slots) takes the control's events at first hand, and stays.
TEST(FieldHostLifetime, AFrontEndAsLongAsTheFieldTakesTheEventsAndStays) {
  RecordingFront front;
  FieldHost host(front, nullptr);
  const ControlSite site = host.Site();
  EXPECT_EQ(site.events, static_cast<IControlEvents*>(&front));
  Failures afterwards;
  host.Detach(afterwards, nullptr);
  EXPECT_FALSE(host.Detached());
  site.notifier->PropertyChanged(u"Text");
  EXPECT_EQ(front.log, std::vector<std::string>{"announced Text"});
}

}  // namespace
}  // namespace kiv
