#pragma once
// The scripted host's commands on the property page Custom:
//
//   page open NAME...         opens the page on the named controls (the first
//                             is loaded and edited; the others are only selected)
//   page set FIELD = "TEXT"   sets a text box's text, as typing it would
//   page check FIELD [0|1|2]  without a value, clicks the check box (checks an
//                             unchecked or grey box, unchecks a checked one);
//                             with one, sets that value
//   page apply                writes the fields back to the first control,
//                             printing each write that succeeded
//   page show                 prints the fields in tab order
//
// TEXT is in double quotes; a doubled quote ("") inside stands for one quote.
// Every command prints one line saying what it did and the changed flag;
// show prints one more line per field, apply one line per write before it
// ("  MaxLength = Integer 10"). A bad command fails with
// InvalidProcedureCall saying what is wrong; a failure of the page or the
// control (a refused value, a failing read) goes to the caller unchanged,
// after the page has done what it did up to it.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <kivinput/designer/PropertyPageCustom.h>
#include <kivinput/platform/container/PropertyPageSite.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv::designer {

struct KIVINPUT_HEADLESS_EXPORT NamedControl {
  std::string name;
  DispatchRef control;
};

KIVINPUT_HEADLESS_EXPORT void PageOpen(HeadlessPropertyPageSite& site, PropertyPageCustom& page,
                                       const std::vector<NamedControl>& selection, std::ostream& out);
KIVINPUT_HEADLESS_EXPORT void PageSet(PropertyPageCustom& page, const HeadlessPropertyPageSite& site,
                                      std::string_view field, std::string_view text, std::ostream& out);
KIVINPUT_HEADLESS_EXPORT void PageCheck(PropertyPageCustom& page, const HeadlessPropertyPageSite& site,
                                        std::string_view field, std::optional<int> value, std::ostream& out);
KIVINPUT_HEADLESS_EXPORT void PageApply(HeadlessPropertyPageSite& site, PropertyPageCustom& page, std::ostream& out);
KIVINPUT_HEADLESS_EXPORT void PageShow(const PropertyPageCustom& page, const HeadlessPropertyPageSite& site,
                                       std::ostream& out);

// What RunPageCommand works on: the page, the site that drives it, and the
// host's lookup of a control by name (which fails for an unknown name).
struct KIVINPUT_HEADLESS_EXPORT PageCommandContext {
  HeadlessPropertyPageSite& site;
  PropertyPageCustom& page;
  std::function<DispatchRef(std::string_view name)> findControl;
};

// Runs one command line after the word "page" ("set txtMinNum = \"50\""),
// field names spelt exactly, for a caller that has only the raw line. A host
// that reads its own tokens (the scripted host) calls the functions above.
KIVINPUT_HEADLESS_EXPORT void RunPageCommand(PageCommandContext& context, std::string_view arguments,
                                             std::ostream& out);

}  // namespace kiv::designer
