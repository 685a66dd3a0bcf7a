// The check of a finished entry. A refused entry is a result, never a
// failure: either ValidateText returns false with the message, or the host
// receives the Error event with the code and the message slot.

#include "control/KivInput.h"
#include "platform/oleaut/Conversions.h"
#include "validation/BoundText.h"
#include "validation/Messages.h"
#include "validation/PlainInteger.h"
#include "values/DateBounds.h"
#include "values/NumberText.h"

namespace kiv {

namespace {

bool Less(const Variant& a, const Variant& b) { return Compare(a, b) == std::partial_ordering::less; }
bool Greater(const Variant& a, const Variant& b) { return Compare(a, b) == std::partial_ordering::greater; }

Text Join(std::initializer_list<TextView> parts) {
  Text out;
  for (TextView p : parts) out += p;
  return out;
}

}  // namespace

bool KivInput::ValidateText(Text& sMsg) {
  bool result = true;
  if (box_.GetClipText().empty()) {
    if (GetAllowEmpty()) return true;
    sMsg = Text(messages::kEmpty);
    return false;
  }
  switch (GetTypeInput()) {
    case ccInteger:
    case ccReal: return CheckNumberRange(result, sMsg);
    case ccDate: return CheckDate(result, sMsg);
    case ccTime: return CheckTime(result, sMsg);
    default: return true;
  }
}

// The message goes into the slot of its code first; the result and sMsg
// take a copy of the slot, the Error event the slot itself.
void KivInput::Report(int code, Text message, bool& result, Text& sMsg) {
  Text& slot = m_ErrorMessages[static_cast<std::size_t>(code - 1)];
  slot = std::move(message);
  if (GetAllowMsgBox()) {
    result = false;
    sMsg = slot;
  } else {
    Text sCodErr(1, static_cast<char16_t>(u'0' + code));  // a temporary: the host's changes are dropped
    site_.events->Error(sCodErr, slot);
  }
}

// For ccInteger the bounds are read clamped to the Integer range, so a bound
// such as the default 2147483647 checks as 32767 where the getter would
// overflow; for the other types this is the getter's value.
Variant KivInput::NumberBoundForCheck(const Variant& stored) const {
  if (GetTypeInput() == ccInteger) return values::ToClampedInteger(stored, Settings());
  return ToNumber(stored);
}

bool KivInput::CheckNumberRange(bool& result, Text& sMsg) {
  const eTypeInput type = GetTypeInput();
  const bool integer = type == ccInteger;
  const Variant minNum = NumberBoundForCheck(m_MinNum);
  const Variant maxNum = NumberBoundForCheck(m_MaxNum);
  const bool minSet = !minNum.IsEmptyText();
  const bool maxSet = !maxNum.IsEmptyText();
  if (!minSet && !maxSet) return true;

  // An integer entry outside the Integer range cannot be held: it is refused
  // with the code of the bounds that are set.
  const Variant entry = integer ? values::ToWideInteger(Variant(box_.GetText()), Settings())
                                : ToNumber(Variant(box_.GetText()));
  const bool tooWide = entry.type() == VarType::Double && integer;
  const bool noNumber = entry.IsEmptyText();
  const RegionalSettings rs = Settings();

  bool keepText = false;
  if (maxSet && !minSet) {
    if (tooWide || Greater(entry, maxNum)) {
      const TextView literal = integer ? messages::kIntegerAtMost : messages::kRealAtMost;
      Report(1, Join({literal, validation::BoundText(maxNum, rs)}), result, sMsg);
    }
  } else if (minSet && !maxSet) {
    // An entry that is no number is refused here too, and keeps its text.
    if (tooWide || noNumber || Less(entry, minNum)) {
      Report(2, Join({messages::kNumberAtLeast, validation::BoundText(minNum, rs)}), result, sMsg);
      keepText = noNumber;
    }
  } else if (tooWide || Less(entry, minNum) || Greater(entry, maxNum)) {
    Report(3,
           Join({messages::kNumberRange, validation::BoundText(minNum, rs), messages::kNumberRangeJoin,
                 validation::BoundText(maxNum, rs)}),
           result, sMsg);
  }

  if (integer && !keepText) {
    // Integers are rewritten in plain form, after the report: the host's
    // Error handler saw the text as typed. The box is read again.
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
  return result;
}

bool KivInput::CheckDate(bool& result, Text& sMsg) {
  const RegionalSettings rs = Settings();
  // The typed digits are completed and written back before any test.
  const std::optional<Text> completed =
      values::TryCompleteDate(box_.GetClipText(), box_.GetMask(), [this] { return box_.GetMask(); }, rs);
  if (!completed) {
    // Five or six characters that end in no year (a host mask): the box keeps
    // what was typed.
    Report(7, Text(messages::kBadDate), result, sMsg);
    return result;
  }
  PutText(*completed);

  if (!oleaut::IsDate(Variant(box_.GetText()), Settings())) {
    Report(7, Text(messages::kBadDate), result, sMsg);
    return result;
  }
  const Variant minDate = GetMinDate();
  const Variant maxDate = GetMaxDate();
  const bool minSet = !minDate.IsEmptyText();
  const bool maxSet = !maxDate.IsEmptyText();
  if (!minSet && !maxSet) return true;

  const Variant d = ToDate(Variant(box_.GetText()));
  const Variant lower = ToDate(minDate);
  const Variant upper = ToDate(maxDate);
  const RegionalSettings now = Settings();
  if (minSet && !maxSet) {
    if (Less(d, lower)) Report(4, Join({messages::kDateAtLeast, validation::BoundText(lower, now)}), result, sMsg);
  } else if (maxSet && !minSet) {
    if (Greater(d, upper)) Report(5, Join({messages::kDateAtMost, validation::BoundText(upper, now)}), result, sMsg);
  } else if (Less(d, lower) || Greater(d, upper)) {
    Report(6,
           Join({messages::kDateRange, validation::BoundText(lower, now), messages::kDateRangeJoin,
                 validation::BoundText(upper, now)}),
           result, sMsg);
  }
  return result;
}

bool KivInput::CheckTime(bool& result, Text& sMsg) {
  bool valid = false;
  if (box_.GetClipText().size() >= 4) {
    const Text text = box_.GetText();
    const std::size_t p = InStr(text, u":");
    // A text without ":" (a host mask) is no time.
    if (p > 0) {
      const double hour = oleaut::Val(TextView(text).substr(0, p - 1));
      const double minute = oleaut::Val(TextView(text).substr(p));
      valid = !(hour < 0 || hour > 23) && !(minute < 0 || minute > 59);
    }
  }
  if (valid) {
    // Written back as "hh:mm"; a text that does not read as a time under a
    // host mask is refused instead.
    const Text typed = box_.GetText();
    const Variant current(typed);
    const RegionalSettings rs = Settings();
    if (oleaut::IsDate(current, rs)) {
      const Text hourMinute = oleaut::FormatHourMinute(oleaut::ToDate(current, rs));
      PutText(hourMinute);
      // A host mask that cannot show "hh:mm" ("##:##:##") would leave the
      // accepted entry wiped: it keeps the text as typed instead.
      if (box_.GetText() != hourMinute) PutText(typed);
      return true;
    }
  }
  result = false;
  Report(8, Text(messages::kBadTime), result, sMsg);
  return false;
}

}  // namespace kiv
