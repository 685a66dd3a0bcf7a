#pragma once
// The smallest container a KivInput needs for binding tests: every service
// answers at once, notifications and shown forms are recorded.

#include <string>
#include <vector>

#include <kivinput/platform/interfaces/ControlSite.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv::testing_binding {

class StubSite final : private IChangeNotifier,
                       private IMessageBox,
                       private IKeystrokes,
                       private IExtender,
                       private IAmbient,
                       private IFormServices,
                       private IFormView,
                       private IControlView {
 public:
  // `events` receives the control's events.
  ControlSite Site(IControlEvents& events) {
    return ControlSite{this, &events, this, this, this, this, this};
  }

  std::vector<std::string> notifications;
  std::vector<std::string> shownForms;

 private:
  void PropertyChanged(TextView name) override { notifications.push_back(ToUtf8(name)); }
  std::int32_t Show(const Text&, std::int32_t, const Text&) override { return msgbox::AnswerOk; }
  void SendKeys(const Text&, bool) override {}
  Text Name() override { return u"f"; }
  Text Tag() override { return u""; }
  IFormView& Parent() override { return *this; }
  FontRef Font() override { return MakeDefaultFont(); }
  float ScaleWidth() override { return 1290.0F; }
  float ScaleHeight() override { return 300.0F; }
  void ShowModal(IModalForm& form, std::int32_t) override {
    form.Load();
    shownForms.push_back(ToUtf8(form.FormName()));
  }
  void Unload(IModalForm& form) override { form.Unload(); }
  IControlView& ActiveControl() override { return *this; }
};

}  // namespace kiv::testing_binding
