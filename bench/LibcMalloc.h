#pragma once
// For a program that replaces malloc and its kin: KIVINPUT_BENCH_SANITIZED is
// defined in a build with the address sanitizer, whose runtime owns malloc
// (nothing is replaced there); otherwise the C library's own allocation
// functions are declared, for the replacements to call.

#if defined(__SANITIZE_ADDRESS__)
#define KIVINPUT_BENCH_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIVINPUT_BENCH_SANITIZED 1
#endif
#endif

#ifndef KIVINPUT_BENCH_SANITIZED
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t n);
void* __libc_calloc(std::size_t count, std::size_t n);
void* __libc_realloc(void* p, std::size_t n);
void* __libc_memalign(std::size_t alignment, std::size_t n);
void __libc_free(void* p);
}
#endif
