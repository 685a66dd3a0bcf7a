#include <kivinput/platform/maskedit/EditMask.h>

#include <unicode/utf16.h>

#include <algorithm>
#include <string>

#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/Errors.h>

namespace kiv {

namespace {

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

MaskClass ClassOf(char16_t m) {
  switch (m) {
    case u'#': return MaskClass::Digit;
    case u'9': return MaskClass::DigitOrBlank;
    case u'?': return MaskClass::Letter;
    case u'A': return MaskClass::LetterOrDigit;
    case u'&': return MaskClass::AnyChar;
    default: return MaskClass::Literal;
  }
}

}  // namespace

bool ClassAccepts(MaskClass cls, char16_t c) {
  switch (cls) {
    case MaskClass::Literal: return false;
    case MaskClass::Digit: return IsAsciiDigit(c);
    case MaskClass::DigitOrBlank: return IsAsciiDigit(c) || c == u' ';
    case MaskClass::Letter: return oleaut::IsLetter(c);
    case MaskClass::LetterOrDigit: return IsAsciiDigit(c) || oleaut::IsLetter(c);
    case MaskClass::AnyChar: return c >= 0x20 && c != 0x7F && !U16_IS_SURROGATE(c);
  }
  return false;
}

EditMask::EditMask(TextView source) : source_(source) {
  positions_.reserve(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char16_t m = source[i];
    if (m == u'\\') {
      if (i + 1 == source.size()) {
        Raise(ErrorCode::InvalidPropertyValue,
              "Invalid property value: the mask ends in an escape \"\\\" with no character after it (position " +
                  std::to_string(i + 1) + ")");
      }
      positions_.push_back({MaskClass::Literal, source[++i]});
      continue;
    }
    const MaskClass cls = ClassOf(m);
    positions_.push_back({cls, cls == MaskClass::Literal ? m : char16_t{0}});
  }
}

bool EditMask::Accepts(std::size_t i, char16_t c, char16_t prompt) const {
  return i < positions_.size() && c != prompt && ClassAccepts(positions_[i].cls, c);
}

Text EditMask::EmptyLayout(char16_t prompt) const {
  Text out;
  WriteEmptyLayout(out, prompt);
  return out;
}

void EditMask::WriteEmptyLayout(Text& out, char16_t prompt) const {
  out.clear();
  out.reserve(positions_.size());
  for (const MaskPosition& p : positions_) out += p.IsInput() ? prompt : p.literal;
}

std::size_t EditMask::Misfit(TextView text, char16_t prompt) const {
  const std::size_t n = positions_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= text.size()) return i;
    const MaskPosition& p = positions_[i];
    if (p.IsInput() ? (text[i] != prompt && !ClassAccepts(p.cls, text[i])) : text[i] != p.literal) return i;
  }
  return text.size() == n ? npos : n;
}

std::size_t EditMask::NextInput(std::size_t from) const {
  for (std::size_t i = from; i < positions_.size(); ++i) {
    if (positions_[i].IsInput()) return i;
  }
  return npos;
}

std::size_t EditMask::PreviousInput(std::size_t before) const {
  for (std::size_t i = std::min(before, positions_.size()); i > 0; --i) {
    if (positions_[i - 1].IsInput()) return i - 1;
  }
  return npos;
}

}  // namespace kiv
