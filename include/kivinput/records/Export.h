#pragma once
// What the records library exports (see kivinput/platform/oleaut/Export.h for the rule).

#include <kivinput/platform/oleaut/Export.h>

#define KIVINPUT_RECORDS_EXPORT KIVINPUT_VISIBLE
