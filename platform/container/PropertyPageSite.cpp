#include <kivinput/platform/container/PropertyPageSite.h>

#include <string>

namespace kiv {

void HeadlessPropertyPageSite::Select(std::vector<DispatchRef> controls) {
  for (const DispatchRef& c : controls) {
    if (!c) Raise(ErrorCode::ObjectRequired, "property page selection: a selected control is missing");
  }
  selection_ = std::move(controls);
  if (page_ != nullptr) page_->PropertyPage_SelectionChanged();
}

void HeadlessPropertyPageSite::Apply() {
  if (page_ == nullptr) Raise(ErrorCode::ObjectRequired, "property page site: no page to apply");
  page_->PropertyPage_ApplyChanges();
  changed_ = false;
}

DispatchRef HeadlessPropertyPageSite::SelectedControl(std::size_t index) {
  ++accesses_;
  if (observer_) observer_(index);
  if (failAt_ != 0 && accesses_ == failAt_) {
    failAt_ = 0;
    Raise(failCode_, "property page site: access " + std::to_string(accesses_) + " to the selection failed");
  }
  if (index >= selection_.size()) {
    Raise(ErrorCode::InvalidProcedureCall, "property page site: no selected control at index " +
                                               std::to_string(index) + " (" + std::to_string(selection_.size()) +
                                               " selected)");
  }
  return selection_[index];
}

void HeadlessPropertyPageSite::FailAccess(std::size_t nth, ErrorCode code) {
  failAt_ = nth == 0 ? 0 : accesses_ + nth;
  failCode_ = code;
}

}  // namespace kiv
