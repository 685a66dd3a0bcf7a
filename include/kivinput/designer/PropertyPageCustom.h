#pragma once
// The property page Custom: ten validation settings of the first selected
// control, edited in text boxes and check boxes. The page reaches the control
// only by property name through its dispatch interface, so every rule of the
// control's getters and setters applies to designer edits too.
//
// Both transfers run through the ten properties in one fixed order (Mask,
// MaxLength, AllowMsgBox, SelectWhenFocus, Dec, AllowEmpty, MaxDate, MinDate,
// MaxNum, MinNum) and ask the site for the first selected control afresh
// before every single property access. The page checks nothing itself: the
// first failing read ends a load (later fields keep their text) and the first
// failing write ends an apply (earlier properties keep their new values, later
// ones are not written). The failure goes to the caller, its description
// prefixed with the property's name.
//
// Custom is the first of the control class's pages, before the container's
// stock pages StandardColor and StandardFont (typelib::PropertyPages()).

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include <kivinput/designer/CustomPageLayout.h>
#include <kivinput/platform/interfaces/PropertyPage.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/platform/oleaut/Text.h>
#include <kivinput/platform/oleaut/Variant.h>

namespace kiv::designer {

// Check box values: the page sets only 0 and 1; 2 (grey) can come from outside.
inline constexpr int kUnchecked = 0;
inline constexpr int kChecked = 1;
inline constexpr int kGrayed = 2;

// One step of the transfers: a property and the field that shows it.
struct KIVINPUT_DESIGNER_EXPORT PageTransfer {
  std::u16string_view property;
  std::u16string_view field;
};
// The ten properties in transfer order.
KIVINPUT_DESIGNER_EXPORT std::span<const PageTransfer> CustomPageTransfers();

class KIVINPUT_DESIGNER_EXPORT PropertyPageCustom final : public IPropertyPage {
 public:
  // `site` and `locale` must outlive the page. Every field starts empty or
  // unchecked.
  PropertyPageCustom(IPropertyPageSite& site, const ILocaleProvider& locale);

  static const PageForm& Form() { return CustomPageForm(); }

  // --- field state ------------------------------------------------------------
  // Fields are named as in the layout; an unknown name, or one of another kind,
  // fails with InvalidProcedureCall.
  const Text& FieldText(std::u16string_view textBox) const;
  // Sets a text box's text, as the user's typing or the page's own load does;
  // a text that differs from the current one raises the box's _Change.
  void SetFieldText(std::u16string_view textBox, Text text);
  int CheckValue(std::u16string_view checkBox) const;
  // Sets a check box's value (0, 1 or 2; others fail with InvalidPropertyValue);
  // a value that differs from the current one raises the box's _Click.
  void SetCheckValue(std::u16string_view checkBox, int value);
  // The user's click: checks an unchecked or grey box, unchecks a checked one.
  void ClickCheck(std::u16string_view checkBox);

  // Told of every write that succeeded, in order (for transcripts); none when
  // unset.
  using WriteObserver = std::function<void(std::u16string_view property, const Variant& value)>;
  void SetWriteObserver(WriteObserver observer) { onWrite_ = std::move(observer); }

  // --- notifications from the container -------------------------------------
  void PropertyPage_SelectionChanged() override;
  void PropertyPage_ApplyChanges() override;

  // --- field handlers: each marks the page changed ---------------------------
  void txtMask_Change();
  void txtMaxLength_Change();
  void txtDec_Change();
  void txtMaxDate_Change();
  void txtMinDate_Change();
  void txtMaxNum_Change();
  void txtMinNum_Change();
  void chkAllowMsgBox_Click();
  void chkSelectWhenFocus_Click();
  void chkAllowEmpty_Click();

 private:
  std::size_t FieldIndex(std::u16string_view name, FieldKind kind) const;
  void RaiseFieldEvent(std::size_t index);

  IPropertyPageSite& site_;
  const ILocaleProvider& locale_;
  // Indexed like the layout's fields; labels keep nothing.
  std::array<Text, kCustomFieldCount> texts_{};
  std::array<int, kCustomFieldCount> checks_{};
  WriteObserver onWrite_;
};

}  // namespace kiv::designer
