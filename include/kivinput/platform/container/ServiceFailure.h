#pragma once
// The services of a headless control that tests can make fail, and the
// switchboard that remembers which of them fail and with what error.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv {

enum class Service : std::uint8_t {
  ChangeNotifier,  // PropertyChanged
  Events,          // every event raised to the host
  MessageBox,      // the modal message box
  Keystrokes,      // SendKeys
  Extender,        // Name, Tag and Parent of the extender (also as the active control)
  ActiveControl,   // the Parent's ActiveControl, read through this control's extender
  Ambient,         // the ambient font and the inner size
  Forms,           // showing and unloading forms
  Focus,           // SetFocus of the box
  HeldControls,    // Enabled, Left, Top, Width and Height of the box
};
inline constexpr std::size_t kServiceCount = 10;

KIVINPUT_CONTAINER_EXPORT std::string_view ServiceName(Service s);  // "MessageBox", ...

class KIVINPUT_CONTAINER_EXPORT ServiceFailures {
 public:
  // While set, every call of the service throws PlatformError(code).
  void Set(Service s, bool fail, ErrorCode code = ErrorCode::AutomationError) {
    if (slots_ == nullptr) {
      if (!fail) return;
      slots_ = std::make_unique<Slots>();
    }
    (*slots_)[static_cast<std::size_t>(s)] = fail ? std::optional<ErrorCode>(code) : std::nullopt;
  }
  // Throws when the service is set to fail; `who` names the control. The
  // name is made only then: every service call passes here.
  template <class Who>
  void Check(Service s, const Who& who) const {
    if (slots_ == nullptr) return;
    const std::optional<ErrorCode>& slot = (*slots_)[static_cast<std::size_t>(s)];
    if (slot) Fail(s, *slot, who());
  }

 private:
  [[noreturn]] static void Fail(Service s, ErrorCode code, std::string_view who);

  // Made when a service is first set to fail: a control of a form that
  // fails no service keeps a pointer, not a slot for each service.
  using Slots = std::array<std::optional<ErrorCode>, kServiceCount>;
  std::unique_ptr<Slots> slots_;
};

}  // namespace kiv
