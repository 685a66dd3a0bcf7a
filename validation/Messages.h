#pragma once
// The texts of the check of an entry, exactly as the person typing reads them
// (blanks included: a bound follows its literal directly).

#include "platform/oleaut/Text.h"

namespace kiv::messages {

// The empty entry; returned only, never stored in a slot.
inline constexpr TextView kEmpty = u"No puede dejar los datos en blanco";

// 1: above MaxNum. The integer text has no blank before the bound (the bound
// brings its own for a positive number); the real text has one.
inline constexpr TextView kIntegerAtMost = u"El numero debe ser igual o menor que";
inline constexpr TextView kRealAtMost = u"El numero debe ser igual o menor que ";
// 2: below MinNum.
inline constexpr TextView kNumberAtLeast = u"El numero debe ser igual o mayor que ";
// 3: outside MinNum..MaxNum: kNumberRange, lower, kNumberRangeJoin, upper.
inline constexpr TextView kNumberRange = u"Rango ";
inline constexpr TextView kNumberRangeJoin = u"...";

// 4: before MinDate.
inline constexpr TextView kDateAtLeast = u"La fecha debe ser igual o mayor que ";
// 5: after MaxDate (a capital F).
inline constexpr TextView kDateAtMost = u"La Fecha debe ser igual o menor que ";
// 6: outside MinDate..MaxDate: kDateRange, lower, kDateRangeJoin, upper.
inline constexpr TextView kDateRange = u"Rango: ";
inline constexpr TextView kDateRangeJoin = u" ... ";
// 7 and 8.
inline constexpr TextView kBadDate = u"La fecha no es v\u00e1lida";
inline constexpr TextView kBadTime = u"La hora no es v\u00e1lida";

}  // namespace kiv::messages
