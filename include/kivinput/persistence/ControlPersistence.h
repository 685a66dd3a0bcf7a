#pragma once
// Saving and loading a KivInput's settings through its container's property
// bag. Both work on the control through its public surface; the container
// calls them where it would call the control's own handlers.
//
// Writing stores 23 named values, in this order: TypeInput, MinNum, MaxNum,
// MinDate, MaxDate, MinDateVar, MaxDateVar, AllowEmpty, LUCase, Dec,
// SelectWhenFocus, AllowMsgBox (the control's own settings, as the members
// hold them), then Enabled, MousePointer, Font, MaxLength, SelLength,
// SelStart, SelText, Mask, Text, BackColor, ForeColor (the box's, read from it
// at that moment). Each is written with the default its reading passes
// (StoredProperties.h).
//
// Reading applies the own settings to the members directly (no setter runs;
// MinNum and MaxNum become texts with the locale decimal separator), then the
// stored Text through the control's Text setter, the box's colours, Enabled
// and MousePointer, the Font through the control's Font setter (the ambient
// font when none is stored), MaxLength, SelLength, SelStart, SelText, the
// stored Mask straight into the box, and last the stored Text again straight
// into the box. A failure before that last step ends the reading and reaches
// the caller, with what was applied before kept; a failure of the last step
// is ignored. Conversions use the regional settings in force at each step.

#include <kivinput/control/KivInput.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv {

KIVINPUT_PERSISTENCE_EXPORT void UserControl_WriteProperties(KivInput& control, IPropertyBag& bag);
KIVINPUT_PERSISTENCE_EXPORT void UserControl_ReadProperties(KivInput& control, IPropertyBag& bag);

}  // namespace kiv
