#pragma once
// Counting the heap of a benchmark program: this header replaces the global
// allocation functions, so include it in exactly one source file of the
// program. Every live block is counted at the size asked for (the
// allocator's own overhead comes on top); memory taken with malloc directly
// is not counted.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Bytes and blocks allocated through operator new and not yet deleted.
std::size_t g_liveBytes = 0;
std::size_t g_liveBlocks = 0;

// Each block carries its size in front of it so that delete can count it off.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t n) {
  auto* p = static_cast<unsigned char*>(std::malloc(n + kHeader));
  if (p == nullptr) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(p) = n;
  g_liveBytes += n;
  ++g_liveBlocks;
  return p + kHeader;
}

void Release(void* q) noexcept {
  if (q == nullptr) return;
  auto* p = static_cast<unsigned char*>(q) - kHeader;
  g_liveBytes -= *reinterpret_cast<std::size_t*>(p);
  --g_liveBlocks;
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
