#pragma once
// A small stand-in for a control hosted in a headless slot: it handles the
// box's events, records them with the form's active control at that moment,
// and passes the key and change events on to the host through the site, as
// a control does (Enter becomes a queued "{TAB}").

#include <string>

#include <kivinput/platform/container/FormRuntime.h>
#include "maskedit/RecordingSink.h"

namespace kiv::testing_container {

class StandIn : public testing_maskedit::RecordingSink {
 public:
  explicit StandIn(HeadlessEditSlot& s) : slot(s), site(s.Site()) { slot.Box().SetEventSink(this); }
  ~StandIn() override { slot.Box().SetEventSink(nullptr); }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  // The name of the form's active control, "none" when there is none.
  std::string Active() const {
    const HeadlessControl* a = slot.Form().Active();
    return a == nullptr ? "none" : ToUtf8(a->StoredName());
  }

  void OnChange() override {
    RecordingSink::OnChange();
    site.events->Change();
  }
  void OnKeyDown(std::int16_t& keyCode, std::int16_t& shift) override {
    RecordingSink::OnKeyDown(keyCode, shift);
    site.events->KeyDown(keyCode, shift);
  }
  void OnKeyPress(std::int16_t& keyAscii) override {
    RecordingSink::OnKeyPress(keyAscii);
    if (keyAscii == 13) {
      keyAscii = 0;
      site.keystrokes->SendKeys(u"{TAB}", false);
      log.push_back("sent {TAB}, active " + Active());
    }
    site.events->KeyPress(keyAscii);
  }
  void OnKeyUp(std::int16_t& keyCode, std::int16_t& shift) override {
    RecordingSink::OnKeyUp(keyCode, shift);
    log.push_back("active at KeyUp " + Active());
    site.events->KeyUp(keyCode, shift);
  }
  void OnGotFocus() override {
    log.push_back("GotFocus, active " + Active());
    if (gotFocus) gotFocus();
  }
  void OnLostFocus() override {
    log.push_back("LostFocus, active " + Active());
    if (lostFocus) lostFocus();
  }

  HeadlessEditSlot& slot;
  ControlSite site;
};

}  // namespace kiv::testing_container
