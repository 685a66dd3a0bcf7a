#include <kivinput/platform/oleaut/Platform.h>

namespace kiv {

const Platform& DefaultPlatform() {
  static const EnvironmentLocaleProvider locale;
  static const SystemClock clock;
  static const Platform platform{&locale, &clock};
  return platform;
}

}  // namespace kiv
