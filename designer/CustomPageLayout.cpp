#include <kivinput/designer/CustomPageLayout.h>

#include <array>

namespace kiv::designer {

namespace {

constexpr int kFieldWidth = 2700;
constexpr int kLeftColumn = 90;
constexpr int kRightColumn = 3000;
constexpr int kLabelHeight = 240;
constexpr int kTextBoxHeight = 330;
constexpr int kCheckBoxHeight = 285;

constexpr PageField Label(std::u16string_view name, std::u16string_view caption, int left, int top, int tab) {
  return {name, FieldKind::Label, caption, left, top, kFieldWidth, kLabelHeight, tab, {}};
}
constexpr PageField TextBox(std::u16string_view name, int left, int top, int tab, std::u16string_view property) {
  return {name, FieldKind::TextBox, {}, left, top, kFieldWidth, kTextBoxHeight, tab, property};
}
constexpr PageField CheckBox(std::u16string_view name, int left, int top, int tab, std::u16string_view property) {
  // A check box's caption is the name of the property it edits.
  return {name, FieldKind::CheckBox, property, left, top, kFieldWidth, kCheckBoxHeight, tab, property};
}

// Down the left column, then down the right column.
constexpr std::array kFields{
    Label(u"lblMinNum", u"MinNum:", kLeftColumn, 120, 0),
    TextBox(u"txtMinNum", kLeftColumn, 370, 1, u"MinNum"),
    Label(u"lblMaxNum", u"MaxNum:", kLeftColumn, 770, 2),
    TextBox(u"txtMaxNum", kLeftColumn, 1020, 3, u"MaxNum"),
    Label(u"lblMinDate", u"MinDate:", kLeftColumn, 1420, 4),
    TextBox(u"txtMinDate", kLeftColumn, 1670, 5, u"MinDate"),
    Label(u"lblMaxDate", u"MaxDate:", kLeftColumn, 2070, 6),
    TextBox(u"txtMaxDate", kLeftColumn, 2320, 7, u"MaxDate"),
    CheckBox(u"chkAllowEmpty", kLeftColumn, 2720, 8, u"AllowEmpty"),
    Label(u"lblDec", u"Dec:", kRightColumn, 120, 9),
    TextBox(u"txtDec", kRightColumn, 370, 10, u"Dec"),
    CheckBox(u"chkSelectWhenFocus", kRightColumn, 770, 11, u"SelectWhenFocus"),
    CheckBox(u"chkAllowMsgBox", kRightColumn, 1420, 12, u"AllowMsgBox"),
    Label(u"lblMaxLength", u"MaxLength:", kRightColumn, 2070, 13),
    TextBox(u"txtMaxLength", kRightColumn, 2320, 14, u"MaxLength"),
    Label(u"lblMask", u"Mask:", kRightColumn, 2720, 15),
    TextBox(u"txtMask", kRightColumn, 2970, 16, u"Mask"),
};

static_assert(kFields.size() == kCustomFieldCount);

constexpr PageForm kForm{u"Custom", u"Custom", 5925, 3495, kFields};

}  // namespace

std::string_view FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Label: return "label";
    case FieldKind::TextBox: return "text box";
    case FieldKind::CheckBox: return "check box";
  }
  return "field";
}

const PageForm& CustomPageForm() { return kForm; }

const PageField* FindCustomField(std::u16string_view name) {
  for (const PageField& f : kFields) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

}  // namespace kiv::designer
