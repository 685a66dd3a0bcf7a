#pragma once
// The layout of the property page Custom, as data the front ends lay out: the
// form's caption and size, and each field with its kind, caption, position
// and size in twips (from the page's top left corner) and its place in the
// tab order. Labels stand just before their field in the tab order.

#include <cstddef>
#include <span>
#include <string_view>

#include <kivinput/platform/oleaut/Export.h>

namespace kiv::designer {

enum class FieldKind { Label, TextBox, CheckBox };

KIVINPUT_DESIGNER_EXPORT std::string_view FieldKindName(FieldKind kind);  // "label", "text box", "check box"

struct KIVINPUT_DESIGNER_EXPORT PageField {
  std::u16string_view name;      // "txtMinNum"
  FieldKind kind;
  std::u16string_view caption;   // labels and check boxes; empty for text boxes
  int left;
  int top;
  int width;
  int height;
  int tabIndex;                  // 0 is the first stop
  std::u16string_view property;  // the property the field edits; empty for labels
};

struct KIVINPUT_DESIGNER_EXPORT PageForm {
  std::u16string_view name;     // the page's class name
  std::u16string_view caption;  // the tab's title
  int width;                    // twips
  int height;
  std::span<const PageField> fields;  // in tab order
};

inline constexpr std::size_t kCustomFieldCount = 17;

// The page Custom: 5925 x 3495 twips, two columns of fields 2700 twips wide.
KIVINPUT_DESIGNER_EXPORT const PageForm& CustomPageForm();

// The field of that name (exact spelling), or null.
KIVINPUT_DESIGNER_EXPORT const PageField* FindCustomField(std::u16string_view name);

}  // namespace kiv::designer
