#pragma once
// The order of a date's parts under the regional settings in force, in words.

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv::values {

// The parts of a short date in the settings' order, joined by their date
// separator, in Spanish as the field's hints are: "día/mes/año" (es_ES),
// "mes/día/año" (en_US), "día.mes.año" (de_DE), "año-mes-día" (sv_SE).
KIVINPUT_VALUES_EXPORT Text DateOrderWords(const RegionalSettings& rs);

}  // namespace kiv::values
