#pragma once
// What the check of a finished entry decides, before any of its effects: the
// refusal and its message, and what the box is to be given afterwards.
// ValidateText acts on it (the report, the rewrites); IsAcceptable and Value
// only read it, so the two can never disagree.

#include <optional>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/platform/oleaut/Text.h>
#include <kivinput/platform/oleaut/Variant.h>
#include <kivinput/values/Enums.h>

namespace kiv::validation {

struct KIVINPUT_CONTROL_EXPORT Verdict {
  // An empty entry that AllowEmpty refuses: it has no code and no slot.
  bool emptyRefused = false;
  // 1..8: refused with that code and `message`; 0: no refusal.
  int code = 0;
  Text message;
  // ccInteger with a bound set: the plain form goes into the box after the
  // report, read from the box again then.
  bool rewriteInteger = false;
  // ccTime accepted: "hh:mm" goes into the box, or, when the box cannot show
  // it, `typed` goes back.
  std::optional<Text> hourMinute;
  Text typed;
  // ccDate and ccTime: the Date the entry reads as, once it passed the test
  // of a well-formed date or time; Empty otherwise. ccInteger and ccReal:
  // the number the bounds were tested with (EntryNumber), when there are
  // bounds; Empty otherwise.
  Variant value;

  bool Accepted() const { return !emptyRefused && code == 0; }
};

// A number field's bounds as its check reads them (NumberBoundForCheck of
// MinNum and MaxNum), kept with what they were read from: the stored bounds,
// the type and the regional settings. A check reads them again only when one
// of those differs, so that a change of any gives what a new reading gives.
struct NumberBounds {
  Variant minStored;
  Variant maxStored;
  eTypeInput type = ccString;
  RegionalSettings settings;
  Variant minNum;
  Variant maxNum;
};

}  // namespace kiv::validation
