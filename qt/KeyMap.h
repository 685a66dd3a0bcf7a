#pragma once
// Qt's keys in the field's terms: virtual-key numbers (kivinput/platform/interfaces/Keys.h), the
// Shift/Ctrl/Alt bits, the characters a key event types, and the platform's
// editing shortcuts.

#include <QKeyEvent>
#include <QString>
#include <cstdint>
#include <vector>

#include <kivinput/platform/maskedit/MaskedEditBox.h>

#include <kivinput/platform/oleaut/Export.h>

namespace kiv::qt {

// The virtual-key number of a Qt key; 0 for a key with none. `keypad` is a
// key of the numeric keypad (its digits and operators have numbers of their
// own). Punctuation keys give the numbers of a US keyboard's keys for the
// character they type.
KIVINPUT_QT_EXPORT std::int16_t VirtualKeyOf(int qtKey, bool keypad = false);
KIVINPUT_QT_EXPORT std::int16_t ShiftBitsOf(Qt::KeyboardModifiers modifiers);

// The code units a key press types, one Char each, a surrogate pair as two:
// the event's text, or for Enter, Backspace and Escape with no text their
// own character. Delete types nothing; Ctrl with a letter types its control
// code (Ctrl+V is 22), Ctrl with another printable character nothing.
KIVINPUT_QT_EXPORT std::vector<char16_t> TypedUnits(const QKeyEvent& e);

// The edit command a platform shortcut asks for (QKeySequence's standard
// keys); the engine's own table is MaskedEditBox::CommandForKey.
KIVINPUT_QT_EXPORT MaskedEditBox::Command ShortcutOf(const QKeyEvent& e);

}  // namespace kiv::qt
