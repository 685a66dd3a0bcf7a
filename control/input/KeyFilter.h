#pragma once
// The keystroke filter: what a typed character does in a field, given the
// box's text as it was before the key and the field's settings.

#include <cstdint>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/platform/oleaut/Text.h>
#include <kivinput/values/Enums.h>

namespace kiv::input {

enum class KeyAction {
  Pass,      // the key goes on (keyAscii possibly changed); KeyPress is raised
  Refuse,    // keyAscii becomes 0 and no KeyPress is raised
  SendTab,   // Enter: keyAscii becomes 0, "{TAB}" is injected, KeyPress is raised
  FlipSign,  // "-" in a number field: the sign flip decides
};

struct KIVINPUT_CONTROL_EXPORT KeyDecision {
  KeyAction action;
  std::int16_t keyAscii;  // the code the box and the host see
};

struct KIVINPUT_CONTROL_EXPORT KeySettings {
  eTypeInput typeInput;
  eLUCase luCase;
  std::int16_t dec;  // decimals a ccReal entry may have
};

// Enter and Backspace act alike in every field. ccString converts the case as
// luCase asks; ccInteger lets digits through; ccReal lets digits through while
// fewer than `dec` follow the decimal separator (wherever the caret is), and
// types "." and "," as the locale separator once, never when dec is 0. Other
// types let everything through.
KIVINPUT_CONTROL_EXPORT KeyDecision FilterKey(std::int16_t keyAscii, TextView text, const KeySettings& s,
                                              const RegionalSettings& rs);

// The text of the negated leading number of `text`, read with the locale
// decimal separator: "12" gives "-12", "-12,5" gives "12,5" under a decimal
// comma, a text that does not begin with a number gives "0". A text of
// digits alone is negated digit for digit, however long ("007" gives "-7").
KIVINPUT_CONTROL_EXPORT Text FlipSign(TextView text, const RegionalSettings& rs);

}  // namespace kiv::input
