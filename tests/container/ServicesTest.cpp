// The services a headless slot supplies to its control: events to the host
// with by-reference arguments, change notification, message box, extender,
// ambient properties, forms, and failures on demand.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <kivinput/platform/container/FormRuntime.h>
#include "StandIn.h"

namespace kiv {
namespace {

using testing_container::StandIn;
using testing_maskedit::ErrorOf;

class ServicesTest : public ::testing::Test {
 protected:
  FormRuntime form;
  HeadlessEditSlot& slot = form.AddEdit(u"txtFecha", u"fecha");
  HeadlessButton& ok = form.AddButton(u"cmdOk", u"CanFocus");
  ControlSite site = slot.Site();
};

// An about box stand-in.
class FakeForm final : public IModalForm {
 public:
  Text FormName() const override { return u"dlgAbout"; }
  bool IsLoaded() const override { return loaded; }
  void Load() override {
    loaded = true;
    log.emplace_back("Load");
  }
  void Unload() override {
    if (!loaded) return;
    loaded = false;
    log.emplace_back("Unload");
  }
  bool loaded = false;
  std::vector<std::string> log;
};

TEST_F(ServicesTest, WhatTheHostAssignsIsInTheCallersVariable) {
  slot.onKeyDown = [](std::int16_t& code, std::int16_t& shift) { code = vk::Right, shift = 2; };
  slot.onKeyPress = [](std::int16_t& k) { k = u'X'; };
  slot.onKeyUp = [](std::int16_t& code, std::int16_t&) { code = 0; };
  slot.onError = [](Text& code, Text& message) {
    code += u"!";
    message = u"handled";
  };
  std::int16_t code = vk::Left;
  std::int16_t shift = 0;
  site.events->KeyDown(code, shift);
  EXPECT_EQ(code, vk::Right);
  EXPECT_EQ(shift, 2);
  std::int16_t keyAscii = u'a';
  site.events->KeyPress(keyAscii);
  EXPECT_EQ(keyAscii, u'X');
  site.events->KeyUp(code, shift);
  EXPECT_EQ(code, 0);
  Text errCode = u"4";
  Text errMessage = u"La fecha debe ser igual o mayor que 01/12/2026";
  site.events->Error(errCode, errMessage);
  EXPECT_EQ(errCode, u"4!");
  EXPECT_EQ(errMessage, u"handled");
  // The log keeps the arguments as they were raised.
  EXPECT_EQ(slot.Events(), (std::vector<RaisedEvent>{
                               RaisedEvent::KeyDown(vk::Left, 0), RaisedEvent::KeyPress(u'a'),
                               RaisedEvent::KeyUp(vk::Right, 2),
                               RaisedEvent::Error(u"4", u"La fecha debe ser igual o mayor que 01/12/2026"),
                           }));
}

TEST_F(ServicesTest, AHostHandlerChangesWhatTheBoxEnters) {
  StandIn control(slot);
  form.Focus(slot);
  slot.onKeyPress = [](std::int16_t& k) {
    if (k == u'a') k = u'Z';
    if (k == u'b') k = 0;
  };
  form.Type(u"abc");
  EXPECT_EQ(slot.Box().GetText(), u"Zc");
  EXPECT_EQ(slot.Events().size(), 3U * 3U + 2U);  // three keys of three events, two changes
  EXPECT_EQ(slot.Events()[2], RaisedEvent::Change());
}

TEST_F(ServicesTest, ChangeNotificationsAreKeptInOrder) {
  site.notifier->PropertyChanged(u"TypeInput");
  site.notifier->PropertyChanged(u"Mask");
  site.notifier->PropertyChanged(u"Text");
  site.notifier->PropertyChanged(u"Text");
  EXPECT_EQ(slot.Notifications(), (std::vector<Text>{u"TypeInput", u"Mask", u"Text", u"Text"}));
  slot.ClearLogs();
  EXPECT_TRUE(slot.Notifications().empty());
}

TEST_F(ServicesTest, TheMessageBoxRecordsWhatItWasAskedAndAnswers) {
  EXPECT_EQ(site.messageBox->Show(u"No puede dejar los datos en blanco", msgbox::Information, u""),
            msgbox::AnswerOk);
  form.SetDefaultCaption(u"Facturas");
  std::vector<MessageBoxCall> seen;
  slot.onMessageBox = [&](const MessageBoxCall& call) {
    seen.push_back(call);
    return 2;
  };
  EXPECT_EQ(site.messageBox->Show(u"otro", msgbox::OkOnly, u"Aviso"), 2);
  EXPECT_EQ(site.messageBox->Show(u"tercero", msgbox::Information, u""), 2);
  EXPECT_EQ(slot.MessageBoxes(), (std::vector<MessageBoxCall>{
                                     {u"No puede dejar los datos en blanco", 64, u"", u"KivInput"},
                                     {u"otro", 0, u"Aviso", u"Aviso"},
                                     {u"tercero", 64, u"", u"Facturas"},
                                 }));
  EXPECT_EQ(seen.size(), 2U);
}

TEST_F(ServicesTest, TheExtenderGivesNameTagAndTheFormsActiveControl) {
  EXPECT_EQ(site.extender->Name(), u"txtFecha");
  EXPECT_EQ(site.extender->Tag(), u"fecha");
  IFormView& parent = site.extender->Parent();
  EXPECT_EQ(ErrorOf([&] { parent.ActiveControl(); }), ErrorCode::ObjectRequired);  // nothing focused yet
  form.Focus(ok);
  EXPECT_EQ(parent.ActiveControl().Name(), u"cmdOk");
  EXPECT_EQ(parent.ActiveControl().Tag(), u"CanFocus");
  ok.SetTag(u"");
  EXPECT_EQ(parent.ActiveControl().Tag(), u"");
  form.Focus(slot);
  EXPECT_EQ(parent.ActiveControl().Name(), u"txtFecha");
}

TEST_F(ServicesTest, TheAmbientFontIsAFreshCopyEachTime) {
  const FontRef first = site.ambient->Font();
  const FontRef second = site.ambient->Font();
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->SameAs(*second));
  EXPECT_EQ(first->Name(), u"Tahoma");
  first->SetSize(20.0);  // the holder's change stays with its copy
  EXPECT_EQ(site.ambient->Font()->Size(), 8.25);

