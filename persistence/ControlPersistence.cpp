#include <kivinput/persistence/ControlPersistence.h>

#include <kivinput/persistence/StoredProperties.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/values/NumberText.h>

namespace kiv {

using persistence::StoredDefault;

namespace {

Variant LongOf(std::int32_t v) { return Variant::Long(v); }
Variant LongOf(OleColor c) { return Variant::Long(static_cast<std::int32_t>(c)); }

// The font a stored "Font" value refers to.
FontRef AsFont(const Variant& v) {
  if (!v.IsObject() || !v.AsObject()) Raise(ErrorCode::ObjectRequired, "Font: a font object is required");
  auto font = std::dynamic_pointer_cast<Font>(v.AsObject());
  if (!font) Raise(ErrorCode::TypeMismatch, "Font: the stored object is not a font");
  return font;
}

}  // namespace

void UserControl_WriteProperties(KivInput& c, IPropertyBag& bag) {
  IEditBox& box = c.Box();
  const KivInput::OwnSettings own = c.StoredSettings();
  auto put = [&](TextView name, const Variant& value) { bag.WriteProperty(name, value, StoredDefault(name)); };

  put(u"TypeInput", Variant::Long(own.typeInput));
  put(u"MinNum", own.minNum);
  put(u"MaxNum", own.maxNum);
  put(u"MinDate", own.minDate);
  put(u"MaxDate", own.maxDate);
  put(u"MinDateVar", Variant::Long(own.minDateVar));
  put(u"MaxDateVar", Variant::Long(own.maxDateVar));
  put(u"AllowEmpty", Variant::Boolean(own.allowEmpty));
  put(u"LUCase", Variant::Long(own.luCase));
  put(u"Dec", Variant::Integer(own.dec));
  put(u"SelectWhenFocus", Variant::Boolean(own.selectWhenFocus));
  put(u"AllowMsgBox", Variant::Boolean(own.allowMsgBox));
  put(u"Enabled", Variant::Boolean(box.GetEnabled()));
  put(u"MousePointer", LongOf(box.GetMousePointer()));
  {
    // The default is the ambient font of this moment.
    const Variant font = Variant::Object(c.GetFont());
    const Variant ambient = Variant::Object(c.Site().ambient->Font());
    bag.WriteProperty(u"Font", font, ambient);
  }
  put(u"MaxLength", Variant::Integer(box.GetMaxLength()));
  put(u"SelLength", LongOf(box.GetSelLength()));
  put(u"SelStart", LongOf(box.GetSelStart()));
  put(u"SelText", Variant::String(box.GetSelText()));
  put(u"Mask", Variant::String(box.GetMask()));
  put(u"Text", Variant::String(box.GetText()));
  put(u"BackColor", LongOf(box.GetBackColor()));
  put(u"ForeColor", LongOf(box.GetForeColor()));
}

void UserControl_ReadProperties(KivInput& c, IPropertyBag& bag) {
  IEditBox& box = c.Box();
  // Each conversion takes the regional settings in force at its moment.
  auto rs = [&] { return c.PlatformServices().Settings(); };
  auto get = [&](TextView name) { return bag.ReadProperty(name, StoredDefault(name)); };
  auto asLong = [&](TextView name) { return oleaut::ToLong(get(name), rs()); };
  auto asBoolean = [&](TextView name) { return oleaut::ToBoolean(get(name), rs()); };
  auto asText = [&](TextView name) { return oleaut::ToText(get(name), rs()); };
  // A number bound becomes a text with the locale decimal separator. A
  // Boolean bound reads as a number (-1 or 0): its text is that number, not
  // the word, which would read as no bound.
  auto asBoundText = [&](TextView name) {
    Variant stored = get(name);
    if (stored.type() == VarType::Boolean) stored = Variant::Integer(stored.AsBoolean() ? -1 : 0);
    const Text text = oleaut::ToText(stored, rs());
    return Variant::String(values::NormalizeDecimal(text, rs()));
  };

  // The own settings in order; when one cannot be read, those before it are
  // kept and the failure ends the reading.
  KivInput::OwnSettings own = c.StoredSettings();
  try {
    own.typeInput = static_cast<eTypeInput>(asLong(u"TypeInput"));
    own.minNum = asBoundText(u"MinNum");
    own.maxNum = asBoundText(u"MaxNum");
    own.minDate = get(u"MinDate");
    own.maxDate = get(u"MaxDate");
    own.minDateVar = static_cast<eMinMaxDateVar>(asLong(u"MinDateVar"));
    own.maxDateVar = static_cast<eMinMaxDateVar>(asLong(u"MaxDateVar"));
    own.allowEmpty = asBoolean(u"AllowEmpty");
    own.luCase = static_cast<eLUCase>(asLong(u"LUCase"));
    own.dec = oleaut::ToInteger(get(u"Dec"), rs());
    own.selectWhenFocus = asBoolean(u"SelectWhenFocus");
    own.allowMsgBox = asBoolean(u"AllowMsgBox");
  } catch (...) {
    c.RestoreSettings(own);
    throw;
  }
  c.RestoreSettings(own);
  // Written under the box's present mask by the text protocol.
  c.PutText(asText(u"Text"));
  box.PutBackColor(static_cast<OleColor>(asLong(u"BackColor")));
  box.PutForeColor(static_cast<OleColor>(asLong(u"ForeColor")));
  box.PutEnabled(asBoolean(u"Enabled"));
  box.PutMousePointer(asLong(u"MousePointer"));
  {
    const Variant ambient = Variant::Object(c.Site().ambient->Font());
    c.PutRefFont(AsFont(bag.ReadProperty(u"Font", ambient)));
  }
  box.PutMaxLength(oleaut::ToInteger(get(u"MaxLength"), rs()));
  box.PutSelLength(asLong(u"SelLength"));
  box.PutSelStart(asLong(u"SelStart"));
  box.PutSelText(asText(u"SelText"));
  // The stored mask, even when it is not the mask of the stored type.
  box.PutMask(asText(u"Mask"));
  // The stored text once more, under the stored mask; the box may refuse it
  // and then keeps what the mask left.
  try {
    box.PutText(asText(u"Text"));
  } catch (const PlatformError&) {
  }
}

}  // namespace kiv
