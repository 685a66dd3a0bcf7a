#pragma once
// What must hold of an edit box after anything a user or a host does, for
// the random-sequence tests of the front ends: under a mask the text has the
// mask's length, no text holds half of a surrogate pair alone, and the
// selection lies inside the text. Each check gives what is wrong, or nothing.

#include <string>

#include <kivinput/platform/maskedit/EditMask.h>
#include <kivinput/platform/maskedit/MaskedEditBox.h>

namespace kivtest {

// Whether the text holds half of a surrogate pair alone.
inline bool HasLoneSurrogate(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return true;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

// Empty when the box is sound, else what is wrong with it.
inline std::string BoxFault(kiv::MaskedEditBox& box) {
  const kiv::Text text = box.GetText();
  const kiv::Text mask = box.GetMask();
  if (!mask.empty() && kiv::EditMask(mask).EmptyLayout(box.PromptChar()).size() != text.size())
    return "the text and the mask differ in length";
  if (HasLoneSurrogate(text)) return "a lone surrogate in the text";
  if (HasLoneSurrogate(box.GetClipText())) return "a lone surrogate in ClipText";
  if (box.Caret() > text.size() || box.Anchor() > text.size()) return "the selection is beyond the text";
  return {};
}

}  // namespace kivtest
