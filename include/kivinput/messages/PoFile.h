#pragma once
// A strict reader of gettext message catalogues (.po files), the format in
// which the control's translations ship (messages/po/). It reads what those
// files use and refuses the rest with the file and line:
//   # comments (translator, "#." extracted, "#:" reference, "#|" previous,
//   "#~" obsolete), "#, fuzzy" flags, msgid and msgstr each followed by one
//   or more quoted strings on the following lines, the escapes \n \t \r \"
//   and \\, blank lines between entries.
// msgctxt and plural forms are refused, as are duplicate msgids, an msgid
// without msgstr, text that is not UTF-8 and anything else.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv::messages {

// "FILE:LINE: what is wrong", or "FILE: what is wrong" for line 0 (the
// file as a whole).
class KIVINPUT_MESSAGES_EXPORT PoError : public std::runtime_error {
 public:
  PoError(std::string_view file, int line, const std::string& what);
  int Line() const { return line_; }

 private:
  int line_;
};

struct KIVINPUT_MESSAGES_EXPORT PoEntry {
  Text msgid;   // empty for the header entry
  Text msgstr;  // empty when not translated
  bool fuzzy = false;
  int line = 0;  // of the msgid keyword
};

// Every entry of `content`, the header entry included, in file order.
// `file` names the file in errors.
KIVINPUT_MESSAGES_EXPORT std::vector<PoEntry> ReadPo(std::string_view content, std::string_view file);

}  // namespace kiv::messages
