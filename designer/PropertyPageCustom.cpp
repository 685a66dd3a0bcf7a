#include <kivinput/designer/PropertyPageCustom.h>

#include <string>

#include <kivinput/platform/automation/DispatchCalls.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/platform/oleaut/Variant.h>

namespace kiv::designer {

namespace {

constexpr std::array<PageTransfer, 10> kTransfers{{
    {u"Mask", u"txtMask"},
    {u"MaxLength", u"txtMaxLength"},
    {u"AllowMsgBox", u"chkAllowMsgBox"},
    {u"SelectWhenFocus", u"chkSelectWhenFocus"},
    {u"Dec", u"txtDec"},
    {u"AllowEmpty", u"chkAllowEmpty"},
    {u"MaxDate", u"txtMaxDate"},
    {u"MinDate", u"txtMinDate"},
    {u"MaxNum", u"txtMaxNum"},
    {u"MinNum", u"txtMinNum"},
}};

// The failure of one transfer step, told with the property it concerned.
[[noreturn]] void RaiseAt(std::u16string_view property, const PlatformError& e) {
  throw PlatformError(e.code(), ToUtf8(property) + ": " + e.description());
}

}  // namespace

std::span<const PageTransfer> CustomPageTransfers() { return kTransfers; }

PropertyPageCustom::PropertyPageCustom(IPropertyPageSite& site, const ILocaleProvider& locale)
    : site_(site), locale_(locale) {}

std::size_t PropertyPageCustom::FieldIndex(std::u16string_view name, FieldKind kind) const {
  const auto fields = CustomPageForm().fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name != name) continue;
    if (fields[i].kind != kind) {
      Raise(ErrorCode::InvalidProcedureCall, "page Custom: " + ToUtf8(name) + " is a " +
                                                 std::string(FieldKindName(fields[i].kind)) + ", not a " +
                                                 std::string(FieldKindName(kind)));
    }
    return i;
  }
  Raise(ErrorCode::InvalidProcedureCall, "page Custom: no field named " + ToUtf8(name));
}

const Text& PropertyPageCustom::FieldText(std::u16string_view textBox) const {
  return texts_[FieldIndex(textBox, FieldKind::TextBox)];
}

void PropertyPageCustom::SetFieldText(std::u16string_view textBox, Text text) {
  const std::size_t i = FieldIndex(textBox, FieldKind::TextBox);
  if (texts_[i] == text) return;
  texts_[i] = std::move(text);
  RaiseFieldEvent(i);
}

int PropertyPageCustom::CheckValue(std::u16string_view checkBox) const {
  return checks_[FieldIndex(checkBox, FieldKind::CheckBox)];
}

void PropertyPageCustom::SetCheckValue(std::u16string_view checkBox, int value) {
  const std::size_t i = FieldIndex(checkBox, FieldKind::CheckBox);
  if (value < kUnchecked || value > kGrayed) {
    Raise(ErrorCode::InvalidPropertyValue,
          "page Custom: " + ToUtf8(checkBox) + " takes 0, 1 or 2, not " + std::to_string(value));
  }
  if (checks_[i] == value) return;
  checks_[i] = value;
  RaiseFieldEvent(i);
}

void PropertyPageCustom::ClickCheck(std::u16string_view checkBox) {
  SetCheckValue(checkBox, CheckValue(checkBox) == kChecked ? kUnchecked : kChecked);
}

void PropertyPageCustom::RaiseFieldEvent(std::size_t index) {
  using Handler = void (PropertyPageCustom::*)();
  struct FieldEvent {
    std::u16string_view field;
    Handler handler;
  };
  static constexpr std::array<FieldEvent, 10> kEvents{{
      {u"txtMask", &PropertyPageCustom::txtMask_Change},
      {u"txtMaxLength", &PropertyPageCustom::txtMaxLength_Change},
      {u"txtDec", &PropertyPageCustom::txtDec_Change},
      {u"txtMaxDate", &PropertyPageCustom::txtMaxDate_Change},
      {u"txtMinDate", &PropertyPageCustom::txtMinDate_Change},
      {u"txtMaxNum", &PropertyPageCustom::txtMaxNum_Change},
      {u"txtMinNum", &PropertyPageCustom::txtMinNum_Change},
      {u"chkAllowMsgBox", &PropertyPageCustom::chkAllowMsgBox_Click},
      {u"chkSelectWhenFocus", &PropertyPageCustom::chkSelectWhenFocus_Click},
      {u"chkAllowEmpty", &PropertyPageCustom::chkAllowEmpty_Click},
  }};
  const std::u16string_view name = CustomPageForm().fields[index].name;
  for (const FieldEvent& e : kEvents) {
    if (e.field == name) (this->*e.handler)();
  }
}

void PropertyPageCustom::PropertyPage_SelectionChanged() {
  for (const PageTransfer& t : kTransfers) {
    const FieldKind kind = FindCustomField(t.field)->kind;
    try {
      const DispatchRef control = site_.SelectedControl(0);
      const Variant value = GetProperty(*control, t.property);
      const RegionalSettings rs = locale_.Current();
      if (kind == FieldKind::CheckBox) {
        // The property combined with 1 by a bitwise and: true (-1) checks.
        SetCheckValue(t.field, static_cast<int>(oleaut::ToLong(value, rs) & 1));
      } else {
        // Numbers with the locale's separator, dates in the short date form,
        // an empty bound as the empty text.
        SetFieldText(t.field, oleaut::ToText(value, rs));
      }
    } catch (const PlatformError& e) {
      RaiseAt(t.property, e);
    }
  }
}

void PropertyPageCustom::PropertyPage_ApplyChanges() {
  for (const PageTransfer& t : kTransfers) {
    const FieldKind kind = FindCustomField(t.field)->kind;
    try {
      const DispatchRef control = site_.SelectedControl(0);
      Variant value;
      if (kind == FieldKind::CheckBox) {
        value = Variant::Boolean(CheckValue(t.field) == kChecked);
      } else if (t.property == u"MaxLength" || t.property == u"Dec") {
        // 16-bit integers: the text goes through the locale-aware conversion,
        // which refuses an empty or non-numeric text.
        value = Variant::Integer(oleaut::ToInteger(Variant::String(FieldText(t.field)), locale_.Current()));
      } else {
        // The mask unchanged; the bounds as text, for their setters to judge.
        value = Variant::String(FieldText(t.field));
      }
      PutProperty(*control, t.property, value);
      if (onWrite_) onWrite_(t.property, value);
    } catch (const PlatformError& e) {
      RaiseAt(t.property, e);
    }
  }
}

void PropertyPageCustom::txtMask_Change() { site_.SetChanged(true); }
void PropertyPageCustom::txtMaxLength_Change() { site_.SetChanged(true); }
void PropertyPageCustom::txtDec_Change() { site_.SetChanged(true); }
void PropertyPageCustom::txtMaxDate_Change() { site_.SetChanged(true); }
void PropertyPageCustom::txtMinDate_Change() { site_.SetChanged(true); }
void PropertyPageCustom::txtMaxNum_Change() { site_.SetChanged(true); }
void PropertyPageCustom::txtMinNum_Change() { site_.SetChanged(true); }
void PropertyPageCustom::chkAllowMsgBox_Click() { site_.SetChanged(true); }
void PropertyPageCustom::chkSelectWhenFocus_Click() { site_.SetChanged(true); }
void PropertyPageCustom::chkAllowEmpty_Click() { site_.SetChanged(true); }

}  // namespace kiv::designer
