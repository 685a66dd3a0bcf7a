#pragma once
// Where a click puts the caret in a field, one table for every front end:
// each front end clicks at the caret gap (Qt) or the cell (terminal) of
// `at` in the field's text, and the engine (MaskedEditBox::Click) decides.

#include <cstddef>

namespace kivtest {

struct ClickCase {
  const char* what;
  const char16_t* mask;
  const char16_t* text;
  std::size_t at;     // the position clicked: before the character at `at`
  std::size_t caret;  // where the caret (and the anchor) ends
};

inline constexpr ClickCase kClickCases[] = {
    {"between two digits", u"##/##/####", u"12/05/1998", 1, 1},
    {"on a literal: the next typing position", u"##/##/####", u"12/05/1998", 2, 3},
    {"on the second literal", u"##/##/####", u"12/05/1998", 5, 6},
    {"on an empty position", u"##/##/####", u"12/__/____", 4, 4},
    {"on the literal before empty positions", u"##/##/####", u"12/__/____", 2, 3},
    {"on a mask's first literal: its first position", u"(###) ###", u"(123) 456", 0, 1},
    {"on a run of literals: past all of them", u"(###) ###", u"(123) 456", 4, 6},
    {"on a literal no position follows: it stays", u"(###)", u"(123)", 4, 4},
    {"after the last character", u"##/##/####", u"12/05/1998", 10, 10},
    {"no mask", u"", u"hola", 2, 2},
};

}  // namespace kivtest
