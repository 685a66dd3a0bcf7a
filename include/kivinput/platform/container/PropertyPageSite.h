#pragma once
// The headless property page site: it keeps a selection given by its host
// and drives one page.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <kivinput/platform/interfaces/Dispatch.h>
#include <kivinput/platform/interfaces/PropertyPage.h>
#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv {

class KIVINPUT_CONTAINER_EXPORT HeadlessPropertyPageSite final : public IPropertyPageSite {
 public:
  // The page this site drives; null detaches it. The page must outlive its
  // attachment.
  void Attach(IPropertyPage* page) { page_ = page; }

  // Sets the selection (one or more controls, in the designer's order) and
  // tells the attached page, as the container does when the page opens and
  // whenever the selection changes. A failure of the page goes to the caller.
  void Select(std::vector<DispatchRef> controls);

  // Applies the sheet: the page writes its fields back. On success the changed
  // flag is cleared; on failure it stays set and the failure goes to the
  // caller (the edits are still there to correct and apply again).
  void Apply();

  bool Changed() const { return changed_; }

  // IPropertyPageSite
  DispatchRef SelectedControl(std::size_t index) override;
  std::size_t SelectedCount() const override { return selection_.size(); }
  void SetChanged(bool changed) override { changed_ = changed; }

  // --- for tests and transcripts --------------------------------------------
  // Called with the index before each access to the selection is answered.
  void SetAccessObserver(std::function<void(std::size_t index)> observer) { observer_ = std::move(observer); }
  // Number of accesses to the selection since the site was made.
  std::size_t AccessCount() const { return accesses_; }
  // Makes the `nth` access from now (1 = the next one) fail with `code`; the
  // accesses before and after it are answered normally.
  void FailAccess(std::size_t nth, ErrorCode code = ErrorCode::AutomationError);

 private:
  IPropertyPage* page_ = nullptr;
  std::vector<DispatchRef> selection_;
  bool changed_ = false;
  std::function<void(std::size_t)> observer_;
  std::size_t accesses_ = 0;
  std::size_t failAt_ = 0;  // access number that fails; 0 = none
  ErrorCode failCode_ = ErrorCode::AutomationError;
};

}  // namespace kiv
