#pragma once
// What a headless container records of a control's calls: the events raised
// to the host, the message boxes shown, the forms shown, the focus moves.

#include <cstdint>
#include <iosfwd>
#include <string>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/focus/FocusParticipant.h>  // FocusEvent
#include <kivinput/platform/oleaut/Text.h>

namespace kiv {

enum class HostEvent : std::uint8_t { KeyDown, KeyPress, KeyUp, Change, Error };

// One event as the control raised it (the arguments before the host's
// handler ran).
struct KIVINPUT_CONTAINER_EXPORT RaisedEvent {
  HostEvent event = HostEvent::Change;
  std::int16_t keyCode = 0;
  std::int16_t shift = 0;
  std::int16_t keyAscii = 0;
  Text code;
  Text message;

  RaisedEvent() = default;
  RaisedEvent(HostEvent e, std::int16_t keyCode_, std::int16_t shift_, std::int16_t keyAscii_)
      : event(e), keyCode(keyCode_), shift(shift_), keyAscii(keyAscii_) {}

  static RaisedEvent KeyDown(std::int16_t keyCode, std::int16_t shift) { return {HostEvent::KeyDown, keyCode, shift, 0}; }
  static RaisedEvent KeyPress(std::int16_t keyAscii) { return {HostEvent::KeyPress, 0, 0, keyAscii}; }
  static RaisedEvent KeyUp(std::int16_t keyCode, std::int16_t shift) { return {HostEvent::KeyUp, keyCode, shift, 0}; }
  static RaisedEvent Change() { return {}; }
  static RaisedEvent Error(Text code, Text message) {
    RaisedEvent e(HostEvent::Error, 0, 0, 0);
    e.code = std::move(code);
    e.message = std::move(message);
    return e;
  }
  friend bool operator==(const RaisedEvent&, const RaisedEvent&) = default;
};

struct KIVINPUT_CONTAINER_EXPORT MessageBoxCall {
  Text prompt;
  std::int32_t style = 0;
  Text caption;       // as the control passed it
  Text shownCaption;  // the form's default caption when that was empty
  friend bool operator==(const MessageBoxCall&, const MessageBoxCall&) = default;
};

struct KIVINPUT_CONTAINER_EXPORT FormShow {
  Text formName;
  std::int32_t style = 0;
  friend bool operator==(const FormShow&, const FormShow&) = default;
};

// For logs and test failure messages: "KeyPress(97)", "Error(\"4\", \"...\")".
KIVINPUT_CONTAINER_EXPORT std::string Describe(const RaisedEvent& e);
KIVINPUT_CONTAINER_EXPORT std::string Describe(const MessageBoxCall& m);
KIVINPUT_CONTAINER_EXPORT std::string Describe(const FocusEvent& f);
KIVINPUT_CONTAINER_EXPORT void PrintTo(const RaisedEvent& e, std::ostream* os);
KIVINPUT_CONTAINER_EXPORT void PrintTo(const MessageBoxCall& m, std::ostream* os);
KIVINPUT_CONTAINER_EXPORT void PrintTo(const FocusEvent& f, std::ostream* os);

}  // namespace kiv
