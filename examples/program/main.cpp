// A form with a date field and an integer field on the headless container:
// the user types into them, the host handles the Error event, and reads the
// entries as typed values.
#include <iostream>

#include <kivinput/control/KivInput.h>
#include <kivinput/platform/container/FormRuntime.h>
#include <kivinput/platform/oleaut/Conversions.h>

// The host's handler of the fields' events; only Error matters here.
class HostEvents final : public kiv::IControlEvents {
 public:
  void KeyDown(std::int16_t&, std::int16_t&) override {}
  void KeyPress(std::int16_t&) override {}
  void KeyUp(std::int16_t&, std::int16_t&) override {}
  void Change() override {}
  void Error(kiv::Text& sCodErr, kiv::Text& sMsgErr) override {
    std::cout << "Error " << kiv::ToUtf8(sCodErr) << ": " << kiv::ToUtf8(sMsgErr) << '\n';
  }
};

int main() {
  // Pinned regional settings and date, so that the output is the same on
  // every machine (kiv::DefaultPlatform() follows the user's environment).
  kiv::FixedLocaleProvider locale(kiv::RegionalSettings::ForLocale("es_ES"));
  kiv::FixedClock clock(kiv::oleaut::DateSerial(1998, 2, 20));
  const kiv::Platform platform{&locale, &clock};

  // Each field needs a masked edit box and its container's services; the
  // headless form provides both. The host's events replace the slot's.
  kiv::FormRuntime form;
  kiv::HeadlessEditSlot& dateSlot = form.AddEdit(u"txtFecha");
  kiv::HeadlessEditSlot& amountSlot = form.AddEdit(u"txtCantidad");
  HostEvents events;
  kiv::ControlSite dateSite = dateSlot.Site();
  kiv::ControlSite amountSite = amountSlot.Site();
  dateSite.events = &events;
  amountSite.events = &events;

  kiv::KivInput date(dateSlot.Box(), dateSite, platform);
  date.UserControl_InitProperties();
  date.PutTypeInput(kiv::ccDate);  // mask "##/##/####"
  date.PutMinDateVar(kiv::vvBOM);  // not before the first of this month
  date.PutAllowMsgBox(false);      // refusals reach the host as Error events

  kiv::KivInput amount(amountSlot.Box(), amountSite, platform);
  amount.UserControl_InitProperties();
  amount.PutTypeInput(kiv::ccInteger);
  amount.PutMaxNum(kiv::Variant::Integer(100));  // MaxNum first: it must fit 16 bits
  amount.PutMinNum(kiv::Variant::Integer(1));    // before MinNum is set
  amount.PutAllowMsgBox(false);

  const auto show = [&](const char* name, kiv::KivInput& field) {
    const kiv::Variant value = field.Value();
    const kiv::Text text = value.IsEmpty() ? kiv::Text(u"Empty") : kiv::oleaut::ToText(value, locale.Current());
    std::cout << name << " = " << kiv::ToUtf8(text) << (field.IsAcceptable() ? "" : " (refused)") << '\n';
  };

  form.Focus(dateSlot);
  form.Type(u"150198");  // 15/01/1998: before 01/02/1998
  form.Tab();            // Error 4; the focus moves on
  form.Type(u"250");     // above MaxNum
  form.Tab();            // Error 3
  show("txtFecha", date);
  show("txtCantidad", amount);

  form.Type(u"100298");  // the date's text was selected on entry: replaced
  form.Tab();
  form.Type(u"25");
  form.Tab();
  show("txtFecha", date);
  show("txtCantidad", amount);
  return 0;
}
