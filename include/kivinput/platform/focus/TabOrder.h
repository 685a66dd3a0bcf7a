#pragma once
// The next control in tab order that can take the focus, for a front end
// that keeps its controls in a list.

#include <cstddef>
#include <iterator>

#include <kivinput/platform/focus/FocusParticipant.h>

namespace kiv {

// `tabOrder` is a random-access range of pointers (raw or smart) to
// participants. The one after `from` that can take the focus, or before it
// when backwards, wrapping round; from nullptr (or a control not in the list)
// the first (the last); nullptr when none can.
template <class Range>
IFocusParticipant* NextFocusable(const Range& tabOrder, const IFocusParticipant* from, bool backwards) {
  const auto n = static_cast<std::ptrdiff_t>(std::size(tabOrder));
  if (n == 0) return nullptr;
  std::ptrdiff_t start = backwards ? n : -1;
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    if (&*tabOrder[static_cast<std::size_t>(i)] == from) start = i;
  }
  for (std::ptrdiff_t step = 1; step <= n; ++step) {
    const std::ptrdiff_t i = ((start + (backwards ? -step : step)) % n + n) % n;
    IFocusParticipant* c = &*tabOrder[static_cast<std::size_t>(i)];
    if (c->CanFocus()) return c;
  }
  return nullptr;
}

}  // namespace kiv