  slot.SetAmbientFont(Font(u"Verdana", 10.0, true));
  EXPECT_EQ(site.ambient->Font()->Name(), u"Verdana");
  EXPECT_TRUE(site.ambient->Font()->Bold());
}

TEST_F(ServicesTest, TheInnerSizeIsGivenAndSettingItResizesTheControl) {
  EXPECT_EQ(site.ambient->ScaleWidth(), 1290.0F);
  EXPECT_EQ(site.ambient->ScaleHeight(), 300.0F);
  std::vector<float> resized;
  slot.onResize = [&] { resized = {site.ambient->ScaleWidth(), site.ambient->ScaleHeight()}; };
  slot.SetInnerSize(2000.0F, 400.0F);
  EXPECT_EQ(resized, (std::vector<float>{2000.0F, 400.0F}));
}

TEST_F(ServicesTest, AFormShownModallyIsLoadedShownAndUnloadedWhenClosed) {
  FakeForm about;
  bool loadedWhileShown = false;
  slot.whileShown = [&](IModalForm& f) { loadedWhileShown = f.IsLoaded() && slot.Shows().size() == 1; };
  site.forms->ShowModal(about, 1);
  EXPECT_TRUE(loadedWhileShown);
  EXPECT_EQ(about.log, (std::vector<std::string>{"Load", "Unload"}));

  // A form the user closes from inside (its own Unload) is not unloaded twice.
  slot.whileShown = [](IModalForm& f) { f.Unload(); };
  site.forms->ShowModal(about, 1);
  EXPECT_EQ(about.log.size(), 4U);

  site.forms->ShowModal(about, 0);  // modeless: stays loaded
  EXPECT_TRUE(about.IsLoaded());
  site.forms->Unload(about);
  EXPECT_FALSE(about.IsLoaded());
  EXPECT_EQ(ErrorOf([&] { site.forms->ShowModal(about, 2); }), ErrorCode::InvalidProcedureCall);
  EXPECT_EQ(slot.Shows(), (std::vector<FormShow>{{u"dlgAbout", 1}, {u"dlgAbout", 1}, {u"dlgAbout", 0}}));
  EXPECT_EQ(slot.Unloads(), (std::vector<Text>{u"dlgAbout"}));
}

TEST_F(ServicesTest, AFailingServicePropagatesAsATypedError) {
  FakeForm about;
  struct Row {
    Service service;
    std::function<void()> call;
  };
  const std::vector<Row> rows = {
      {Service::ChangeNotifier, [&] { site.notifier->PropertyChanged(u"Text"); }},
      {Service::Events, [&] { site.events->Change(); }},
      {Service::Events, [&] { std::int16_t k = 65; site.events->KeyPress(k); }},
      {Service::MessageBox, [&] { site.messageBox->Show(u"x", 64, u""); }},
      {Service::Keystrokes, [&] { site.keystrokes->SendKeys(u"{TAB}", false); }},
      {Service::Extender, [&] { site.extender->Name(); }},
      {Service::Extender, [&] { site.extender->Tag(); }},
      {Service::Extender, [&] { site.extender->Parent(); }},
      {Service::ActiveControl, [&] { site.extender->Parent().ActiveControl(); }},
      {Service::Ambient, [&] { site.ambient->Font(); }},
      {Service::Ambient, [&] { site.ambient->ScaleWidth(); }},
      {Service::Forms, [&] { site.forms->ShowModal(about, 1); }},
      {Service::Focus, [&] { slot.Box().SetFocus(); }},
      {Service::HeldControls, [&] { slot.Box().GetWidth(); }},
      {Service::HeldControls, [&] { slot.Box().PutEnabled(true); }},
      {Service::Events, [&] { Text code = u"4", message = u"x"; site.events->Error(code, message); }},
      {Service::Forms, [&] { site.forms->Unload(about); }},
  };
  form.Focus(ok);
  for (const Row& r : rows) {
    const std::string name(ServiceName(r.service));
    EXPECT_EQ(ErrorOf(r.call), std::nullopt) << name << " fails before it was told to";
    slot.FailService(r.service, true);
    try {
      r.call();
      ADD_FAILURE() << name << " did not fail";
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.code(), ErrorCode::AutomationError) << name;
      EXPECT_EQ(e.number(), 440) << name;
      EXPECT_NE(e.description().find(name), std::string::npos) << e.description();
      EXPECT_NE(e.description().find("txtFecha"), std::string::npos) << e.description();
    }
    slot.FailService(r.service, false);
  }
  // Nothing was logged by the failing calls.
  EXPECT_EQ(slot.Notifications().size(), 1U);
  EXPECT_EQ(slot.MessageBoxes().size(), 1U);

