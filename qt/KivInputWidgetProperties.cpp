// The control's property surface as Q_PROPERTYs: each READ and WRITE calls
// the control's getter or setter, converting between QVariant and the
// control's kinds.

#include <QColor>
#include <QMetaEnum>
#include <limits>
#include <string>

#include <kivinput/qt/KivInputWidget.h>
#include <kivinput/qt/QtConversions.h>

namespace kiv::qt {

namespace {

// Shared check behind the number converters below: it yields a whole number within lo..hi or
// raises, with `what` naming the property in the message. The callers narrow the result with a
// plain cast, so nothing outside the range may get past here.
std::int64_t ToWhole(const QVariant& v, std::int64_t lo, std::int64_t hi, const char* what) {
  bool ok = false;
  const std::int64_t n = v.toLongLong(&ok);
  // QVariant would also turn the text "12" or a true into a number, so ok alone is not enough;
  // both kinds are turned down by their type.
  const bool number = v.metaType().id() != QMetaType::QString && v.metaType().id() != QMetaType::Bool;
  if (!ok || !number) {
    // An empty QVariant has no type name to append, hence the wording of its own.
    Raise(ErrorCode::TypeMismatch, std::string("Type mismatch: ") + what + " takes a number, not " +
                                       (v.isValid() ? v.typeName() : "an empty value"));
  }
  if (n < lo || n > hi) Raise(ErrorCode::Overflow, std::string("Overflow: ") + what + " " + std::to_string(n));
  return n;
}

// The range is checked before the cast: 40000 raises Overflow instead of wrapping to -25536.
std::int16_t ToInteger(const QVariant& v, const char* what) {
  return static_cast<std::int16_t>(ToWhole(v, -32768, 32767, what));
}

std::int32_t ToLong(const QVariant& v, const char* what) {
  return static_cast<std::int32_t>(
      ToWhole(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), what));
}

// A bool is taken first because ToWhole refuses that type. Otherwise a number counts as true
// unless it is 0, so -1 and 1 both give true, while the text "true" raises a type mismatch.
bool ToBoolean(const QVariant& v, const char* what) {
  if (v.metaType().id() == QMetaType::Bool) return v.toBool();
  return ToWhole(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), what) != 0;
}

// Nothing is converted to text here: the number 12 or an empty QVariant raises, while an empty
// QString passes.
kiv::Text ToText(const QVariant& v, const char* what) {
  if (v.metaType().id() != QMetaType::QString) {
    Raise(ErrorCode::TypeMismatch, std::string("Type mismatch: ") + what + " takes a text");
  }
  return FromQString(v.toString());
}

// An enumeration value: the enum itself, a number or a member's name.
template <class E>
std::int32_t ToEnum(const QVariant& v, const char* what) {
  // Texts are settled here, since ToLong would refuse them. Only member names match, in their
  // exact case; digits such as "1" are no name and raise InvalidPropertyValue.
  if (v.metaType().id() == QMetaType::QString) {
    bool ok = false;
    const int value = QMetaEnum::fromType<E>().keyToValue(v.toString().toLatin1().constData(), &ok);
    if (!ok) {
      Raise(ErrorCode::InvalidPropertyValue,
            std::string("Invalid property value: ") + what + " has no member " + v.toString().toStdString());
    }
    return value;
  }
  // A plain number is checked for the 32-bit range only, not for being a member, so an unknown
  // value travels on to the control's setter.
  if (v.metaType() == QMetaType::fromType<E>()) return static_cast<std::int32_t>(v.value<E>());
  return ToLong(v, what);
}

// A colour: an OLE colour number, or a QColor.
std::int32_t ToColor(const QVariant& v, const char* what) {
  // The range below runs from the lowest signed to the highest unsigned 32-bit value, so a colour
  // with its top bit set may come in either form: 2147483653 and -2147483643 end as the same 32
  // bits.
  if (v.metaType().id() == QMetaType::QColor) return static_cast<std::int32_t>(FromQColor(v.value<QColor>()));
  return static_cast<std::int32_t>(ToWhole(v, std::numeric_limits<std::int32_t>::min(),
                                           std::numeric_limits<std::uint32_t>::max(), what));
}

}  // namespace

using W = KivInputWidget;

