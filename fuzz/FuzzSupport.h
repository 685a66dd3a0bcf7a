#pragma once
// What the fuzz targets share: a pinned platform (es-ES, 20/02/1998), a
// finding that stops the run with its reason, and comparisons of values.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/oleaut/Clock.h"
#include "platform/oleaut/Platform.h"
#include "platform/oleaut/RegionalSettings.h"
#include "platform/oleaut/Text.h"
#include "platform/oleaut/Variant.h"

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

// Whether the text holds half of a surrogate pair alone.
inline bool HasLoneSurrogate(TextView text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return true;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

}  // namespace kiv::fuzz
