// The typed API of the field (see "Typed API" in KivInputWidget.h): the
// settings and the entry as Qt types, through the control's own setters, and
// the signals Qt programs expect of an input widget.

#include <QMetaMethod>
#include <cmath>
#include <limits>
#include <utility>

#include <kivinput/qt/KivInputWidget.h>
#include <kivinput/qt/QtConversions.h>
#include <kivinput/values/DateBounds.h>
#include <kivinput/values/NumberText.h>
#include "qt/FieldCore.h"
#include "qt/TypedEntry.h"

namespace kiv::qt {

using W = KivInputWidget;

// Holds the typed signals back while one typed call makes several writes
// (the bounds are cleared before they are set), and sends each one that
// came due once, when the outermost call ends.
class KivInputWidget::TypedCall {
 public:
  explicit TypedCall(KivInputWidget& w) : w_(&w) { ++w.More().typedCalls; }
  ~TypedCall() {
    if (w_ == nullptr || --w_->extra_->typedCalls > 0) return;
    const QStringList due = std::exchange(w_->extra_->heldBack, {});
    for (const QString& name : due) {
      if (w_ == nullptr) return;  // a handler deleted the field
      w_->TypedAnnounce(name);
    }
  }
  TypedCall(const TypedCall&) = delete;
  TypedCall& operator=(const TypedCall&) = delete;

 private:
  QPointer<KivInputWidget> w_;
};

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
const QDate kEpoch(1899, 12, 30);

Variant NoBound() { return Variant(Text()); }

// A number bound as the check reads it: an Integer field's within the
// Integer range, every other through the getter.
double NumberBound(KivInput& c, bool lower) {
  Variant n;
  if (c.GetTypeInput() == ccInteger) {
    const KivInput::OwnSettings s = c.StoredSettings();
    n = values::ToClampedInteger(lower ? s.minNum : s.maxNum, c.PlatformServices().Settings());
  } else {
    n = lower ? c.GetMinNum() : c.GetMaxNum();
  }
  if (n.IsEmptyText()) return lower ? -kInfinity : kInfinity;
  return n.NumericValue();
}

// The value stored for a number bound: none when it is not finite; an
// Integer field's within the Integer range, halves to even; a whole number
// as an Integer or a Long where it fits, any other as a Double.
Variant NumberBoundValue(double x, eTypeInput type) {
  if (!std::isfinite(x)) return NoBound();
  if (type == ccInteger) return Variant::Integer(static_cast<std::int16_t>(std::nearbyint(std::clamp(x, -32768.0, 32767.0))));
  if (std::trunc(x) == x && std::fabs(x) <= 32767.0) return Variant::Integer(static_cast<std::int16_t>(x));
  if (std::trunc(x) == x && std::fabs(x) <= 2147483647.0) return Variant::Long(static_cast<std::int32_t>(x));
  return Variant::Double(x);
}

QDate DateBound(const Variant& bound, const RegionalSettings& rs) {
  const Variant d = values::ToDate(bound, rs);
  if (d.IsEmptyText()) return {};
  return kEpoch.addDays(static_cast<qint64>(std::floor(d.AsDate())));
}

Variant DateBoundValue(QDate d) {
  if (!d.isValid()) return NoBound();
  return Variant::Date(static_cast<double>(kEpoch.daysTo(d)));
}

// One side of the date bounds as it stands: a relative code (1..15), or
// vvNoVar and its absolute date; and the bound in force today.
struct DateSide {
  std::int32_t code;
  QDate date;
  QDate inForce;
};

DateSide SideOf(KivInput& c, bool lower) {
  const QDate inForce = DateBound(lower ? c.GetMinDate() : c.GetMaxDate(), c.PlatformServices().Settings());
  const auto code = static_cast<std::int32_t>(lower ? c.GetMinDateVar() : c.GetMaxDateVar());
  if (code >= 1 && code <= 15) return {code, QDate(), inForce};
  return {kiv::vvNoVar, inForce, inForce};
}

}  // namespace

// --- type and bounds -----------------------------------------------------------