  slot.FailService(Service::MessageBox, true, ErrorCode::PermissionDenied);
  EXPECT_EQ(ErrorOf([&] { site.messageBox->Show(u"x", 64, u""); }), ErrorCode::PermissionDenied);
}

TEST_F(ServicesTest, FailingHeldControlPropertiesLeaveTheBoxAndTheFormAlone) {
  slot.Box().PutWidth(900);
  slot.FailService(Service::HeldControls, true);
  EXPECT_EQ(ErrorOf([&] { slot.Box().PutWidth(100); }), ErrorCode::AutomationError);
  EXPECT_EQ(ErrorOf([&] { slot.Box().GetEnabled(); }), ErrorCode::AutomationError);
  form.Focus(ok);
  form.Tab();  // the form asks its own controls whether they can take the focus
  EXPECT_EQ(form.Active(), &slot);
  slot.FailService(Service::HeldControls, false);
  EXPECT_EQ(slot.Box().GetWidth(), 900.0F);
}

TEST_F(ServicesTest, TheActiveControlsOwnReadsCanFail) {
  form.Focus(ok);
  ok.FailService(Service::Extender, true);
  IControlView& active = site.extender->Parent().ActiveControl();
  EXPECT_EQ(ErrorOf([&] { active.Tag(); }), ErrorCode::AutomationError);
  EXPECT_EQ(ErrorOf([&] { active.Name(); }), ErrorCode::AutomationError);
  EXPECT_EQ(site.extender->Name(), u"txtFecha");  // this control's own extender still answers
  EXPECT_EQ(ok.StoredTag(), u"CanFocus");
}

TEST_F(ServicesTest, FailuresReportedThroughAnySiteAreRecordedByTheForm) {
  HeadlessEditSlot& other = form.AddEdit(u"txtOtro");
  site.failures->Report(PlatformError(ErrorCode::Overflow, "Overflow: first"));
  other.Site().failures->Report(PlatformError(ErrorCode::AutomationError, "Automation error: second"));
  ASSERT_EQ(form.Failures().size(), 2U);
  EXPECT_EQ(form.Failures()[0].number(), 6);
  EXPECT_EQ(form.Failures()[0].description(), "Overflow: first");
  EXPECT_EQ(form.Failures()[1].description(), "Automation error: second");
  form.ClearFailures();
  EXPECT_TRUE(form.Failures().empty());
}

}  // namespace
}  // namespace kiv
