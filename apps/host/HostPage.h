#pragma once
// The property page Custom in the scripted host:
//
//   page open NAME...          opens the page on the named fields (the first
//                              is loaded and edited, the others only selected)
//   page set FIELD = "TEXT"    sets a text box's text, as typing it would
//   page check FIELD [0|1|2]   clicks a check box, or sets its value
//   page apply                 writes the fields back to the first field
//   page show                  prints the fields in tab order
//
// FIELD is a text box or check box of the page, without regard to letter
// case. The page reaches the fields through their dispatch bindings, so the
// notifications and events of its writes appear in the transcript as they
// happen, before the line of the write. Each `page open` opens the page
// afresh; a load that replaces the form closes it.
//
// A malformed line, a field the page does not have, an unknown control or one
// that is not a KivInput, and any command but open while no page is open
// are ScriptErrors; a failing read or write of the page is an error line.

#include <kivinput/designer/PropertyPageCustom.h>
#include <kivinput/platform/container/PropertyPageSite.h>
#include "apps/host/Script.h"

namespace kiv::host {

// The page and the site that drives it, for one opening.
class HostPage {
 public:
  explicit HostPage(const ILocaleProvider& locale) : page_(site_, locale) {}

  HeadlessPropertyPageSite& Site() { return site_; }
  designer::PropertyPageCustom& Page() { return page_; }

 private:
  HeadlessPropertyPageSite site_;
  designer::PropertyPageCustom page_;  // after the site it uses
};

// The "page" command: `line.tokens` start with the page command's word.
void RunPage(ScriptHost& host, const CommandLine& line);

}  // namespace kiv::host
