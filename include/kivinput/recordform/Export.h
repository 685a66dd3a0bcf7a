#pragma once
// What the record session library exports (see kivinput/platform/oleaut/Export.h for the rule).

#include <kivinput/platform/oleaut/Export.h>

#define KIVINPUT_RECORDFORM_EXPORT KIVINPUT_VISIBLE
