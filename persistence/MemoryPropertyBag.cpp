#include <kivinput/persistence/MemoryPropertyBag.h>

#include <algorithm>
#include <string>

namespace kiv {

Variant MemoryPropertyBag::ReadProperty(TextView name, const Variant& defaultValue) {
  if (failReads_) {
    Raise(*failReads_, std::string(DefaultDescription(*failReads_)) + ": the property bag failed to read \"" +
                           ToUtf8(name) + "\"");
  }
  const Variant* found = Find(name);
  return found != nullptr ? *found : defaultValue;
}

void MemoryPropertyBag::WriteProperty(TextView name, const Variant& value, const Variant& defaultValue) {
  if (failWrites_) {
    Raise(*failWrites_, std::string(DefaultDescription(*failWrites_)) + ": the property bag failed to write \"" +
                            ToUtf8(name) + "\"");
  }
  if (value == defaultValue) {
    Remove(name);
  } else {
    Set(name, value);
  }
}

const Variant* MemoryPropertyBag::Find(TextView name) const {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == name; });
  return it == entries_.end() ? nullptr : &it->second;
}

void MemoryPropertyBag::Set(TextView name, Variant value) {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == name; });
  if (it != entries_.end()) {
    it->second = std::move(value);
  } else {
    entries_.emplace_back(Text(name), std::move(value));
  }
}

bool MemoryPropertyBag::Remove(TextView name) {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == name; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

void MemoryPropertyBag::FailReads(bool fail, ErrorCode code) {
  failReads_ = fail ? std::optional<ErrorCode>(code) : std::nullopt;
}

void MemoryPropertyBag::FailWrites(bool fail, ErrorCode code) {
  failWrites_ = fail ? std::optional<ErrorCode>(code) : std::nullopt;
}

}  // namespace kiv