W::InputType W::inputType() const {
  const auto t = static_cast<std::int32_t>(control_->GetTypeInput());
  return t >= kiv::ccString && t <= kiv::ccTime ? static_cast<InputType>(t) : InputType::Text;
}

void W::setInputType(InputType type) {
  Write([&] {
    const TypedCall call(*this);
    control_->PutTypeInput(static_cast<kiv::eTypeInput>(type));
  });
}

double W::minimum() {
  double out = std::numeric_limits<double>::quiet_NaN();
  Guard([&] { out = NumberBound(*control_, true); });
  return out;
}

double W::maximum() {
  double out = std::numeric_limits<double>::quiet_NaN();
  Guard([&] { out = NumberBound(*control_, false); });
  return out;
}

// Both bounds are cleared first, so that no setter reads a stored bound it
// cannot hold (an Integer field's default MaxNum) or drags it; then the
// upper bound, then the lower one, which drags the upper one along when it
// lies above it.
void W::setRange(double min, double max) {
  Write([&] {
    const TypedCall call(*this);
    const kiv::eTypeInput type = control_->GetTypeInput();
    const Variant lower = NumberBoundValue(min, type);
    const Variant upper = NumberBoundValue(max, type);
    control_->PutMaxNum(NoBound());
    control_->PutMinNum(NoBound());
    if (!upper.IsEmptyText()) control_->PutMaxNum(upper);
    if (!lower.IsEmptyText()) control_->PutMinNum(lower);
  });
}

void W::setMinimum(double min) {
  const double max = maximum();
  if (std::isnan(max)) return;  // reported; nothing is changed
  setRange(min, std::isfinite(min) && max < min ? min : max);
}

void W::setMaximum(double max) {
  const double min = minimum();
  if (std::isnan(min)) return;
  setRange(std::isfinite(max) && min > max ? max : min, max);
}

QDate W::minimumDate() {
  QDate out;
  Guard([&] { out = DateBound(control_->GetMinDate(), control_->PlatformServices().Settings()); });
  return out;
}

QDate W::maximumDate() {
  QDate out;
  Guard([&] { out = DateBound(control_->GetMaxDate(), control_->PlatformServices().Settings()); });
  return out;
}

// Each side is a relative code or an absolute date (invalid: none). The
// codes and dates are cleared first, so that no setter drags a stored bound
// or compares with a relative one; then the upper side, then the lower one.
void W::WriteDateRange(eMinMaxDateVar minVar, QDate min, eMinMaxDateVar maxVar, QDate max) {
  const TypedCall call(*this);
  control_->PutMinDateVar(kiv::vvNoVar);
  control_->PutMaxDateVar(kiv::vvNoVar);
  control_->PutMinDate(NoBound());
  control_->PutMaxDate(NoBound());
  if (maxVar != vvNoVar) {
    control_->PutMaxDateVar(static_cast<kiv::eMinMaxDateVar>(maxVar));
  } else if (max.isValid()) {
    control_->PutMaxDate(DateBoundValue(max));
  }
  if (minVar != vvNoVar) {
    control_->PutMinDateVar(static_cast<kiv::eMinMaxDateVar>(minVar));
  } else if (min.isValid()) {
    control_->PutMinDate(DateBoundValue(min));
  }
}

void W::setDateRange(QDate min, QDate max) {
  Write([&] { WriteDateRange(vvNoVar, min, vvNoVar, max); });
}

void W::setMinimumDate(QDate min) {
  Write([&] {
    DateSide upper = SideOf(*control_, false);
    if (min.isValid() && upper.inForce.isValid() && upper.inForce < min) upper = {kiv::vvNoVar, min, min};
    WriteDateRange(vvNoVar, min, static_cast<eMinMaxDateVar>(upper.code), upper.date);
  });
}

void W::setMaximumDate(QDate max) {
  Write([&] {
    DateSide lower = SideOf(*control_, true);
    if (max.isValid() && lower.inForce.isValid() && lower.inForce > max) lower = {kiv::vvNoVar, max, max};
    WriteDateRange(static_cast<eMinMaxDateVar>(lower.code), lower.date, vvNoVar, max);
  });
}

// --- the entry -------------------------------------------------------------------

