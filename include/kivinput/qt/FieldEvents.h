#pragma once
// The arguments of the field's key and error signals. A handler connected
// directly (the default connection within the GUI thread, or
// Qt::DirectConnection) reads and may write them: when the signal returns,
// the field acts on what the handlers left, exactly as on a host's
// by-reference arguments. A queued connection must not be used: the object
// lives only during the emission.
//
//   connect(field, &KivInputWidget::keyPress, [](kiv::qt::KeyPressArgs* k) {
//     if (k->keyAscii == 'x') k->keyAscii = 0;  // cancel the key
//   });
//   connect(field, &KivInputWidget::error, [](kiv::qt::ErrorArgs* e) {
//     e->message = "Out of range: " + e->message;  // rewrite the error text
//   });

#include <QString>
#include <QtGlobal>

#include <kivinput/platform/oleaut/Export.h>

namespace kiv::qt {

// KeyDown and KeyUp: the virtual-key number (kivinput/platform/interfaces/Keys.h) and the
// Shift (1), Ctrl (2) and Alt (4) bits. KeyDown's keyCode 0 cancels the
// key's own handling (arrows, Delete, the editing shortcuts).
struct KIVINPUT_QT_EXPORT KeyArgs {
  qint16 keyCode = 0;
  qint16 shift = 0;
};

// KeyPress: the character's UTF-16 code unit as a 16-bit signed number; 0
// discards the character, another code is entered in its place.
struct KIVINPUT_QT_EXPORT KeyPressArgs {
  qint16 keyAscii = 0;
};

// Error (event mode): the code ("1" to "8") and the message; both may be
// rewritten.
struct KIVINPUT_QT_EXPORT ErrorArgs {
  QString code;
  QString message;
};

}  // namespace kiv::qt
