#pragma once
// The texts of the check of an entry, exactly as the person typing reads them
// in Spanish (blanks included: a bound follows its literal directly). Each is
// also the msgid by which a message catalogue translates it
// (kivinput/platform/oleaut/MessageCatalogue.h); "%1" and "%2" stand for the bounds as
// BoundText writes them.

#include <array>

#include <kivinput/platform/oleaut/Text.h>

namespace kiv::messages {

// The empty entry; returned only, never stored in a slot.
inline constexpr TextView kEmpty = u"No puede dejar los datos en blanco";

// 1: above MaxNum. The integer text has no blank before the bound (the bound
// brings its own for a positive number); the real text has one.
inline constexpr TextView kIntegerAtMost = u"El numero debe ser igual o menor que%1";
inline constexpr TextView kRealAtMost = u"El numero debe ser igual o menor que %1";
// 2: below MinNum.
inline constexpr TextView kNumberAtLeast = u"El numero debe ser igual o mayor que %1";
// 3: outside MinNum..MaxNum.
inline constexpr TextView kNumberRange = u"Rango %1...%2";

// 4: before MinDate.
inline constexpr TextView kDateAtLeast = u"La fecha debe ser igual o mayor que %1";
// 5: after MaxDate (a capital F).
inline constexpr TextView kDateAtMost = u"La Fecha debe ser igual o menor que %1";
// 6: outside MinDate..MaxDate.
inline constexpr TextView kDateRange = u"Rango: %1 ... %2";
// 7 and 8.
inline constexpr TextView kBadDate = u"La fecha no es v\u00e1lida";
inline constexpr TextView kBadTime = u"La hora no es v\u00e1lida";

// The caption of the message box that shows a refusal. In Spanish the box
// has none of its own: the container shows its default caption. A catalogue
// that translates this msgid gives the box its caption.
inline constexpr TextView kCaption = u"Entrada no v\u00e1lida";

// Every msgid above, in this order: what a catalogue of the control's
// messages translates.
inline constexpr std::array<TextView, 11> kAll = {kEmpty,       kIntegerAtMost, kRealAtMost, kNumberAtLeast,
                                                  kNumberRange, kDateAtLeast,   kDateAtMost, kDateRange,
                                                  kBadDate,     kBadTime,       kCaption};

}  // namespace kiv::messages
