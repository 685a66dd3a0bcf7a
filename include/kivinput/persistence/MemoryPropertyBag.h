#pragma once
// A property bag kept in memory: each value with its kind, in the order of
// the first write. Names are matched exactly. A write of a value equal to its
// default in kind and value is left out (and drops an earlier value), so a
// read with that default gives it back. Reads and writes can be made to fail.

#include <optional>
#include <utility>
#include <vector>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/interfaces/ControlSite.h>
#include <kivinput/platform/oleaut/Errors.h>

namespace kiv {

class KIVINPUT_PERSISTENCE_EXPORT MemoryPropertyBag final : public IPropertyBag {
 public:
  Variant ReadProperty(TextView name, const Variant& defaultValue) override;
  void WriteProperty(TextView name, const Variant& value, const Variant& defaultValue) override;

  // --- for the host ---------------------------------------------------------
  bool Contains(TextView name) const { return Find(name) != nullptr; }
  // The stored value; nullptr when the name is absent.
  const Variant* Find(TextView name) const;
  // Stores a value as it is (no comparison with a default).
  void Set(TextView name, Variant value);
  bool Remove(TextView name);
  // Room for `count` values without reallocation (a bag read from a file).
  void Reserve(std::size_t count) { entries_.reserve(count); }
  const std::vector<std::pair<Text, Variant>>& Entries() const { return entries_; }

  // While set, every read (or write) throws PlatformError(code).
  void FailReads(bool fail, ErrorCode code = ErrorCode::AutomationError);
  void FailWrites(bool fail, ErrorCode code = ErrorCode::AutomationError);

 private:
  std::vector<std::pair<Text, Variant>> entries_;
  std::optional<ErrorCode> failReads_;
  std::optional<ErrorCode> failWrites_;
};

}  // namespace kiv
