#pragma once
// What the control asks of the runtime besides its box and container: the
// regional settings in force and the current date. Both are injected so that
// tests and hosts can pin them.

#include "platform/oleaut/Clock.h"
#include "platform/oleaut/RegionalSettings.h"

namespace kiv {

struct Platform {
  const ILocaleProvider* locale;
  const IClock* clock;

  RegionalSettings Settings() const { return locale->Current(); }
  double Today() const { return clock->Today(); }
};

// The process default: the user's environment and the system clock.
const Platform& DefaultPlatform();

}  // namespace kiv
