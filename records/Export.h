#pragma once
// What the records library exports (see platform/oleaut/Export.h for the rule).

#include "platform/oleaut/Export.h"

#define KIVINPUT_RECORDS_EXPORT KIVINPUT_VISIBLE
