// The decision of the check of a finished entry, shared by ValidateText and
// by the typed access of host programs. The steps read the box and the
// settings in the order the check has always read them; the one effect they
// contain, the write of a completed date before its test, happens only when
// the caller asks for it.

#include "control/validation/EntryCheck.h"

#include <kivinput/control/KivInput.h>
#include <kivinput/platform/oleaut/CivilDate.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/DateText.h>
#include <kivinput/values/DateBounds.h>
#include <kivinput/values/NumberText.h>
#include "control/validation/BoundText.h"
#include "control/validation/Messages.h"

namespace kiv {

using validation::Verdict;

namespace {

bool Less(const Variant& a, const Variant& b) { return Compare(a, b) == std::partial_ordering::less; }
bool Greater(const Variant& a, const Variant& b) { return Compare(a, b) == std::partial_ordering::greater; }

// A message in the language of the platform's catalogue, its bounds filled in.
Text Message(const Platform& platform, TextView msgid, std::initializer_list<TextView> bounds = {}) {
  return FillPlaceholders(platform.Message(msgid), bounds);
}

void Refuse(Verdict& v, int code, Text message) {
  v.code = code;
  v.message = std::move(message);
}

Verdict Refused(int code, Text message) {
  Verdict v;
  Refuse(v, code, std::move(message));
  return v;
}

}  // namespace

bool KivInput::IsAcceptable() { return EvaluateEntry(false).Accepted(); }

// The value of a number field's entry as EntryNumber read it.
Variant KivInput::NumberValue(const Variant& n) const {
  if (GetTypeInput() == ccInteger) return n.type() == VarType::Integer ? n : Variant();  // a Double beyond the range
  return n.IsEmptyText() ? Variant() : n;
}

Variant KivInput::Value() {
  if (box_.IsClipTextEmpty()) return Variant();
  switch (GetTypeInput()) {
    case ccInteger:
    case ccReal: return NumberValue(EntryNumber());
    case ccDate: return EvaluateDate(false).value;
    case ccTime: return EvaluateTime(false).value;
    default: return Variant(box_.GetText());
  }
}

std::optional<Variant> KivInput::AcceptedValue() {
  if (box_.IsClipTextEmpty()) {
    if (!GetAllowEmpty()) return std::nullopt;
    return Variant();
  }
  switch (GetTypeInput()) {
    case ccInteger:
    case ccReal: {
      const Verdict v = EvaluateNumberRange();
      if (!v.Accepted()) return std::nullopt;
      // Without bounds the range test read no number.
      return NumberValue(v.value.IsEmpty() ? EntryNumber() : v.value);
    }
    case ccDate:
    case ccTime: {
      Verdict v = GetTypeInput() == ccDate ? EvaluateDate(false) : EvaluateTime(false);
      if (!v.Accepted()) return std::nullopt;
      return std::move(v.value);
    }
    default: return Variant(box_.GetText());
  }
}

Verdict KivInput::EvaluateEntry(bool write) {
  if (box_.IsClipTextEmpty()) {
    Verdict v;
    v.emptyRefused = !GetAllowEmpty();
    return v;
  }
  switch (GetTypeInput()) {
    case ccInteger:
    case ccReal: return EvaluateNumberRange();
    case ccDate: return EvaluateDate(write);
    case ccTime: return EvaluateTime(write);
    default: return {};
  }
}

// For ccInteger the bounds are read clamped to the Integer range, so a bound
// such as the default 2147483647 checks as 32767 where the getter would
// overflow; for the other types this is the getter's value.
Variant KivInput::NumberBoundForCheck(const Variant& stored) const {
  if (GetTypeInput() == ccInteger) return values::ToClampedInteger(stored, Settings());
  return ToNumber(stored);
}

// The box's text as the range check reads it: for ccInteger an Integer, or
// a whole Double beyond the Integer range; otherwise ToNumber's reading.
Variant KivInput::EntryNumber() {
  if (GetTypeInput() == ccInteger) return values::ToWideInteger(Variant(box_.GetText()), Settings());
  return ToNumber(Variant(box_.GetText()));
}

// The bounds read afresh when what they are read from changed since the
// last check (a reading that fails keeps nothing and fails again next time).
const validation::NumberBounds& KivInput::NumberBoundsForCheck() const {
  const eTypeInput type = GetTypeInput();
  RegionalSettings rs = Settings();
  validation::NumberBounds* kept = m_NumberBounds.get();
  if (kept && kept->type == type && kept->minStored == m_MinNum && kept->maxStored == m_MaxNum &&
      kept->settings == rs) {
    return *kept;
  }
  Variant minNum = NumberBoundForCheck(m_MinNum);
  Variant maxNum = NumberBoundForCheck(m_MaxNum);
  if (!kept) {
    m_NumberBounds = std::make_unique<validation::NumberBounds>();
    kept = m_NumberBounds.get();
  }
  kept->minStored = m_MinNum;
  kept->maxStored = m_MaxNum;
  kept->type = type;
  kept->settings = std::move(rs);
  kept->minNum = std::move(minNum);
  kept->maxNum = std::move(maxNum);
  return *kept;
}

Verdict KivInput::EvaluateNumberRange() {
  const eTypeInput type = GetTypeInput();
  const bool integer = type == ccInteger;
  const validation::NumberBounds& bounds = NumberBoundsForCheck();
  const Variant& minNum = bounds.minNum;
  const Variant& maxNum = bounds.maxNum;
  const bool minSet = !minNum.IsEmptyText();
  const bool maxSet = !maxNum.IsEmptyText();
  if (!minSet && !maxSet) return {};  // the text is not rewritten either

  // An integer entry outside the Integer range cannot be held: it is refused
  // with the code of the bounds that are set.
  const Variant entry = EntryNumber();
  const bool tooWide = entry.type() == VarType::Double && integer;
  const bool noNumber = entry.IsEmptyText();
  const RegionalSettings rs = Settings();

  Verdict v;
  bool keepText = false;
  if (maxSet && !minSet) {
    if (tooWide || Greater(entry, maxNum)) {
      const TextView literal = integer ? messages::kIntegerAtMost : messages::kRealAtMost;
      Refuse(v, 1, Message(platform_, literal, {validation::BoundText(maxNum, rs)}));
    }
  } else if (minSet && !maxSet) {
    // An entry that is no number is refused here too, and keeps its text.
    if (tooWide || noNumber || Less(entry, minNum)) {
      Refuse(v, 2, Message(platform_, messages::kNumberAtLeast, {validation::BoundText(minNum, rs)}));
      keepText = noNumber;
    }
  } else if (tooWide || Less(entry, minNum) || Greater(entry, maxNum)) {
    Refuse(v, 3,
           Message(platform_, messages::kNumberRange,
                   {validation::BoundText(minNum, rs), validation::BoundText(maxNum, rs)}));
  }
  v.rewriteInteger = integer && !keepText;
  v.value = entry;
  return v;
}

Verdict KivInput::EvaluateDate(bool write) {
  const RegionalSettings rs = Settings();
  // The typed digits are completed, and for the check written back, before
  // any test.
  const std::optional<values::CompletedDate> done =
      values::TryCompleteDateRead(box_.GetClipText(), box_.GetMask(), [this] { return box_.GetMask(); }, rs);
  if (!done) {
    // Five or six characters that end in no year (a host mask): the box keeps
    // what was typed.
    return Refused(7, Message(platform_, messages::kBadDate));
  }
  // The text tested: the box's after the write, or else what the box would
  // show after it: the completed text when the mask takes it (always without
  // a mask), otherwise no date, the box showing its empty layout. Without
  // the write it is not copied: nothing changes it while the check runs.
  static const Text kNoDate;
  Text written;
  if (write) {
    PutText(done->text);
    written = box_.GetText();
  }
  const Text& tested = write ? written : (box_.Fits(done->text) ? done->text : kNoDate);
  // Without the write nothing runs between the readings of the settings
  // (no event, no host code), so the first reading serves them all; after
  // the write, whose Change a host may answer, each is read afresh.
  std::optional<RegionalSettings> testedRead;
  std::optional<RegionalSettings> againRead;
  std::optional<RegionalSettings> nowRead;
  if (write) testedRead = Settings();
  const RegionalSettings& testedIn = write ? *testedRead : rs;
  // One reading tells whether the text is a date and which (IsDate and
  // ToDate of the text); the completion's own reading when it read this
  // very text under these settings.
  const std::optional<double> read = done->serial && (&tested == &done->text || tested == done->text) &&
                                             (&testedIn == &rs || testedIn == rs)
                                         ? done->serial
                                         : oleaut::ReadDateText(tested, testedIn);
  if (!read) return Refused(7, Message(platform_, messages::kBadDate));
  oleaut::CheckSerial(*read);
  Verdict v;
  v.value = Variant::Date(*read);

  const Variant minDate = GetMinDate();
  const Variant maxDate = GetMaxDate();
  const bool minSet = !minDate.IsEmptyText();
  const bool maxSet = !maxDate.IsEmptyText();
  if (!minSet && !maxSet) return v;

  // The entry read again for the bounds: the same reading unless the text or
  // the settings changed meanwhile.
  Text writtenAgain;
  if (write) writtenAgain = box_.GetText();
  const Text& again = write ? writtenAgain : tested;
  if (write) againRead = Settings();
  const RegionalSettings& againIn = write ? *againRead : rs;
  const Variant d = !write || (again == tested && againIn == testedIn) ? v.value : values::ToDate(Variant(again), againIn);
  const Variant lower = write ? ToDate(minDate) : values::ToDate(minDate, rs);
  const Variant upper = write ? ToDate(maxDate) : values::ToDate(maxDate, rs);
  if (write) nowRead = Settings();
  const RegionalSettings& now = write ? *nowRead : rs;
  if (minSet && !maxSet) {
    if (Less(d, lower)) Refuse(v, 4, Message(platform_, messages::kDateAtLeast, {validation::BoundText(lower, now)}));
  } else if (maxSet && !minSet) {
    if (Greater(d, upper)) Refuse(v, 5, Message(platform_, messages::kDateAtMost, {validation::BoundText(upper, now)}));
  } else if (Less(d, lower) || Greater(d, upper)) {
    Refuse(v, 6,
           Message(platform_, messages::kDateRange,
                   {validation::BoundText(lower, now), validation::BoundText(upper, now)}));
  }
  return v;
}

// `write`: the check that writes the entry back, which needs its "hh:mm".
Verdict KivInput::EvaluateTime(bool write) {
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
    Verdict v;
    v.typed = box_.GetText();
    const RegionalSettings rs = Settings();
    // One reading for the test and the time (IsDate and ToDate of the text).
    if (const std::optional<double> read = oleaut::ReadDateText(v.typed, rs)) {
      oleaut::CheckSerial(*read);
      const double time = *read;
      if (write) v.hourMinute = oleaut::FormatHourMinute(time);
      v.value = Variant::Date(time);
      return v;
    }
  }
  return Refused(8, Message(platform_, messages::kBadTime));
}

}  // namespace kiv
