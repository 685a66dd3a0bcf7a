// The box's key events: KeyDown and KeyUp go to the host unchanged, every
// KeyPress runs through the filter first (at run time; a form designer gets
// its keys unfiltered).

#include <kivinput/control/KivInput.h>
#include "control/input/KeyFilter.h"

namespace kiv {

void KivInput::MaskEd_KeyDown(std::int16_t& keyCode, std::int16_t& shift) { site_.events->KeyDown(keyCode, shift); }

void KivInput::MaskEd_KeyUp(std::int16_t& keyCode, std::int16_t& shift) { site_.events->KeyUp(keyCode, shift); }

void KivInput::MaskEd_KeyPress(std::int16_t& keyAscii) {
  if (!site_.ambient->UserMode() || FilterKey(keyAscii)) site_.events->KeyPress(keyAscii);
}

bool KivInput::FilterKey(std::int16_t& keyAscii) {
  const RegionalSettings rs = Settings();
  const Text& text = box_.TextRef();  // read before the key changes the box
  const input::KeySettings settings{GetTypeInput(), GetLUCase(), GetDec()};
  const input::KeyDecision d = input::FilterKey(keyAscii, text, settings, rs);
  switch (d.action) {
    case input::KeyAction::Pass: keyAscii = d.keyAscii; return true;
    case input::KeyAction::Refuse: keyAscii = 0; return false;
    case input::KeyAction::SendTab:
      keyAscii = 0;
      site_.keystrokes->SendKeys(u"{TAB}", false);
      return true;
    case input::KeyAction::FlipSign: return SignFlip(keyAscii, text);
  }
  return true;
}

// "-" in a number field: typed into an empty box, otherwise the sign of the
// number in `text` (the box's text before the key) is flipped in place. The
// write bypasses the text protocol, so the host sees the box's Change.
bool KivInput::SignFlip(std::int16_t& keyAscii, const Text& text) {
  if (text.empty()) return true;
  box_.PutText(input::FlipSign(text, Settings()));
  box_.PutSelStart(static_cast<std::int32_t>(box_.GetText().size()));
  keyAscii = 0;
  return true;
}

}  // namespace kiv
