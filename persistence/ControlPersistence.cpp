#include "persistence/ControlPersistence.h"

#include "persistence/StoredProperties.h"
#include "platform/oleaut/Conversions.h"
#include "platform/oleaut/Errors.h"
#include "values/NumberText.h"

namespace kiv {

using persistence::StoredDefault;

void KivInput::UserControl_WriteProperties(IPropertyBag& bag) { ControlPersistence::Write(*this, bag); }

void KivInput::UserControl_ReadProperties(IPropertyBag& bag) { ControlPersistence::Read(*this, bag); }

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

void ControlPersistence::Write(KivInput& c, IPropertyBag& bag) {
  IEditBox& box = c.box_;
  auto put = [&](TextView name, const Variant& value) { bag.WriteProperty(name, value, StoredDefault(name)); };

  put(u"TypeInput", Variant::Long(c.m_TypeInput));
  put(u"MinNum", c.m_MinNum);
  put(u"MaxNum", c.m_MaxNum);
  put(u"MinDate", c.m_MinDate);
  put(u"MaxDate", c.m_MaxDate);
  put(u"MinDateVar", Variant::Long(c.m_MinDateVar));
  put(u"MaxDateVar", Variant::Long(c.m_MaxDateVar));
  put(u"AllowEmpty", Variant::Boolean(c.m_AllowEmpty));
  put(u"LUCase", Variant::Long(c.m_LUCase));
  put(u"Dec", Variant::Integer(c.m_Dec));
  put(u"SelectWhenFocus", Variant::Boolean(c.m_SelectWhenFocus));
  put(u"AllowMsgBox", Variant::Boolean(c.m_AllowMsgBox));
  put(u"Enabled", Variant::Boolean(box.GetEnabled()));
  put(u"MousePointer", LongOf(box.GetMousePointer()));
  {
    // The default is the ambient font of this moment.
    const Variant font = Variant::Object(c.GetFont());
    const Variant ambient = Variant::Object(c.site_.ambient->Font());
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

void ControlPersistence::Read(KivInput& c, IPropertyBag& bag) {
  IEditBox& box = c.box_;
  // Each conversion takes the regional settings in force at its moment.
  auto rs = [&] { return c.platform_.Settings(); };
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

  c.m_TypeInput = static_cast<eTypeInput>(asLong(u"TypeInput"));
  c.m_MinNum = asBoundText(u"MinNum");
  c.m_MaxNum = asBoundText(u"MaxNum");
  c.m_MinDate = get(u"MinDate");
  c.m_MaxDate = get(u"MaxDate");
  c.m_MinDateVar = static_cast<eMinMaxDateVar>(asLong(u"MinDateVar"));
  c.m_MaxDateVar = static_cast<eMinMaxDateVar>(asLong(u"MaxDateVar"));
  c.m_AllowEmpty = asBoolean(u"AllowEmpty");
  c.m_LUCase = static_cast<eLUCase>(asLong(u"LUCase"));
  c.m_Dec = oleaut::ToInteger(get(u"Dec"), rs());
  c.m_SelectWhenFocus = asBoolean(u"SelectWhenFocus");
  c.m_AllowMsgBox = asBoolean(u"AllowMsgBox");
  // Written under the box's present mask by the text protocol.
  c.PutText(asText(u"Text"));
  box.PutBackColor(static_cast<OleColor>(asLong(u"BackColor")));
  box.PutForeColor(static_cast<OleColor>(asLong(u"ForeColor")));
  box.PutEnabled(asBoolean(u"Enabled"));
  box.PutMousePointer(asLong(u"MousePointer"));
  {
    const Variant ambient = Variant::Object(c.site_.ambient->Font());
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
