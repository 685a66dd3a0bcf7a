#pragma once
// What a field accepts, in words, for a screen reader's description and a
// page's accessible description: the kind of entry, the date order in force,
// the bounds as the refusal messages write them, the letter case and whether
// an entry is required. For example "Fecha, día/mes/año, desde 01/02/1998"
// or "Número entero desde 1 hasta 100, obligatorio".

#include <kivinput/control/KivInput.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv {

// Never fails: a bound that cannot be read (one an integer field cannot hold)
// is left out.
KIVINPUT_CONTROL_EXPORT Text DescribeEntry(KivInput& control);

}  // namespace kiv
