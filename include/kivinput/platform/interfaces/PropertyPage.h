#pragma once
// Property pages and the container services they use: the selected controls,
// reached late-bound, and the page's changed flag.

#include <cstddef>

#include <kivinput/platform/interfaces/Dispatch.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv {

// What a page asks of its container.
class KIVINPUT_INTERFACE IPropertyPageSite {
 public:
  virtual ~IPropertyPageSite() = default;
  // The selected control at `index` (0 is the first); fails with
  // InvalidProcedureCall when there is none.
  virtual DispatchRef SelectedControl(std::size_t index) = 0;
  virtual std::size_t SelectedCount() const = 0;
  // Tells the container that the page holds edits to apply.
  virtual void SetChanged(bool changed) = 0;
};

// What the container calls on a page.
class KIVINPUT_INTERFACE IPropertyPage {
 public:
  virtual ~IPropertyPage() = default;
  // The selection was set or changed: load the fields.
  virtual void PropertyPage_SelectionChanged() = 0;
  // The user applied the sheet: write the fields back.
  virtual void PropertyPage_ApplyChanges() = 0;
};

}  // namespace kiv
