#pragma once
// The order of a date's parts as hints tell it to the user: "día/mes/año"
// where the regional settings put the day first, "mes/día/año" where they put
// the month first, "año/mes/día" where the year comes first. Status lines,
// accessible descriptions and help texts take it from the settings in force
// at the moment they are shown, never from a fixed text:
//   DateOrderText(platform.locale->Current())

#include "platform/oleaut/Export.h"
#include "platform/oleaut/RegionalSettings.h"
#include "platform/oleaut/Text.h"

namespace kiv::values {

KIVINPUT_VALUES_EXPORT Text DateOrderText(DateOrder order);
KIVINPUT_VALUES_EXPORT Text DateOrderText(const RegionalSettings& settings);

}  // namespace kiv::values
