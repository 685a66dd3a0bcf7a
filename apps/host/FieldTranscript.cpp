#include "apps/host/FieldTranscript.h"

#include <utility>

#include "apps/host/ScriptedForm.h"

namespace kiv::host {

FieldTranscript::FieldTranscript(Transcript& out, const ILocaleProvider& locale, Text name)
    : out_(out), name_(std::move(name)), events_(locale) {
  events_.Advise([this](std::int32_t dispid, std::span<Variant> args) {
    out_.Line(EventLine(name_, dispid, args));
    for (const Handler& h : handlers_) {
      if (h.dispid == dispid && h.argIndex < args.size()) args[h.argIndex] = h.value;
    }
  });
}

void FieldTranscript::StandBetween(IEditBox& box, IEditBoxEvents& control) {
  boxEvents_.control_ = &control;
  box.SetEventSink(&boxEvents_);
}

void FieldTranscript::Leave(IEditBox& box, IEditBoxEvents* next) { box.SetEventSink(next); }

void FieldTranscript::AddHandler(std::int32_t dispid, std::size_t argIndex, Variant value) {
  handlers_.push_back({dispid, argIndex, std::move(value)});
}

void FieldTranscript::BoxEvents::OnGotFocus() {
  t_.out_.Line("focus " + ToUtf8(t_.name_));
  control_->OnGotFocus();
}

}  // namespace kiv::host
