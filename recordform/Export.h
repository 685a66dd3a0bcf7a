#pragma once
// What the record session library exports (see platform/oleaut/Export.h for the rule).

#include "platform/oleaut/Export.h"

#define KIVINPUT_RECORDFORM_EXPORT KIVINPUT_VISIBLE
