#pragma once
// A property bag kept in memory: each value with its kind, in the order of
// the first write. Names are matched exactly. A write of a value equal to its
// default in kind and value is left out (and drops an earlier value), so a
// read with that default gives it back. Reads and writes can be made to fail.

#include <atomic>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <kivinput/platform/interfaces/ControlSite.h>
#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv {

class KIVINPUT_PERSISTENCE_EXPORT MemoryPropertyBag final : public IPropertyBag {
 public:
  MemoryPropertyBag() = default;
  MemoryPropertyBag(const MemoryPropertyBag& other);
  MemoryPropertyBag& operator=(const MemoryPropertyBag& other);
  MemoryPropertyBag(MemoryPropertyBag&& other) noexcept;
  MemoryPropertyBag& operator=(MemoryPropertyBag&& other) noexcept;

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
  // One bit for each name's length and first and last character: a read of
  // a name the bag does not hold (a setting left at its default) is mostly
  // answered without a look at the entries.
  static std::uint64_t SignatureBit(TextView name);
  void Resign();

  std::vector<std::pair<Text, Variant>> entries_;
  std::uint64_t signatures_ = 0;
  // Where the search for the next name starts: after the last one found. A
  // control reads its settings in about the order it wrote them, so a read
  // mostly finds its name at the first look. Relaxed atomic: reads of one
  // bag may come from several threads.
  mutable std::atomic<std::size_t> next_{0};
  std::optional<ErrorCode> failReads_;
  std::optional<ErrorCode> failWrites_;
};

}  // namespace kiv
