#include "tui/TerminalEditSlot.h"

#include "platform/container/KeySequence.h"
#include "tui/TerminalForm.h"

namespace kiv::tui {

TerminalEditSlot::TerminalEditSlot(TerminalForm& form, Text name, Text tag, TwipsRect place)
    : TerminalControl(form, std::move(name), std::move(tag), place) {
  box_.SetObserver(this);
  box_.SetClipboard(&form.Clipboard());
  box_.SetFocusRequester([this] { Form().Focus().SetFocus(*this); });
  ControlSite site;
  site.notifier = this;
  site.events = this;
  site.messageBox = this;
  site.keystrokes = this;
  site.extender = this;
  site.ambient = this;
  site.forms = this;
  site.failures = &form;
  field_ = std::make_unique<KivInput>(box_, site, form.PlatformServices());
}

TerminalEditSlot::~TerminalEditSlot() {
  field_.reset();
  box_.SetObserver(nullptr);
}

IControlView& TerminalEditSlot::ParentView::ActiveControl() { return slot_.Form().ActiveControl(); }

void TerminalEditSlot::PropertyChanged(TextView name) {
  Form().MarkChanged();
  if (hostNotifier_ != nullptr) hostNotifier_->PropertyChanged(name);
}

void TerminalEditSlot::Change() {
  Form().MarkChanged();
  if (hostEvents_ != nullptr) hostEvents_->Change();
}

void TerminalEditSlot::Error(Text& sCodErr, Text& sMsgErr) {
  // The status line shows the error as the program's handler left it.
  if (hostEvents_ != nullptr) hostEvents_->Error(sCodErr, sMsgErr);
  Form().SetStatus(StoredName() + u": error " + sCodErr + u": " + sMsgErr);
}

std::int32_t TerminalEditSlot::Show(const Text& prompt, std::int32_t style, const Text& caption) {
  return Form().Dialogs().MessageBox(prompt, style, caption.empty() ? Text(TerminalForm::kDefaultCaption) : caption);
}

void TerminalEditSlot::SendKeys(const Text& keys, bool wait) {
  const std::vector<KeyStroke> strokes = ParseKeys(keys);
  Form().Focus().SendKeys(strokes, wait);
}

void TerminalEditSlot::ShowModal(IModalForm& form, std::int32_t) {
  if (!form.IsLoaded()) form.Load();
  Form().Dialogs().ModalFormShown(form);
  if (form.IsLoaded()) form.Unload();
}

}  // namespace kiv::tui
