#pragma once
// Stands in for a view: records each notification as a short text of the
// kinds of change it names ("Text Selection").

#include <string>
#include <utility>
#include <vector>

#include <kivinput/platform/maskedit/EditObserver.h>

namespace kiv::testing_maskedit {

inline std::string Describe(EditChanges what) {
  std::string out;
  const std::pair<EditChanges, const char*> names[] = {{EditChanges::Text, "Text"},
                                                       {EditChanges::Selection, "Selection"},
                                                       {EditChanges::Mask, "Mask"},
                                                       {EditChanges::Appearance, "Appearance"},
                                                       {EditChanges::Enabled, "Enabled"}};
  for (const auto& [bit, name] : names) {
    if (!what.Has(bit)) continue;
    if (!out.empty()) out += ' ';
    out += name;
  }
  return out;
}

class RecordingObserver : public IEditObserver {
 public:
  std::vector<std::string> log;
  void EditChanged(EditChanges what) noexcept override { log.push_back(Describe(what)); }
};

}  // namespace kiv::testing_maskedit
