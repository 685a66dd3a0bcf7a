#pragma once
// The control's event interface as a connection point. Hosts connect sinks
// and receive every event by its DISPID with its arguments as Variants by
// reference; the control raises through the IControlEvents side.
//
// A raise packs the caller's variables into Variants (Integer for KeyCode,
// Shift and KeyAscii, String for sCodErr and sMsgErr), calls every connected
// sink in the order of connection, each seeing what the previous one left,
// and copies the final values back into the caller's variables. A sink that
// leaves a value of another kind has it converted under the regional settings
// in force; a value that cannot be converted fails the raise with a
// PlatformError that names the argument, and the caller's variable keeps its
// value.
//
// The mouse events, Click and DblClick are declared in the type information
// and never raised.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <kivinput/platform/interfaces/ControlSite.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/platform/oleaut/Variant.h>

namespace kiv {

// A connected handler: (DISPID of the event, its arguments in declaration order).
using EventSink = std::function<void(std::int32_t dispid, std::span<Variant> args)>;

class KIVINPUT_BINDING_EXPORT ConnectionPoint final : public IControlEvents {
 public:
  explicit ConnectionPoint(const ILocaleProvider& locale) : locale_(locale) {}

  // Connects a sink; the cookie (never 0) disconnects it.
  std::uint32_t Advise(EventSink sink);
  // False when no sink has that cookie. A sink disconnected while an event is
  // being raised is not called for the rest of that raise.
  bool Unadvise(std::uint32_t cookie);
  std::size_t ConnectionCount() const { return sinks_.size(); }

  // IControlEvents
  void KeyDown(std::int16_t& keyCode, std::int16_t& shift) override;
  void KeyPress(std::int16_t& keyAscii) override;
  void KeyUp(std::int16_t& keyCode, std::int16_t& shift) override;
  void Change() override;
  void Error(Text& sCodErr, Text& sMsgErr) override;

 private:
  struct Connection {
    std::uint32_t cookie;
    std::shared_ptr<EventSink> sink;
  };

  void Raise(std::int32_t dispid, std::span<Variant> args);
  // KeyDown and KeyUp: (KeyCode, Shift) out and back.
  void RaiseKey(std::int32_t dispid, std::int16_t& keyCode, std::int16_t& shift);
  std::int16_t BackToInteger(const Variant& v, std::int32_t dispid, std::size_t index) const;
  Text BackToText(const Variant& v, std::int32_t dispid, std::size_t index) const;

  const ILocaleProvider& locale_;
  std::vector<Connection> sinks_;
  std::uint32_t nextCookie_ = 1;
};

}  // namespace kiv
