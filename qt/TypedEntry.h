#pragma once
// The entry of a field as Qt values, for the widget's typed API: the typed
// value of an entry, and the text a field shows for a value, as the user
// would have typed it.

#include <QVariant>
#include <functional>
#include <optional>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/platform/oleaut/Text.h>
#include <kivinput/platform/oleaut/Variant.h>
#include <kivinput/values/Enums.h>

namespace kiv::qt {

// The control's Value() as the Qt type of the field's type: QString for
// ccString (and a type outside the enumeration), int for ccInteger, double
// for ccReal, QDate for ccDate, QTime for ccTime; Empty is the invalid
// QVariant.
KIVINPUT_QT_EXPORT QVariant TypedValue(const Variant& value, eTypeInput type);

// The entry text for `value` in a field of `type` under `rs`; `fits` says
// whether the box takes a text (its mask). The invalid or null QVariant is
// the empty entry. Numbers (or a text of one, with "." or the locale's
// separator) for
// ccInteger and ccReal, written with the locale's separator; a QDate, a
// QDateTime or an ISO 8601 text for ccDate, in the locale's order of day and
// month as two, two and four digits ("25/12/2026"), else the locale's short
// date; a QTime, a QDateTime or "hh:mm[:ss]" for ccTime, as "hh:mm", or
// "hh:mm:ss" when only that fits; any value with a text for ccString.
// nullopt for a value the type cannot take.
KIVINPUT_QT_EXPORT std::optional<Text> EntryText(const QVariant& value, eTypeInput type, const RegionalSettings& rs,
                                                 const std::function<bool(const Text&)>& fits);

}  // namespace kiv::qt
