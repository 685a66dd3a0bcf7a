#include <kivinput/binding/ConnectionPoint.h>

#include <algorithm>
#include <string>

#include <kivinput/binding/TypeLibrary.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/Errors.h>

namespace kiv {

namespace {

std::string ArgumentName(std::int32_t dispid, std::size_t index) {
  const typelib::EventInfo* e = typelib::FindEvent(dispid);
  if (e == nullptr || index >= e->parameters.size()) return "argument " + std::to_string(index + 1);
  return std::string(e->name) + "." + std::string(e->parameters[index].name);
}

}  // namespace

std::uint32_t ConnectionPoint::Advise(EventSink sink) {
  const std::uint32_t cookie = nextCookie_++;
  if (nextCookie_ == 0) nextCookie_ = 1;
  sinks_.push_back({cookie, std::make_shared<EventSink>(std::move(sink))});
  return cookie;
}

bool ConnectionPoint::Unadvise(std::uint32_t cookie) {
  auto it = std::find_if(sinks_.begin(), sinks_.end(), [cookie](const Connection& c) { return c.cookie == cookie; });
  if (it == sinks_.end()) return false;
  sinks_.erase(it);
  return true;
}

void ConnectionPoint::Raise(std::int32_t dispid, std::span<Variant> args) {
  // Sinks may connect or disconnect others while they run: walk a snapshot
  // and skip those that are gone.
  const std::vector<Connection> snapshot = sinks_;
  for (const auto& c : snapshot) {
    const bool connected =
        std::any_of(sinks_.begin(), sinks_.end(), [&](const Connection& s) { return s.cookie == c.cookie; });
    if (connected && *c.sink) (*c.sink)(dispid, args);
  }
}

std::int16_t ConnectionPoint::BackToInteger(const Variant& v, std::int32_t dispid, std::size_t index) const {
  if (v.type() == VarType::Integer) return v.AsInteger();
  try {
    return oleaut::ToInteger(v, locale_.Current());
  } catch (const PlatformError& e) {
    throw PlatformError(e.code(), ArgumentName(dispid, index) + ": the event handler left " + Describe(v) +
                                      ", which is not an Integer (" + e.description() + ")");
  }
}

Text ConnectionPoint::BackToText(const Variant& v, std::int32_t dispid, std::size_t index) const {
  if (v.IsString()) return v.AsString();
  try {
    return oleaut::ToText(v, locale_.Current());
  } catch (const PlatformError& e) {
    throw PlatformError(e.code(), ArgumentName(dispid, index) + ": the event handler left " + Describe(v) +
                                      ", which is not a String (" + e.description() + ")");
  }
}

void ConnectionPoint::RaiseKey(std::int32_t dispid, std::int16_t& keyCode, std::int16_t& shift) {
  Variant args[] = {Variant::Integer(keyCode), Variant::Integer(shift)};
  Raise(dispid, args);
  const std::int16_t k = BackToInteger(args[0], dispid, 0);
  const std::int16_t s = BackToInteger(args[1], dispid, 1);
  keyCode = k;
  shift = s;
}

void ConnectionPoint::KeyDown(std::int16_t& keyCode, std::int16_t& shift) {
  RaiseKey(typelib::event_id::KeyDown, keyCode, shift);
}

void ConnectionPoint::KeyPress(std::int16_t& keyAscii) {
  Variant args[] = {Variant::Integer(keyAscii)};
  Raise(typelib::event_id::KeyPress, args);
  keyAscii = BackToInteger(args[0], typelib::event_id::KeyPress, 0);
}

void ConnectionPoint::KeyUp(std::int16_t& keyCode, std::int16_t& shift) {
  RaiseKey(typelib::event_id::KeyUp, keyCode, shift);
}

void ConnectionPoint::Change() { Raise(typelib::event_id::Change, {}); }

void ConnectionPoint::Error(Text& sCodErr, Text& sMsgErr) {
  Variant args[] = {Variant::String(sCodErr), Variant::String(sMsgErr)};
  Raise(typelib::event_id::Error, args);
  Text cod = BackToText(args[0], typelib::event_id::Error, 0);
  Text msg = BackToText(args[1], typelib::event_id::Error, 1);
  sCodErr = std::move(cod);
  sMsgErr = std::move(msg);
}

}  // namespace kiv
