#pragma once
// The keys of a SendKeys text, one stroke each:
//   {TAB} {ENTER} ~ {BS} {BACKSPACE} {BKSP} {DEL} {DELETE} {LEFT} {RIGHT}
//   {UP} {DOWN} {HOME} {END}, named without regard to letter case;
//   {{} {}} {~} {+} {^} {%} for the characters themselves;
//   + ^ % before a key hold Shift, Ctrl or Alt for that key;
//   any other character is typed as itself, with the key code a keyboard
//   gives it (MaskedEditBox::KeyCodeFor: a raw tab is the Tab key).
// Anything else (an unknown name, a lone brace, a modifier with no key
// after it, a parenthesis) is InvalidProcedureCall naming the position.

#include <vector>

#include <kivinput/platform/focus/KeyStroke.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv {

KIVINPUT_CONTAINER_EXPORT std::vector<KeyStroke> ParseKeys(TextView keys);

}  // namespace kiv
