// The check of a finished entry. A refused entry is a result, never a
// failure: either ValidateText returns false with the message, or the host
// receives the Error event with the code and the message slot. What is
// refused is decided in EntryCheck.cpp; here are the effects.

#include <kivinput/control/KivInput.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include "control/validation/EntryCheck.h"
#include "control/validation/Messages.h"
#include "control/validation/PlainInteger.h"

namespace kiv {

bool KivInput::ValidateText(Text& sMsg) {
  // A completed date is written into the box while it is decided.
  validation::Verdict v = EvaluateEntry(true);
  if (v.emptyRefused) {
    sMsg = Text(platform_.Message(messages::kEmpty));
    return false;
  }
  bool result = v.code != 8;  // a refused time is false in both modes
  if (v.code != 0) Report(v.code, std::move(v.message), result, sMsg);
  if (v.rewriteInteger) RewriteInteger();
  if (v.hourMinute) {
    PutText(*v.hourMinute);
    // A host mask that cannot show "hh:mm" ("##:##:##") would leave the
    // accepted entry wiped: it keeps the text as typed instead.
    if (box_.GetText() != *v.hourMinute) PutText(v.typed);
  }
  return result;
}

// The message goes into the slot of its code first; the result and sMsg
// take a copy of the slot, the Error event the slot itself.
void KivInput::Report(int code, Text message, bool& result, Text& sMsg) {
  if (!m_ErrorMessages) m_ErrorMessages = std::make_unique<std::array<Text, 8>>();
  Text& slot = (*m_ErrorMessages)[static_cast<std::size_t>(code - 1)];
  slot = std::move(message);
  if (GetAllowMsgBox()) {
    result = false;
    sMsg = slot;
  } else {
    Text sCodErr(1, static_cast<char16_t>(u'0' + code));  // a temporary: the host's changes are dropped
    site_.events->Error(sCodErr, slot);
  }
}

// Integers are rewritten in plain form, after the report: the host's Error
// handler saw the text as typed. The box is read again.
void KivInput::RewriteInteger() {
  const RegionalSettings now = Settings();
  const Text typed = box_.GetText();
  if (GetTypeInput() == ccInteger) {
    PutText(validation::PlainIntegerEntry(typed, now));
  } else {
    // The host's handler changed the type: the number it now calls for.
    const Variant number = ToNumber(Variant(typed));
    PutText(number.IsEmptyText() ? Text() : oleaut::ToText(number, now));
  }
}

}  // namespace kiv
