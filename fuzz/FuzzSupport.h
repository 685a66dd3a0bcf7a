#pragma once
// What the fuzz targets share: a pinned platform (es-ES, 20/02/1998), a
// finding that stops the run with its reason, and comparisons of values.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <kivinput/platform/oleaut/Clock.h>
#include <kivinput/platform/oleaut/Platform.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/platform/oleaut/Variant.h>

namespace kiv::fuzz {

// The serial of 20/02/1998, the date the examples take as today.
inline constexpr double kToday = 35846;

// A platform whose locale the target may change; today is pinned.
struct FuzzPlatform {
  FixedLocaleProvider locale{RegionalSettings::ForLocale("es_ES")};
  FixedClock clock{kToday};
  Platform platform{&locale, &clock};
};

// A property the target checks does not hold: the run stops and libFuzzer
// keeps the input.
[[noreturn]] inline void Finding(const std::string& what) {
  std::fprintf(stderr, "finding: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

inline void Check(bool holds, const std::string& what) {
  if (!holds) Finding(what);
}

// Identity of kind and value, fonts by their attributes.
inline bool SameValue(const Variant& a, const Variant& b) {
  if (a.IsObject() && b.IsObject()) {
    auto fa = std::dynamic_pointer_cast<const Font>(a.AsObject());
    auto fb = std::dynamic_pointer_cast<const Font>(b.AsObject());
    if (fa == nullptr || fb == nullptr) return fa == fb && a == b;
    return fa->SameAs(*fb);
  }
  return a == b;
}

}  // namespace kiv::fuzz