QVariant W::value() {
  return Read([&] { return TypedValue(control_->Value(), control_->GetTypeInput()); });
}

void W::setValue(const QVariant& value) {
  Write([&] {
    const kiv::eTypeInput type = control_->GetTypeInput();
    const std::optional<Text> text = EntryText(value, type, control_->PlatformServices().Settings(),
                                               [&](const Text& t) { return box_.Fits(t); });
    if (!text) {
      Raise(ErrorCode::TypeMismatch, std::string("Type mismatch: a field of type ") +
                                         QMetaEnum::fromType<InputType>().valueToKey(static_cast<int>(inputType())) +
                                         " takes no value of type " + value.typeName());
    }
    control_->PutText(*text);
  });
}

QVariant W::ValueQuietly() {
  const std::shared_ptr<FieldCore> core = core_;
  try {
    return TypedValue(core->Control().Value(), core->Control().GetTypeInput());
  } catch (...) {
    return {};
  }
}

bool W::AcceptableQuietly() {
  const std::shared_ptr<FieldCore> core = core_;
  try {
    return core->Control().IsAcceptable();
  } catch (...) {
    return false;
  }
}

IEditBoxEvents& W::engineEvents() { return core_->EngineEvents(); }

// --- signals -------------------------------------------------------------------------

void W::connectNotify(const QMetaMethod& signal) {
  QWidget::connectNotify(signal);
  if (control_ == nullptr) return;
  // What the first listener is told of is a change from now.
  if (signal == QMetaMethod::fromSignal(&W::valueChanged) && !More().toldValue) {
    const QVariant now = ValueQuietly();
    extra_->toldValue = now;
  }
  if (signal == QMetaMethod::fromSignal(&W::acceptableInputChanged) && !More().toldAcceptable) {
    const bool now = AcceptableQuietly();
    extra_->toldAcceptable = now;
  }
}

void W::TypedAnnounce(const QString& announced) {
  // A relative code and its absolute date make one bound.
  QString name = announced;
  if (name == QLatin1String("MinDateVar")) name = QStringLiteral("MinDate");
  if (name == QLatin1String("MaxDateVar")) name = QStringLiteral("MaxDate");
  if (extra_ != nullptr && extra_->typedCalls > 0) {
    QStringList& held = More().heldBack;
    if (!held.contains(name)) held.append(name);
    return;
  }
  const QPointer<KivInputWidget> self(this);
  const auto listened = [this](auto signal) { return isSignalConnected(QMetaMethod::fromSignal(signal)); };
  if (name == QLatin1String("TypeInput") && listened(&W::inputTypeChanged)) {
    emit inputTypeChanged(inputType());
  } else if (name == QLatin1String("MinNum") && listened(&W::minimumChanged)) {
    emit minimumChanged(minimum());
  } else if (name == QLatin1String("MaxNum") && listened(&W::maximumChanged)) {
    emit maximumChanged(maximum());
  } else if (name == QLatin1String("MinDate") && listened(&W::minimumDateChanged)) {
    emit minimumDateChanged(minimumDate());
  } else if (name == QLatin1String("MaxDate") && listened(&W::maximumDateChanged)) {
    emit maximumDateChanged(maximumDate());
  }
  // Any change of the entry or of a setting may change the value and whether
  // it is acceptable.
  if (self != nullptr && extra_ != nullptr && extra_->toldValue) {
    const QVariant now = ValueQuietly();
    if (self != nullptr && now != *extra_->toldValue) {
      extra_->toldValue = now;
      emit valueChanged(now);
    }
  }
  if (self != nullptr && extra_ != nullptr && extra_->toldAcceptable) {
    const bool now = AcceptableQuietly();
    if (self != nullptr && now != *extra_->toldAcceptable) {
      extra_->toldAcceptable = now;
      emit acceptableInputChanged(now);
    }
  }
}

void W::KeyRefused() { emit inputRejected(); }

void W::FocusLeftTyped(int refusalsBefore) {
  if (designMode() || Refusals() != refusalsBefore || !AcceptableQuietly()) return;
  emit editingFinished();
}

}  // namespace kiv::qt
