// Links the installed libraries and uses the public headers as a client
// would: the example of the README, then a look at what it did.
#include <cstdio>

#include <kivinput/control/KivInput.h>
#include <kivinput/platform/container/FormRuntime.h>

// The headers are under kivinput/ only: no top-level folder of the library's
// can hide one of the client's own.
#if __has_include(<control/KivInput.h>) || __has_include(<platform/container/FormRuntime.h>)
#error "the installed headers are found without their kivinput/ prefix"
#endif

int main() {
  kiv::FormRuntime form;
  kiv::HeadlessEditSlot& slot = form.AddEdit(u"txtFecha");
  kiv::KivInput field(slot.Box(), slot.Site(), kiv::DefaultPlatform());
  field.UserControl_InitProperties();
  field.PutTypeInput(kiv::ccDate);          // mask "##/##/####", empty entry
  field.PutMinDateVar(kiv::vvBOM);          // not before the first of this month
  field.PutAllowMsgBox(false);              // report refusals as Error events

  if (field.GetMask() != u"##/##/####" || field.GetText() != u"__/__/____") return 1;
  if (field.GetMinDate().type() != kiv::VarType::Date) return 2;
  std::puts(kiv::Describe(field.GetMinDate()).c_str());
  return 0;
}
