#include "qt/FieldCore.h"

#include <QApplication>
#include <algorithm>
#include <utility>

#include "qt/KivInputWidget.h"
#include "qt/QtConversions.h"

namespace kiv::qt {

FieldCore::FieldCore(KivInputWidget& widget, const Platform& given)
    : messages(given), platform(given), widget_(&widget) {
  platform.messages = &messages;
  box.SetObserver(this);
  box.SetClipboard(&clipboard);
  box.SetFocusRequester([this] {
    if (widget_ != nullptr) widget_->RequestFocus();
  });
}

FieldCore::~FieldCore() {
  control.reset();  // before the engine and the services it uses
  box.SetObserver(nullptr);
}

void FieldCore::MakeControl() {
  ControlSite site;
  site.notifier = this;
  site.events = this;
  site.messageBox = this;
  site.keystrokes = this;
  site.extender = this;
  site.ambient = this;
  site.forms = this;
  site.failures = this;
  control = std::make_unique<KivInput>(box, site, platform);
  box.SetEventSink(this);  // in front of the control, which made itself the sink
}

void FieldCore::Detach() {
  if (widget_ == nullptr) return;
  name_ = FormSite::NameOf(widget_);
  tag_ = FormSite::TagOf(widget_);
  userMode_ = !widget_->designMode();
  widget_ = nullptr;
}

void FieldCore::Guard(const std::function<void()>& op) noexcept {
  try {
    op();
  } catch (...) {
    ReportCurrent();
  }
}

void FieldCore::ReportCurrent() noexcept { Report(CurrentFailure()); }

IControlView& FieldCore::NoForm::ActiveControl() {
  Raise(ErrorCode::ObjectRequired, "Object required: the field is gone from its form");
}

// The widget implements each service privately; this class is its friend.
void FieldCore::EditChanged(EditChanges what) noexcept {
  if (widget_ != nullptr) static_cast<IEditObserver*>(widget_)->EditChanged(what);
}

void FieldCore::PropertyChanged(TextView name) {
  if (widget_ != nullptr) static_cast<IChangeNotifier*>(widget_)->PropertyChanged(name);
}

void FieldCore::KeyDown(std::int16_t& keyCode, std::int16_t& shift) {
  if (widget_ != nullptr) static_cast<IControlEvents*>(widget_)->KeyDown(keyCode, shift);
}

void FieldCore::KeyPress(std::int16_t& keyAscii) {
  hostKeyPress_ = true;
  if (widget_ != nullptr) static_cast<IControlEvents*>(widget_)->KeyPress(keyAscii);
}

void FieldCore::OnChange() { Control().OnChange(); }
void FieldCore::OnKeyDown(std::int16_t& keyCode, std::int16_t& shift) { Control().OnKeyDown(keyCode, shift); }
void FieldCore::OnKeyUp(std::int16_t& keyCode, std::int16_t& shift) { Control().OnKeyUp(keyCode, shift); }
void FieldCore::OnGotFocus() { Control().OnGotFocus(); }
void FieldCore::OnLostFocus() { Control().OnLostFocus(); }

// A character is refused when the control's filter keeps it from the host's
// KeyPress (at design time it never does), or when the engine will not
// enter what the handlers left: no input position after the caret takes it,
// or MaxLength leaves no room. A character a handler cancels (0) is no
// refusal, nor a control character.
void FieldCore::OnKeyPress(std::int16_t& keyAscii) {
  if (keyAscii == 0) {
    Control().OnKeyPress(keyAscii);
    return;
  }
  const bool outer = std::exchange(hostKeyPress_, false);
  Control().OnKeyPress(keyAscii);
  const bool filtered = !hostKeyPress_;
  hostKeyPress_ = outer;
  if (widget_ != nullptr && (filtered || !EngineTakes(MaskedEditBox::FromKeyAscii(keyAscii)))) {
    widget_->KeyRefused();
  }
}

bool FieldCore::EngineTakes(char16_t ch) {
  if (ch < 0x20 || (ch >= 0xD800 && ch <= 0xDFFF)) return true;  // not typed, or half a character
  const EditMask mask(box.GetMask());
  const std::size_t from = std::min(box.Anchor(), box.Caret());
  if (!mask.Empty()) {
    const std::size_t at = mask.NextInput(from);
    return at != EditMask::npos && mask.Accepts(at, ch, box.PromptChar());
  }
  const std::int16_t maxLength = box.GetMaxLength();
  const std::size_t selected = std::max(box.Anchor(), box.Caret()) - from;
  return maxLength <= 0 || box.TextRef().size() - selected < static_cast<std::size_t>(maxLength);
}

void FieldCore::KeyUp(std::int16_t& keyCode, std::int16_t& shift) {
  if (widget_ != nullptr) static_cast<IControlEvents*>(widget_)->KeyUp(keyCode, shift);
}

void FieldCore::Change() {
  if (widget_ != nullptr) static_cast<IControlEvents*>(widget_)->Change();
}

void FieldCore::Error(Text& sCodErr, Text& sMsgErr) {
  if (widget_ != nullptr) static_cast<IControlEvents*>(widget_)->Error(sCodErr, sMsgErr);
}

std::int32_t FieldCore::Show(const Text& prompt, std::int32_t style, const Text& caption) {
  if (widget_ == nullptr) return FormSite::DefaultAnswer(style);
  return static_cast<IMessageBox*>(widget_)->Show(prompt, style, caption);
}

void FieldCore::SendKeys(const Text& keys, bool wait) {
  if (widget_ != nullptr) static_cast<IKeystrokes*>(widget_)->SendKeys(keys, wait);
}

Text FieldCore::Name() { return widget_ != nullptr ? static_cast<IExtender*>(widget_)->Name() : name_; }

Text FieldCore::Tag() { return widget_ != nullptr ? static_cast<IExtender*>(widget_)->Tag() : tag_; }

IFormView& FieldCore::Parent() {
  if (widget_ == nullptr) return noForm_;
  return static_cast<IExtender*>(widget_)->Parent();
}

FontRef FieldCore::Font() {
  if (widget_ == nullptr) return std::make_shared<kiv::Font>(FromQFont(QApplication::font()));
  return static_cast<IAmbient*>(widget_)->Font();
}

float FieldCore::ScaleWidth() { return widget_ != nullptr ? static_cast<IAmbient*>(widget_)->ScaleWidth() : 0.0F; }

float FieldCore::ScaleHeight() {
  return widget_ != nullptr ? static_cast<IAmbient*>(widget_)->ScaleHeight() : 0.0F;
}

bool FieldCore::UserMode() { return widget_ != nullptr ? static_cast<IAmbient*>(widget_)->UserMode() : userMode_; }

void FieldCore::ShowModal(IModalForm& form, std::int32_t style) {
  if (widget_ != nullptr) static_cast<IFormServices*>(widget_)->ShowModal(form, style);
}

void FieldCore::Unload(IModalForm& form) {
  if (widget_ != nullptr) {
    static_cast<IFormServices*>(widget_)->Unload(form);
  } else {
    form.Unload();
  }
}

void FieldCore::Report(const PlatformError& failure) {
  if (widget_ != nullptr) {
    static_cast<IFailureReport*>(widget_)->Report(failure);
  } else {
    qWarning("KivInput: %s", qUtf8Printable(Describe(failure)));
  }
}

}  // namespace kiv::qt
