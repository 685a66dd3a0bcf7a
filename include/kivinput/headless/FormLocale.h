#pragma once
// The regional settings a runner gives the fields of the form it shows: those
// the user asked for (--locale), else those the form names (its "locale"),
// else those of the environment (LANG, LC_*), asked at every call as any
// provider is.
//
//   FormLocaleProvider locale(asked, environment);   // asked: std::nullopt without --locale
//   Platform platform{&locale, clock};
//   locale.ShowForm(doc.locale);                     // before the form's fields are built
//
// The form's locale is one the form file's reader took, so ICU knows it.

#include <optional>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv::persistence {

class KIVINPUT_HEADLESS_EXPORT FormLocaleProvider final : public ILocaleProvider {
 public:
  // `environment` must outlive the provider.
  FormLocaleProvider(std::optional<RegionalSettings> asked, const ILocaleProvider& environment)
      : asked_(std::move(asked)), environment_(environment) {}

  // The locale the form being shown names; empty: none.
  void ShowForm(TextView locale);
  RegionalSettings Current() const override;

 private:
  std::optional<RegionalSettings> asked_;
  std::optional<RegionalSettings> form_;
  const ILocaleProvider& environment_;
};

}  // namespace kiv::persistence
