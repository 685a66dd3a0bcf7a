#include "qt/FieldCore.h"

#include <QApplication>
#include <algorithm>
#include <utility>

#include <kivinput/platform/maskedit/EditMask.h>
#include <kivinput/qt/KivInputWidget.h>
#include <kivinput/qt/QtConversions.h>

namespace kiv::qt {

namespace {

QtClipboard& SystemClipboard() {
  static QtClipboard clipboard;
  return clipboard;
}

}  // namespace

// The widget is the host's front end, privately; this class is its friend.
FieldCore::FieldCore(KivInputWidget& widget, const Platform& given)
    : messages(given),
      platform(given),
      host(static_cast<IFieldFront&>(widget), &SystemClipboard(), FieldHost::Lifetime::Detachable) {
  platform.messages = &messages;
}

KivInputWidget* FieldCore::Widget() const { return static_cast<KivInputWidget*>(host.Front()); }

void FieldCore::MakeControl() {
  control_ = &host.MakeControl<KivInput>(platform);
  host.Box().SetEventSink(this);  // in front of the control, which made itself the sink
}

void FieldCore::Detach() {
  host.Detach(*this, std::make_shared<kiv::Font>(FromQFont(QApplication::font())));
}

void FieldCore::Guard(const std::function<void()>& op) noexcept {
  try {
    op();
  } catch (...) {
    ReportCurrent();
  }
}

// The host reports to the widget while it exists, then to this object.
void FieldCore::ReportCurrent() noexcept { host.Site().failures->Report(CurrentFailure()); }

void FieldCore::OnChange() { ControlEvents().OnChange(); }
void FieldCore::OnKeyDown(std::int16_t& keyCode, std::int16_t& shift) { ControlEvents().OnKeyDown(keyCode, shift); }
void FieldCore::OnKeyUp(std::int16_t& keyCode, std::int16_t& shift) { ControlEvents().OnKeyUp(keyCode, shift); }
void FieldCore::OnGotFocus() { ControlEvents().OnGotFocus(); }
void FieldCore::OnLostFocus() { ControlEvents().OnLostFocus(); }

// A character is refused when the control's filter keeps it from the host's
// KeyPress (at design time it never does), or when the engine will not
// enter what the handlers left: no input position after the caret takes it,
// or MaxLength leaves no room. A character a handler cancels (0) is no
// refusal, nor a control character.
void FieldCore::OnKeyPress(std::int16_t& keyAscii) {
  if (keyAscii == 0) {
    ControlEvents().OnKeyPress(keyAscii);
    return;
  }
  const bool outer = std::exchange(hostKeyPress_, false);
  ControlEvents().OnKeyPress(keyAscii);
  const bool filtered = !hostKeyPress_;
  hostKeyPress_ = outer;
  KivInputWidget* widget = Widget();
  if (widget != nullptr && (filtered || !EngineTakes(MaskedEditBox::FromKeyAscii(keyAscii)))) widget->KeyRefused();
}

bool FieldCore::EngineTakes(char16_t ch) {
  if (ch < 0x20 || (ch >= 0xD800 && ch <= 0xDFFF)) return true;  // not typed, or half a character
  MaskedEditBox& box = host.Box();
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

void FieldCore::Report(const PlatformError& failure) { qWarning("KivInput: %s", qUtf8Printable(Describe(failure))); }

}  // namespace kiv::qt
