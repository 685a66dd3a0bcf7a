#include <kivinput/persistence/MemoryPropertyBag.h>

#include <algorithm>
#include <string>
#include <utility>

namespace kiv {

MemoryPropertyBag::MemoryPropertyBag(const MemoryPropertyBag& other)
    : entries_(other.entries_),
      signatures_(other.signatures_),
      failReads_(other.failReads_),
      failWrites_(other.failWrites_) {}

MemoryPropertyBag& MemoryPropertyBag::operator=(const MemoryPropertyBag& other) {
  if (this != &other) {
    entries_ = other.entries_;
    failReads_ = other.failReads_;
    failWrites_ = other.failWrites_;
    signatures_ = other.signatures_;
    next_.store(0, std::memory_order_relaxed);
  }
  return *this;
}

MemoryPropertyBag::MemoryPropertyBag(MemoryPropertyBag&& other) noexcept
    : entries_(std::move(other.entries_)),
      signatures_(std::exchange(other.signatures_, 0)),
      failReads_(other.failReads_),
      failWrites_(other.failWrites_) {
  other.entries_.clear();
}

MemoryPropertyBag& MemoryPropertyBag::operator=(MemoryPropertyBag&& other) noexcept {
  if (this != &other) {
    entries_ = std::move(other.entries_);
    other.entries_.clear();
    failReads_ = other.failReads_;
    failWrites_ = other.failWrites_;
    signatures_ = std::exchange(other.signatures_, 0);
    next_.store(0, std::memory_order_relaxed);
  }
  return *this;
}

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

std::uint64_t MemoryPropertyBag::SignatureBit(TextView name) {
  if (name.empty()) return 1;
  const auto mix = name.size() * 7u + static_cast<std::size_t>(name.front()) * 3u + name.back();
  return std::uint64_t{1} << (mix % 64);
}

void MemoryPropertyBag::Resign() {
  signatures_ = 0;
  for (const auto& e : entries_) signatures_ |= SignatureBit(e.first);
}

const Variant* MemoryPropertyBag::Find(TextView name) const {
  if ((signatures_ & SignatureBit(name)) == 0) return nullptr;
  const std::size_t count = entries_.size();
  std::size_t at = next_.load(std::memory_order_relaxed);
  if (at >= count) at = 0;
  for (std::size_t looked = 0; looked < count; ++looked, at = at + 1 == count ? 0 : at + 1) {
    if (entries_[at].first == name) {
      next_.store(at + 1, std::memory_order_relaxed);
      return &entries_[at].second;
    }
  }
  return nullptr;
}

void MemoryPropertyBag::Set(TextView name, Variant value) {
  const std::uint64_t bit = SignatureBit(name);
  const auto it = (signatures_ & bit) == 0 ? entries_.end() : std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) {
    return e.first == name;
  });
  if (it != entries_.end()) {
    it->second = std::move(value);
  } else {
    entries_.emplace_back(Text(name), std::move(value));
    signatures_ |= bit;
  }
}

bool MemoryPropertyBag::Remove(TextView name) {
  if ((signatures_ & SignatureBit(name)) == 0) return false;
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == name; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  Resign();
  return true;
}

void MemoryPropertyBag::FailReads(bool fail, ErrorCode code) {
  failReads_ = fail ? std::optional<ErrorCode>(code) : std::nullopt;
}

void MemoryPropertyBag::FailWrites(bool fail, ErrorCode code) {
  failWrites_ = fail ? std::optional<ErrorCode>(code) : std::nullopt;
}

}  // namespace kiv
