#include "control/validation/PlainInteger.h"

#include <algorithm>

#include <kivinput/platform/oleaut/Variant.h>
#include <kivinput/values/NumberText.h>

namespace kiv::validation {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

Text PlainIntegerEntry(TextView typed, const RegionalSettings& rs) {
  const std::size_t first = typed.find_first_not_of(u' ');
  if (first != TextView::npos) {
    TextView digits = typed.substr(first, typed.find_last_not_of(u' ') - first + 1);
    bool negative = false;
    if (digits.front() == u'-' || digits.front() == u'+') {
      negative = digits.front() == u'-';
      digits.remove_prefix(1);
    }
    if (!digits.empty() && std::all_of(digits.begin(), digits.end(), IsDigit)) {
      digits.remove_prefix(std::min(digits.find_first_not_of(u'0'), digits.size() - 1));
      if (digits == u"0") negative = false;
      return negative ? u"-" + Text(digits) : Text(digits);
    }
  }
  return values::PlainIntegerText(values::ToWideInteger(Variant(Text(typed)), rs), rs);
}

}  // namespace kiv::validation
