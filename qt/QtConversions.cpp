#include <kivinput/qt/QtConversions.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kiv::qt {

namespace {

// The serial day 0 of automation dates.
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

// A serial counts whole days from the epoch; the fraction is the time of day
// whatever the sign of the day (-1.25 is 29 December 1899, 06:00).
QDateTime FromSerial(double serial) {
  const double day = std::trunc(serial);
  const auto ms = static_cast<qint64>(std::llround(std::fabs(serial - day) * kMsPerDay));
  return QDateTime(kEpoch.addDays(static_cast<qint64>(day)), QTime(0, 0).addMSecs(static_cast<int>(ms)));
}

double ToSerial(const QDate& date, const QTime& time) {
  const auto day = static_cast<double>(kEpoch.daysTo(date));
  const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / kMsPerDay : 0.0;
  return day < 0 ? day - fraction : day + fraction;
}

}  // namespace

QVariant ToQVariant(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty: return {};
    case VarType::Null: return QVariant::fromValue(nullptr);
    case VarType::Integer: return QVariant(static_cast<int>(v.AsInteger()));
    case VarType::Long: return QVariant(static_cast<int>(v.AsLong()));
    case VarType::Single: return QVariant(v.AsSingle());
    case VarType::Double: return QVariant(v.AsDouble());
    case VarType::Boolean: return QVariant(v.AsBoolean());
    case VarType::String: return QVariant(ToQString(v.AsString()));
    case VarType::Date: {
      const double serial = v.AsDate();
      if (serial >= 0.0 && serial < 1.0) return QVariant(FromSerial(serial).time());
      const QDateTime dt = FromSerial(serial);
      if (dt.time() == QTime(0, 0)) return QVariant(dt.date());
      return QVariant(dt);
    }
    case VarType::Object: break;
  }
  Raise(ErrorCode::TypeMismatch, "Type mismatch: an object has no Qt value");
}

Variant FromQVariant(const QVariant& v) {
  if (!v.isValid()) return {};
  switch (v.metaType().id()) {
    case QMetaType::Nullptr: return Variant::Null();
    case QMetaType::Bool: return Variant::Boolean(v.toBool());
    case QMetaType::Short: return Variant::Integer(static_cast<std::int16_t>(v.toInt()));
    case QMetaType::Int: {
      const int i = v.toInt();
      if (i >= -32768 && i <= 32767) return Variant::Integer(static_cast<std::int16_t>(i));
      return Variant::Long(i);
    }
    case QMetaType::Float: return Variant::Single(v.toFloat());
    case QMetaType::Double: return Variant::Double(v.toDouble());
    case QMetaType::QString: return Variant::String(FromQString(v.toString()));
    case QMetaType::QDate: return Variant::Date(ToSerial(v.toDate(), QTime()));
    case QMetaType::QTime: return Variant::Date(ToSerial(kEpoch, v.toTime()));
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      return Variant::Date(ToSerial(dt.date(), dt.time()));
    }
    default: break;
  }
  Raise(ErrorCode::TypeMismatch,
        std::string("Type mismatch: a Qt value of type ") + v.typeName() + " is not a value of the field");
}

QColor ToQColor(OleColor c, const QPalette& palette) {
  if ((c & 0x80000000u) == 0) {
    return QColor(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu), static_cast<int>((c >> 16) & 0xFFu));
  }
  switch (c & 0xFFu) {
    case 5: return palette.color(QPalette::Base);             // window background
    case 8: return palette.color(QPalette::Text);             // window text
    case 15: return palette.color(QPalette::Button);          // button face
    case 18: return palette.color(QPalette::ButtonText);      // button text
    case 13: return palette.color(QPalette::Highlight);       // highlight
    case 14: return palette.color(QPalette::HighlightedText); // highlighted text
    case 17: return palette.color(QPalette::Disabled, QPalette::Text);  // grey text
    case 4: return palette.color(QPalette::Window);           // menu
    case 7: return palette.color(QPalette::WindowText);       // menu text
    case 24: return palette.color(QPalette::ToolTipBase);     // info background
    case 23: return palette.color(QPalette::ToolTipText);     // info text
    default: return palette.color(QPalette::Base);
  }
}

OleColor FromQColor(const QColor& c) {
  return Rgb(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
             static_cast<std::uint8_t>(c.blue()));
}

QFont ToQFont(const Font& f) {
  // The fields of a form mostly share one font: the last one made is kept,
  // and a font like it is a copy of it (one shared QFont for them all).
  struct Made {
    Text name;
    double size = 0;
    std::int16_t weight = 0;
    bool italic = false, underline = false, strikethrough = false;
    QFont font;
  };
  thread_local std::optional<Made> last;
  if (last && last->name == f.Name() && last->size == f.Size() && last->weight == f.Weight() &&
      last->italic == f.Italic() && last->underline == f.Underline() && last->strikethrough == f.Strikethrough()) {
    return last->font;
  }
  QFont q(ToQString(f.Name()));
  q.setPointSizeF(f.Size() > 0 ? f.Size() : 8.25);
  q.setWeight(QFont::Weight(std::clamp(static_cast<int>(f.Weight()), 1, 1000)));
  q.setItalic(f.Italic());
  q.setUnderline(f.Underline());
  q.setStrikeOut(f.Strikethrough());
  last = Made{f.Name(), f.Size(), f.Weight(), f.Italic(), f.Underline(), f.Strikethrough(), q};
  return q;
}

Font FromQFont(const QFont& q) {
  const double points = q.pointSizeF() > 0 ? q.pointSizeF() : 8.25;
  Font f(FromQString(q.family()), points);
  f.SetWeight(static_cast<std::int16_t>(q.weight()));
  f.SetItalic(q.italic());
  f.SetUnderline(q.underline());
  f.SetStrikethrough(q.strikeOut());
  return f;
}

FontRef SharedFont(const QFont& f) {
  struct Made {
    QFont font;
    FontRef shared;
  };
  thread_local std::optional<Made> last;
  if (!last || last->font != f) {
    last = Made{f, std::make_shared<Font>(FromQFont(f))};
  }
  return last->shared;
}

QString Describe(const PlatformError& e) {
  return QString::fromUtf8(e.what()) + QStringLiteral(" (") + QString::number(e.number()) + QStringLiteral(")");
}

}  // namespace kiv::qt
