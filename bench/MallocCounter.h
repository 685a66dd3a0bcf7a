#pragma once
// Counting every heap block of a benchmark program, malloc's and operator
// new's alike: this header replaces malloc, calloc, realloc, free and the
// aligned allocations of the C library, so include it in exactly one source
// file of the program, and not with HeapCounter.h. The C++ library's operator
// new takes its memory with malloc, so blocks of both kinds count once each.
// A block counts at the size the allocator gives it (malloc_usable_size, at
// least the size asked for); other threads' blocks count too. Under the
// address sanitizer, whose runtime owns malloc, nothing is replaced and
// kHeapCounted is false.

#include <atomic>
#include <cstddef>

#include "bench/LibcMalloc.h"

#ifdef KIVINPUT_BENCH_SANITIZED
namespace {
constexpr bool kHeapCounted = false;
std::atomic<std::size_t> g_liveBytes{0};
std::atomic<std::size_t> g_liveBlocks{0};
}  // namespace
#else
#include <malloc.h>

namespace {

constexpr bool kHeapCounted = true;
// Bytes and blocks allocated and not yet freed.
std::atomic<std::size_t> g_liveBytes{0};
std::atomic<std::size_t> g_liveBlocks{0};

void* Counted(void* p) noexcept {
  if (p != nullptr) {
    g_liveBytes.fetch_add(malloc_usable_size(p), std::memory_order_relaxed);
    g_liveBlocks.fetch_add(1, std::memory_order_relaxed);
  }
  return p;
}

void Uncount(void* p) noexcept {
  if (p == nullptr) return;
  g_liveBytes.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  g_liveBlocks.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace

extern "C" {
void* malloc(std::size_t n) { return Counted(__libc_malloc(n)); }
void* calloc(std::size_t count, std::size_t n) { return Counted(__libc_calloc(count, n)); }
void* realloc(void* p, std::size_t n) {
  if (p == nullptr) return Counted(__libc_malloc(n));
  const std::size_t before = malloc_usable_size(p);
  void* q = __libc_realloc(p, n);
  if (q == nullptr) {
    if (n == 0) {  // realloc(p, 0) frees p
      g_liveBytes.fetch_sub(before, std::memory_order_relaxed);
      g_liveBlocks.fetch_sub(1, std::memory_order_relaxed);
    }
    return nullptr;
  }
  g_liveBytes.fetch_sub(before, std::memory_order_relaxed);
  g_liveBytes.fetch_add(malloc_usable_size(q), std::memory_order_relaxed);
  return q;
}
void* memalign(std::size_t alignment, std::size_t n) { return Counted(__libc_memalign(alignment, n)); }
void* aligned_alloc(std::size_t alignment, std::size_t n) { return Counted(__libc_memalign(alignment, n)); }
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
  void* p = __libc_memalign(alignment, n);
  if (p == nullptr) return 12;  // ENOMEM
  *out = Counted(p);
  return 0;
}
void free(void* p) {
  Uncount(p);
  __libc_free(p);
}
}
#endif
