#include <kivinput/tui/TerminalEditSlot.h>

#include <kivinput/platform/container/KeySequence.h>
#include <kivinput/recordform/FormChanges.h>
#include <kivinput/tui/TerminalForm.h>

namespace kiv::tui {

TerminalEditSlot::TerminalEditSlot(TerminalForm& form, Text name, Text tag, TwipsRect place)
    : TerminalControl(form, std::move(name), std::move(tag), place), host_(*this, &form.Clipboard()) {
  field_ = &host_.MakeControl<KivInput>(form.PlatformServices());
}

void TerminalEditSlot::Change() {
  if (recordform::ChangesFormFile(recordform::FieldNotice::Edited, {}, Form().RecordsKept())) Form().MarkChanged();
  if (hostEvents_ != nullptr) hostEvents_->Change();
}

void TerminalEditSlot::Error(Text& sCodErr, Text& sMsgErr) {
  // The status line shows the error as the program's handler left it.
  if (hostEvents_ != nullptr) hostEvents_->Error(sCodErr, sMsgErr);
  Form().SetStatus(StoredName() + u": error " + sCodErr + u": " + sMsgErr);
}

void TerminalEditSlot::Announced(TextView property) {
  if (recordform::ChangesFormFile(recordform::FieldNotice::Announced, property, Form().RecordsKept())) {
    Form().MarkChanged();
  }
  if (hostNotifier_ != nullptr) hostNotifier_->PropertyChanged(property);
}

void TerminalEditSlot::RequestFocus() { Form().Focus().SetFocus(*this); }

IControlView& TerminalEditSlot::ActiveControl() { return Form().ActiveControl(); }

std::int32_t TerminalEditSlot::ShowMessage(const Text& prompt, std::int32_t style, const Text& caption) {
  return Form().Dialogs().MessageBox(prompt, style, caption.empty() ? Text(TerminalForm::kDefaultCaption) : caption);
}

void TerminalEditSlot::SendKeys(const Text& keys, bool wait) {
  const std::vector<KeyStroke> strokes = ParseKeys(keys);
  Form().Focus().SendKeys(strokes, wait);
}

void TerminalEditSlot::Report(const PlatformError& failure) { static_cast<IFailureReport&>(Form()).Report(failure); }

void TerminalEditSlot::ShowForm(IModalForm& form, std::int32_t) {
  if (!form.IsLoaded()) form.Load();
  Form().Dialogs().ModalFormShown(form);
  if (form.IsLoaded()) form.Unload();
}

}  // namespace kiv::tui
