#pragma once
// A KivInput in the stub container under Spanish regional settings, with the
// date pinned to 20/02/1998, raising its events through a connection point.
// Its creation defaults have run and the notifications list starts empty.

#include <kivinput/binding/ConnectionPoint.h>
#include <kivinput/control/KivInput.h>
#include <kivinput/platform/maskedit/MaskedEditBox.h>
#include <kivinput/platform/oleaut/Clock.h>
#include <kivinput/platform/oleaut/Platform.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include "binding/StubSite.h"

namespace kiv::testing_binding {

struct StubbedControl {
  StubbedControl() {
    control.UserControl_InitProperties();
    site.notifications.clear();
  }

  FixedLocaleProvider locale{RegionalSettings::ForLocale("es_ES")};
  FixedClock clock{35846};  // 20/02/1998
  Platform platform{&locale, &clock};
  StubSite site;
  ConnectionPoint events{locale};
  MaskedEditBox box;
  KivInput control{box, site.Site(events), platform};
};

}  // namespace kiv::testing_binding
