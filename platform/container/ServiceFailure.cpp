#include "platform/container/ServiceFailure.h"

#include <string>

namespace kiv {

std::string_view ServiceName(Service s) {
  switch (s) {
    case Service::ChangeNotifier: return "ChangeNotifier";
    case Service::Events: return "Events";
    case Service::MessageBox: return "MessageBox";
    case Service::Keystrokes: return "Keystrokes";
    case Service::Extender: return "Extender";
    case Service::ActiveControl: return "ActiveControl";
    case Service::Ambient: return "Ambient";
    case Service::Forms: return "Forms";
    case Service::Focus: return "Focus";
    case Service::HeldControls: return "HeldControls";
  }
  return "?";
}

void ServiceFailures::Check(Service s, std::string_view who) const {
  const std::optional<ErrorCode>& slot = slots_[static_cast<std::size_t>(s)];
  if (!slot) return;
  Raise(*slot, std::string(DefaultDescription(*slot)) + ": the " + std::string(ServiceName(s)) + " service of " +
                   std::string(who) + " failed");
}

}  // namespace kiv
