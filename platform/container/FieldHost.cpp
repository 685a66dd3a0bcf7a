#include <kivinput/platform/container/FieldHost.h>

#include <string>
#include <utility>

namespace kiv {

std::int32_t DefaultAnswer(std::int32_t style) {
  switch (style & 0x7) {
    case 2: return 3;  // Abort
    case 3:
    case 4: return 6;  // Yes
    case 5: return 4;  // Retry
    default: return msgbox::AnswerOk;
  }
}

FieldHost::FieldHost(IFieldFront& front, IClipboard* clipboard, Lifetime lifetime)
    : front_(&front), detachable_(lifetime == Lifetime::Detachable) {
  box_.SetObserver(&front);
  box_.SetClipboard(clipboard);
  box_.SetContainer(this);
}

FieldHost::~FieldHost() {
  control_.reset();  // before the engine and the services it uses
  box_.SetObserver(nullptr);
  box_.SetContainer(nullptr);
}

void FieldHost::RequestFocus() {
  if (front_ != nullptr) front_->RequestFocus();
}

void FieldHost::CheckHeld() {
  if (front_ != nullptr) front_->Serving(Service::HeldControls);
}

ControlSite FieldHost::Site() {
  ControlSite site;
  site.notifier = this;
  // A front end that lasts as long as the field takes the events at first
  // hand; one that may go first has them through the host.
  site.events = detachable_ ? static_cast<IControlEvents*>(this) : front_;
  site.messageBox = this;
  site.keystrokes = this;
  site.extender = this;
  site.ambient = this;
  site.forms = this;
  site.failures = this;
  return site;
}

void FieldHost::Detach(IFailureReport& afterwards, FontRef font) {
  if (front_ == nullptr || !detachable_) return;
  gone_ = std::make_unique<Gone>(Gone{front_->Name(), front_->Tag(), std::move(font), &afterwards});
  box_.SetObserver(nullptr);
  front_ = nullptr;
}

void FieldHost::PropertyChanged(TextView name) {
  if (front_ != nullptr) front_->Announced(name);
}

void FieldHost::KeyDown(std::int16_t& keyCode, std::int16_t& shift) {
  if (front_ != nullptr) front_->KeyDown(keyCode, shift);
}

void FieldHost::KeyPress(std::int16_t& keyAscii) {
  if (front_ != nullptr) front_->KeyPress(keyAscii);
}

void FieldHost::KeyUp(std::int16_t& keyCode, std::int16_t& shift) {
  if (front_ != nullptr) front_->KeyUp(keyCode, shift);
}

void FieldHost::Change() {
  if (front_ != nullptr) front_->Change();
}

void FieldHost::Error(Text& sCodErr, Text& sMsgErr) {
  if (front_ != nullptr) front_->Error(sCodErr, sMsgErr);
}

std::int32_t FieldHost::Show(const Text& prompt, std::int32_t style, const Text& caption) {
  return front_ != nullptr ? front_->ShowMessage(prompt, style, caption) : DefaultAnswer(style);
}

void FieldHost::SendKeys(const Text& keys, bool wait) {
  if (front_ != nullptr) front_->SendKeys(keys, wait);
}

Text FieldHost::Name() { return front_ != nullptr ? front_->Name() : gone_->name; }

Text FieldHost::Tag() { return front_ != nullptr ? front_->Tag() : gone_->tag; }

IFormView& FieldHost::Parent() {
  if (front_ != nullptr) front_->Serving(Service::Extender);
  return *this;
}

IControlView& FieldHost::ActiveControl() {
  if (front_ == nullptr) kiv::Raise(ErrorCode::ObjectRequired, "Object required: the field is gone from its form");
  return front_->ActiveControl();
}

FontRef FieldHost::Font() {
  if (front_ == nullptr) return gone_->font != nullptr ? gone_->font->Clone() : MakeDefaultFont();
  return front_->AmbientFont();
}

float FieldHost::ScaleWidth() {
  return front_ != nullptr ? front_->AmbientWidth() : 0.0F;
}

float FieldHost::ScaleHeight() {
  return front_ != nullptr ? front_->AmbientHeight() : 0.0F;
}

bool FieldHost::UserMode() {
  if (front_ != nullptr) front_->Serving(Service::Ambient);
  return userMode_;
}

void FieldHost::ShowModal(IModalForm& form, std::int32_t style) {
  if (front_ == nullptr) return;
  front_->Serving(Service::Forms);
  if (style != 0 && style != 1) {
    kiv::Raise(ErrorCode::InvalidProcedureCall, "Invalid procedure call or argument: form \"" +
                                                    ToUtf8(form.FormName()) + "\" shown with style " +
                                                    std::to_string(style) + " (0 modeless, 1 modal)");
  }
  front_->ShowForm(form, style);
}

void FieldHost::Unload(IModalForm& form) {
  if (front_ == nullptr) {
    form.Unload();
    return;
  }
  front_->Serving(Service::Forms);
  front_->UnloadForm(form);
}

void FieldHost::Report(const PlatformError& failure) {
  if (front_ != nullptr) {
    front_->Report(failure);
  } else {
    gone_->report->Report(failure);
  }
}

}  // namespace kiv
