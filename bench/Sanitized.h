#pragma once
// KIVINPUT_BENCH_SANITIZED is defined in a build with the address sanitizer,
// whose runtime owns malloc: a program that replaces malloc replaces nothing
// there.

#if defined(__SANITIZE_ADDRESS__)
#define KIVINPUT_BENCH_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIVINPUT_BENCH_SANITIZED 1
#endif
#endif
