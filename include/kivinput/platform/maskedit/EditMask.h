#pragma once
// An input mask compiled into one entry per shown position: an input
// position with the class of characters it accepts, or a literal.
//
// Mask characters:
//   #  a digit 0-9            9  a digit or a blank
//   ?  a letter               A  a letter or a digit
//   &  any character but a    \  the next character is a literal
//      control character
// A position holds one UTF-16 code unit: no class takes half of a surrogate
// pair, so no input position takes a character outside the Basic
// Multilingual Plane (a literal may be one, as two positions).
// Every other character is a literal shown as it is. The empty mask is no
// mask at all. The prompt character marks an unfilled input position, so it
// can never be entered into one.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv {

enum class MaskClass : std::uint8_t { Literal, Digit, DigitOrBlank, Letter, LetterOrDigit, AnyChar };

struct KIVINPUT_MASKEDIT_EXPORT MaskPosition {
  MaskClass cls = MaskClass::Literal;
  char16_t literal = 0;  // the character shown, for a literal
  bool IsInput() const { return cls != MaskClass::Literal; }
};

// Whether a character belongs to the class (letters by ICU's properties).
KIVINPUT_MASKEDIT_EXPORT bool ClassAccepts(MaskClass cls, char16_t c);

class KIVINPUT_MASKEDIT_EXPORT EditMask {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  EditMask() = default;  // no mask
  // Throws PlatformError(InvalidPropertyValue) for a mask that ends in an
  // escape with nothing after it.
  explicit EditMask(TextView source);

  bool Empty() const { return positions_.empty(); }
  const Text& Source() const { return source_; }
  const MaskPosition& operator[](std::size_t i) const { return positions_[i]; }

  // Whether input position `i` takes `c` (never the prompt).
  bool Accepts(std::size_t i, char16_t c, char16_t prompt) const;
  // The layout with every input position unfilled.
  Text EmptyLayout(char16_t prompt) const;
  // The same written into `out`, whose storage it reuses.
  void WriteEmptyLayout(Text& out, char16_t prompt) const;
  // Whether `text` can be shown under the mask: the layout's length, the
  // literals in place, every input position an accepted character or the
  // prompt. Returns the offending position, or npos when the text fits.
  std::size_t Misfit(TextView text, char16_t prompt) const;
  // The first input position at or after `from`; npos when there is none.
  std::size_t NextInput(std::size_t from) const;
  // The last input position before `before`; npos when there is none.
  std::size_t PreviousInput(std::size_t before) const;

 private:
  Text source_;
  std::vector<MaskPosition> positions_;
};

}  // namespace kiv
