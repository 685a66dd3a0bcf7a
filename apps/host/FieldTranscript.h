#pragma once
// What the transcript hears of one KivInput, the same on every front end:
// each event its control raises, as an "event" line, after which the host's
// handlers (`on` commands) assign their arguments; and each arrival of the
// focus, as a "focus" line, written by the events that stand between the
// field's engine and its control.
//
//   FieldTranscript t(out, locale, u"txtFecha");
//   site.events = &t.Events();                 // before the control is made
//   KivInput control(box, site, platform);
//   t.StandBetween(box, control);              // the focus lines
//   ...
//   t.Leave(box, nullptr);                     // before either goes

#include <cstdint>
#include <vector>

#include <kivinput/binding/ConnectionPoint.h>
#include <kivinput/platform/interfaces/EditBox.h>
#include <kivinput/platform/oleaut/Variant.h>

namespace kiv::host {

class Transcript;

class FieldTranscript {
 public:
  FieldTranscript(Transcript& out, const ILocaleProvider& locale, Text name);
  FieldTranscript(const FieldTranscript&) = delete;
  FieldTranscript& operator=(const FieldTranscript&) = delete;

  const Text& Name() const { return name_; }
  // Where the control raises its events: its ControlSite's `events`.
  IControlEvents& Events() { return events_; }
  // The box's events go through here to `control`; then (Leave) to `next`,
  // nullptr when the control goes with the transcript.
  void StandBetween(IEditBox& box, IEditBoxEvents& control);
  void Leave(IEditBox& box, IEditBoxEvents* next);

  // When `dispid` reaches the field, the argument at `argIndex` is assigned
  // `value` (after the event line is written).
  void AddHandler(std::int32_t dispid, std::size_t argIndex, Variant value);
  // The host's code stays with the names when a loaded form replaces a field.
  void CopyHandlersFrom(const FieldTranscript& other) { handlers_ = other.handlers_; }

 private:
  struct Handler {
    std::int32_t dispid;
    std::size_t argIndex;
    Variant value;
  };

  class BoxEvents final : public IEditBoxEvents {
   public:
    explicit BoxEvents(FieldTranscript& t) : t_(t) {}
    void OnChange() override { control_->OnChange(); }
    void OnKeyDown(std::int16_t& keyCode, std::int16_t& shift) override { control_->OnKeyDown(keyCode, shift); }
    void OnKeyPress(std::int16_t& keyAscii) override { control_->OnKeyPress(keyAscii); }
    void OnKeyUp(std::int16_t& keyCode, std::int16_t& shift) override { control_->OnKeyUp(keyCode, shift); }
    void OnGotFocus() override;
    void OnLostFocus() override { control_->OnLostFocus(); }

    IEditBoxEvents* control_ = nullptr;

   private:
    FieldTranscript& t_;
  };

  Transcript& out_;
  Text name_;
  ConnectionPoint events_;
  BoxEvents boxEvents_{*this};
  std::vector<Handler> handlers_;
};

}  // namespace kiv::host