QVariant W::getTypeInput() {
  // The value leaves as the widget's own enum type, which ToEnum recognises when it is written
  // back.
  return Read([&] { return QVariant::fromValue(static_cast<eTypeInput>(control_->GetTypeInput())); });
}
void W::putTypeInput(const QVariant& v) {
  // The conversion runs inside the callable, so a bad value raises within Write and before the
  // setter is reached. The cast between the two enums carries the number over, so their members
  // must keep equal values.
  Write([&] { control_->PutTypeInput(static_cast<kiv::eTypeInput>(ToEnum<eTypeInput>(v, "TypeInput"))); });
}
QVariant W::getMinNum() {
  return Read([&] { return ToQVariant(control_->GetMinNum()); });
}
void W::putMinNum(const QVariant& v) {
  // The limits go through the general variant conversion, so none of the type and range checks
  // above apply to them.
  Write([&] { control_->PutMinNum(FromQVariant(v)); });
}
QVariant W::getMaxNum() {
  return Read([&] { return ToQVariant(control_->GetMaxNum()); });
}
void W::putMaxNum(const QVariant& v) {
  Write([&] { control_->PutMaxNum(FromQVariant(v)); });
}
QVariant W::getMinDate() {
  return Read([&] { return ToQVariant(control_->GetMinDate()); });
}
void W::putMinDate(const QVariant& v) {
  Write([&] { control_->PutMinDate(FromQVariant(v)); });
}
QVariant W::getMaxDate() {
  return Read([&] { return ToQVariant(control_->GetMaxDate()); });
}
void W::putMaxDate(const QVariant& v) {
  Write([&] { control_->PutMaxDate(FromQVariant(v)); });
}
QVariant W::getMinDateVar() {
  return Read([&] { return QVariant::fromValue(static_cast<eMinMaxDateVar>(control_->GetMinDateVar())); });
}
void W::putMinDateVar(const QVariant& v) {
  Write([&] {
    control_->PutMinDateVar(static_cast<kiv::eMinMaxDateVar>(ToEnum<eMinMaxDateVar>(v, "MinDateVar")));
  });
}
QVariant W::getMaxDateVar() {
  return Read([&] { return QVariant::fromValue(static_cast<eMinMaxDateVar>(control_->GetMaxDateVar())); });
}
void W::putMaxDateVar(const QVariant& v) {
  Write([&] {
    control_->PutMaxDateVar(static_cast<kiv::eMinMaxDateVar>(ToEnum<eMinMaxDateVar>(v, "MaxDateVar")));
  });
}
QVariant W::getAllowEmpty() {
  return Read([&] { return QVariant(control_->GetAllowEmpty()); });
}
void W::putAllowEmpty(const QVariant& v) {
  Write([&] { control_->PutAllowEmpty(ToBoolean(v, "AllowEmpty")); });
}
QVariant W::getLUCase() {
  return Read([&] { return QVariant::fromValue(static_cast<eLUCase>(control_->GetLUCase())); });
}
void W::putLUCase(const QVariant& v) {
  Write([&] { control_->PutLUCase(static_cast<kiv::eLUCase>(ToEnum<eLUCase>(v, "LUCase"))); });
}
QVariant W::getDec() {
  // Widened to int, a type that ToInteger accepts when the value is written back.
  return Read([&] { return QVariant(static_cast<int>(control_->GetDec())); });
}
void W::putDec(const QVariant& v) {
  Write([&] { control_->PutDec(ToInteger(v, "Dec")); });
}
QVariant W::getSelectWhenFocus() {
  return Read([&] { return QVariant(control_->GetSelectWhenFocus()); });
}
void W::putSelectWhenFocus(const QVariant& v) {
  Write([&] { control_->PutSelectWhenFocus(ToBoolean(v, "SelectWhenFocus")); });
}
QVariant W::getAllowMsgBox() {
  return Read([&] { return QVariant(control_->GetAllowMsgBox()); });
}
void W::putAllowMsgBox(const QVariant& v) {
  Write([&] { control_->PutAllowMsgBox(ToBoolean(v, "AllowMsgBox")); });
}
QVariant W::getBackColor() {
  // Read back as a signed int, so a colour with its top bit set shows as a negative number, which
  // ToColor accepts again.
  return Read([&] { return QVariant(static_cast<int>(control_->GetBackColor())); });
}
void W::putBackColor(const QVariant& v) {
  Write([&] { control_->PutBackColor(ToColor(v, "BackColor")); });
}
QVariant W::getForeColor() {
  return Read([&] { return QVariant(static_cast<int>(control_->GetForeColor())); });
}
void W::putForeColor(const QVariant& v) {
  Write([&] { control_->PutForeColor(ToColor(v, "ForeColor")); });
}
QVariant W::getMousePointer() {
  return Read([&] { return QVariant(static_cast<int>(control_->GetMousePointer())); });
}
void W::putMousePointer(const QVariant& v) {
  Write([&] { control_->PutMousePointer(ToLong(v, "MousePointer")); });
}
QVariant W::getMaxLength() {
  return Read([&] { return QVariant(static_cast<int>(control_->GetMaxLength())); });
}
void W::putMaxLength(const QVariant& v) {
  // Limited to 16 bits, unlike the selection's start and length, which take 32; a negative number
  // passes this check and reaches the setter.
  Write([&] { control_->PutMaxLength(ToInteger(v, "MaxLength")); });
}
QVariant W::getSelLength() {
  return Read([&] { return QVariant(static_cast<int>(control_->GetSelLength())); });
}
void W::putSelLength(const QVariant& v) {
  Write([&] { control_->PutSelLength(ToLong(v, "SelLength")); });
}
QVariant W::getSelStart() {
  return Read([&] { return QVariant(static_cast<int>(control_->GetSelStart())); });
}
void W::putSelStart(const QVariant& v) {
  Write([&] { control_->PutSelStart(ToLong(v, "SelStart")); });
}
QVariant W::getSelText() {
  return Read([&] { return QVariant(ToQString(control_->GetSelText())); });
}
void W::putSelText(const QVariant& v) {
  Write([&] { control_->PutSelText(ToText(v, "SelText")); });
}
QVariant W::getMask() {
  return Read([&] { return QVariant(ToQString(control_->GetMask())); });
}
void W::putMask(const QVariant& v) {
  Write([&] { control_->PutMask(ToText(v, "Mask")); });
}
QVariant W::getText() {
  return Read([&] { return QVariant(ToQString(control_->GetText())); });
}
void W::putText(const QVariant& v) {
  // A number must be turned into a QString by the caller first, as ToText raises for other types.
  Write([&] { control_->PutText(ToText(v, "Text")); });
}

}  // namespace kiv::qt
