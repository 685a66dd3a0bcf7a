#pragma once
// Text is UTF-16, as the automation runtime keeps it. Positions that the
// control's operations count are 1-based; caret positions are 0-based.

#include <string>
#include <string_view>

#include <kivinput/platform/oleaut/Export.h>

namespace kiv {

using Text = std::u16string;
using TextView = std::u16string_view;

// Conversions for logs, transcripts, file names and tests.
KIVINPUT_OLEAUT_EXPORT std::string ToUtf8(TextView text);
// Throws PlatformError(InvalidProcedureCall) for bytes that are not UTF-8.
KIVINPUT_OLEAUT_EXPORT Text FromUtf8(std::string_view utf8);
KIVINPUT_OLEAUT_EXPORT bool IsValidUtf8(std::string_view utf8);

// A text quoted from a file, a script or a user, made safe to show in a
// terminal, a transcript or a dialog: each control character (U+0000 to
// U+001F, U+007F to U+009F) as {U+XXXX}, each byte that is not UTF-8 as
// U+FFFD, the rest as it is. What it gives has nothing left to escape.
KIVINPUT_OLEAUT_EXPORT std::string EscapeControls(std::string_view utf8);
// The same for a text, a lone surrogate as U+FFFD.
KIVINPUT_OLEAUT_EXPORT Text EscapeControls(TextView text);
// Appends `utf8` to `out` escaped as EscapeControls does, with `open` before
// and `close` after each {U+XXXX}, and each '"' twice when `doubleQuotes`.
KIVINPUT_OLEAUT_EXPORT void AppendEscapedControls(std::string& out, std::string_view utf8, std::string_view open,
                                                  std::string_view close, bool doubleQuotes);

// What an error quotes of a text that may be very long: the text itself up
// to `max` bytes; a longer one cut to its first `max` bytes (at the start of
// a character) and followed by "... (N bytes)", its length. For a text of
// which only the start is at hand, `length` is the whole one's.
KIVINPUT_OLEAUT_EXPORT std::string Excerpt(std::string_view utf8, std::size_t max = 64,
                                           std::size_t length = std::string_view::npos);

// Position (1-based) of the first occurrence of `what` in `text` at or after
// position `start` (1-based); 0 when there is none.
KIVINPUT_OLEAUT_EXPORT std::size_t InStr(TextView text, TextView what, std::size_t start = 1);

// Trim leading and trailing blanks (spaces only, as the runtime's Trim does).
KIVINPUT_OLEAUT_EXPORT Text Trim(TextView text);

// A-Z folded to a-z; every other code unit as it is.
constexpr char16_t FoldAsciiCase(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}
// Equality with ASCII letters compared without regard to case and every
// other character exactly: the rule of names and keywords ("True", "{TAB}").
KIVINPUT_OLEAUT_EXPORT bool EqualsIgnoringAsciiCase(TextView a, TextView b);

}  // namespace kiv

