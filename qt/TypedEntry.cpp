#include "qt/TypedEntry.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstdio>

#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/NumberText.h>
#include <kivinput/qt/QtConversions.h>

namespace kiv::qt {

namespace {

const QDate kEpoch(1899, 12, 30);

// The day of a Date serial, whatever its time of day.
QDate DayOf(double serial) { return kEpoch.addDays(static_cast<qint64>(std::floor(serial))); }

QTime TimeOf(double serial) {
  const double fraction = serial - std::floor(serial);
  return QTime(0, 0).addSecs(static_cast<int>(std::lround(fraction * 86400.0)) % 86400);
}

// A number, or a text of one with "." or the locale's separator.
std::optional<double> NumberOf(const QVariant& v, const RegionalSettings& rs) {
  bool ok = false;
  double d = 0.0;
  switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: return std::nullopt;
    case QMetaType::QString: {
      d = v.toString().trimmed().toDouble(&ok);
      if (!ok) {
        const oleaut::NumberReading r = oleaut::ReadLocaleNumber(FromQString(v.toString()), rs);
        ok = r.status == oleaut::NumberStatus::Ok;
        d = r.value;
      }
      break;
    }
    default: d = v.toDouble(&ok); break;
  }
  if (!ok || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<QDate> DateOf(const QVariant& v) {
  QDate d;
  switch (v.metaType().id()) {
    case QMetaType::QDate: d = v.toDate(); break;
    case QMetaType::QDateTime: d = v.toDateTime().date(); break;
    case QMetaType::QString: {
      const QString s = v.toString().trimmed();
      d = QDate::fromString(s, Qt::ISODate);
      if (!d.isValid()) d = QDateTime::fromString(s, Qt::ISODate).date();
      break;
    }
    default: break;
  }
  if (!d.isValid()) return std::nullopt;
  return d;
}

std::optional<QTime> TimeValueOf(const QVariant& v) {
  QTime t;
  switch (v.metaType().id()) {
    case QMetaType::QTime: t = v.toTime(); break;
    case QMetaType::QDateTime: t = v.toDateTime().time(); break;
    case QMetaType::QString: t = QTime::fromString(v.toString().trimmed(), Qt::ISODate); break;
    default: break;
  }
  if (!t.isValid()) return std::nullopt;
  return t;
}

Text Digits(int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, value);
  return FromUtf8(buf);
}

}  // namespace

QVariant TypedValue(const Variant& value, eTypeInput type) {
  if (value.IsEmpty()) return {};
  switch (type) {
    case ccInteger: return QVariant(static_cast<int>(value.NumericValue()));
    case ccReal: return QVariant(value.NumericValue());
    case ccDate: return QVariant(DayOf(value.AsDate()));
    case ccTime: return QVariant(TimeOf(value.AsDate()));
    default: return ToQVariant(value);
  }
}

std::optional<Text> EntryText(const QVariant& value, eTypeInput type, const RegionalSettings& rs,
                              const std::function<bool(const Text&)>& fits) {
  if (!value.isValid() || value.isNull()) return Text();
  switch (type) {
    case ccInteger:
    case ccReal: {
      const std::optional<double> d = NumberOf(value, rs);
      if (!d) return std::nullopt;
      if (type == ccInteger && std::trunc(*d) == *d && std::fabs(*d) < 1e18) {
        return oleaut::FormatInteger(static_cast<std::int64_t>(*d));
      }
      return oleaut::FormatNumber(*d, 15, rs.decimalSeparator);
    }
    case ccDate: {
      const std::optional<QDate> d = DateOf(value);
      if (!d) return std::nullopt;
      const Text day = Digits(d->day(), 2);
      const Text month = Digits(d->month(), 2);
      const Text first = rs.dateOrder == DateOrder::MDY ? month : day;
      const Text second = rs.dateOrder == DateOrder::MDY ? day : month;
      const Text typed = first + u"/" + second + u"/" + Digits(d->year(), 4);
      if (fits(typed)) return typed;
      return oleaut::FormatShortDate(static_cast<double>(kEpoch.daysTo(*d)), rs);
    }
    case ccTime: {
      const std::optional<QTime> t = TimeValueOf(value);
      if (!t) return std::nullopt;
      const Text minutes = Digits(t->hour(), 2) + u":" + Digits(t->minute(), 2);
      const Text seconds = minutes + u":" + Digits(t->second(), 2);
      if (!fits(minutes) && fits(seconds)) return seconds;
      return minutes;
    }
    default:
      if (!value.canConvert<QString>()) return std::nullopt;
      return FromQString(value.toString());
  }
}

}  // namespace kiv::qt
