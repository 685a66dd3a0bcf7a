#pragma once
// Conversions between the field's own values and Qt's: text, variants,
// colours and fonts.
//
// Variants: Empty is the invalid QVariant and Null a QVariant holding
// nullptr; Integer and Long are int, Single float, Double double, Boolean
// bool, String QString. A Date with no time of day is a QDate, a Date of a
// time of day alone (0 <= serial < 1) is a QTime, any other a QDateTime (no
// time zone). Writing goes the other way; a QVariant of another type is
// TypeMismatch.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QVariant>

#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Font.h>
#include <kivinput/platform/oleaut/Text.h>
#include <kivinput/platform/oleaut/Variant.h>

namespace kiv::qt {

// The code units as they are: QString::fromUtf16 would take a leading
// U+FEFF or U+FFFE for a byte order mark and drop it or swap every unit.
inline QString ToQString(TextView text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}
inline Text FromQString(const QString& s) {
  return Text(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}

KIVINPUT_QT_EXPORT QVariant ToQVariant(const Variant& v);
KIVINPUT_QT_EXPORT Variant FromQVariant(const QVariant& v);

// An OLE colour: an RGB value, or a system colour index taken from `palette`
// (window background = Base, window text = Text, button face = Button, ...).
KIVINPUT_QT_EXPORT QColor ToQColor(OleColor c, const QPalette& palette);
KIVINPUT_QT_EXPORT OleColor FromQColor(const QColor& c);

KIVINPUT_QT_EXPORT QFont ToQFont(const Font& f);
KIVINPUT_QT_EXPORT Font FromQFont(const QFont& f);
// FromQFont(f) as an object for a box to share (MaskedEditBox::ShareFont):
// the last one made is kept, and the same font gives that same object, so
// the fields of a form that show one font keep one.
KIVINPUT_QT_EXPORT FontRef SharedFont(const QFont& f);

// "Overflow: ... (6)": a failure as one line for warnings and signals.
KIVINPUT_QT_EXPORT QString Describe(const PlatformError& e);

}  // namespace kiv::qt
