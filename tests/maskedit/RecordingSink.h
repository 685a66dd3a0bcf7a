#pragma once
// Stands in for a control: handles a box's events, records them in order as
// short texts, and lets a test act inside each handler (change the
// by-reference arguments, read the box, move the focus).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <kivinput/platform/interfaces/EditBox.h>
#include <kivinput/platform/oleaut/Errors.h>

namespace kiv::testing_maskedit {

class RecordingSink : public IEditBoxEvents {
 public:
  std::vector<std::string> log;
  std::function<void(std::int16_t&, std::int16_t&)> keyDown;
  std::function<void(std::int16_t&)> keyPress;
  std::function<void(std::int16_t&, std::int16_t&)> keyUp;
  std::function<void()> change;
  std::function<void()> gotFocus;
  std::function<void()> lostFocus;

  int Changes() const {
    int n = 0;
    for (const std::string& e : log) n += e == "Change" ? 1 : 0;
    return n;
  }

  void OnChange() override {
    log.emplace_back("Change");
    if (change) change();
  }
  void OnKeyDown(std::int16_t& keyCode, std::int16_t& shift) override {
    log.push_back("KeyDown " + std::to_string(keyCode) + " " + std::to_string(shift));
    if (keyDown) keyDown(keyCode, shift);
  }
  void OnKeyPress(std::int16_t& keyAscii) override {
    log.push_back("KeyPress " + std::to_string(keyAscii));
    if (keyPress) keyPress(keyAscii);
  }
  void OnKeyUp(std::int16_t& keyCode, std::int16_t& shift) override {
    log.push_back("KeyUp " + std::to_string(keyCode) + " " + std::to_string(shift));
    if (keyUp) keyUp(keyCode, shift);
  }
  void OnGotFocus() override {
    log.emplace_back("GotFocus");
    if (gotFocus) gotFocus();
  }
  void OnLostFocus() override {
    log.emplace_back("LostFocus");
    if (lostFocus) lostFocus();
  }
};

// The code of the PlatformError the call throws; nullopt when it throws none.
inline std::optional<ErrorCode> ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const PlatformError& e) {
    return e.code();
  }
  return std::nullopt;
}

}  // namespace kiv::testing_maskedit
