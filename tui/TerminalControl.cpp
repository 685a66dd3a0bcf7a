#include <kivinput/tui/TerminalControl.h>

namespace kiv::tui {

Text TerminalButton::Caption() const {
  const Text& name = StoredName();
  if (name.size() > 3 && name.compare(0, 3, u"cmd") == 0) return name.substr(3);
  return name;
}

}  // namespace kiv::tui
