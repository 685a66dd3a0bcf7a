#include <kivinput/platform/focus/ToolkitFocusAdapter.h>

namespace kiv {

ToolkitFocusAdapter::ToolkitFocusAdapter(IToolkitScheduler& scheduler, IFocusFrontEnd& frontEnd,
                                         IFailureReport& failures, Text formName)
    : scheduler_(scheduler), focus_(frontEnd, failures, std::move(formName)) {}

void ToolkitFocusAdapter::ToolkitMoved(IFocusParticipant& to) {
  if (closed_) return;
  pending_ = &to;
  if (hasPending_) return;  // one posted flush takes the latest move
  hasPending_ = true;
  scheduler_.Post([this] { FlushPendingFocus(); });
}

void ToolkitFocusAdapter::Forget(const IFocusParticipant& p) {
  if (pending_ == &p) pending_ = nullptr;
}

void ToolkitFocusAdapter::FlushPendingFocus() {
  if (!hasPending_) return;
  hasPending_ = false;
  IFocusParticipant* to = pending_;
  pending_ = nullptr;
  if (to == nullptr) return;  // gone meanwhile
  const Busy busy(*this);
  focus_.ToolkitMovedFocus(to);
}

void ToolkitFocusAdapter::SetFocus(IFocusParticipant& target) {
  ProgramCall([&] { focus_.SetFocus(target); });
}

void ToolkitFocusAdapter::WindowActivated(bool active) {
  if (!active && fieldForms_ > 0) {
    activationIgnored_ = true;
    return;
  }
  if (active && activationIgnored_) {
    activationIgnored_ = false;
    return;
  }
  scheduler_.Post([this, active] {
    const Busy busy(*this);
    if (closed_) return;
    FlushPendingFocus();
    focus_.ToolkitWindowActivated(active);
  });
}

void ToolkitFocusAdapter::PostIdle() {
  scheduler_.Post([this] {
    const Busy busy(*this);
    if (keyHeld_ || closed_) return;  // the key's release runs them
    FlushPendingFocus();
    focus_.ToolkitIdle();
  });
}

void ToolkitFocusAdapter::SendKeys(std::span<const KeyStroke> keys, bool wait) {
  const Busy busy(*this);
  if (closed_) return;
  focus_.SendKeys(keys, wait);
  if (!wait) PostIdle();
}

void ToolkitFocusAdapter::Close() {
  if (closed_) return;
  closed_ = true;
  pending_ = nullptr;
  if (busy_ == 0) Release();
}

}  // namespace kiv
