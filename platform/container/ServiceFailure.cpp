#include <kivinput/platform/container/ServiceFailure.h>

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

void ServiceFailures::Fail(Service s, ErrorCode code, std::string_view who) {
  Raise(code, std::string(DefaultDescription(code)) + ": the " + std::string(ServiceName(s)) + " service of " +
                  std::string(who) + " failed");
}

}  // namespace kiv
