#include <kivinput/headless/FormLocale.h>

namespace kiv::persistence {

void FormLocaleProvider::ShowForm(TextView locale) {
  if (locale.empty()) {
    form_.reset();
  } else {
    form_ = RegionalSettings::ForLocale(ToUtf8(locale));
  }
}

RegionalSettings FormLocaleProvider::Current() const {
  if (asked_) return *asked_;
  return form_ ? *form_ : environment_.Current();
}

}  // namespace kiv::persistence
