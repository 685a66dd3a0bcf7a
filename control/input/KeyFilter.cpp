#include "control/input/KeyFilter.h"

#include <algorithm>
#include <optional>

#include <kivinput/platform/interfaces/Keys.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/values/NumberText.h>

namespace kiv::input {

namespace {

char16_t CharOf(std::int16_t keyAscii) { return static_cast<char16_t>(static_cast<std::uint16_t>(keyAscii)); }
std::int16_t CodeOf(char16_t c) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(c)); }

// What IsNumeric says of the one-character text: only the ASCII digits are a
// number on their own, in every locale (a test holds the two together).
bool IsDigitKey(char16_t c) { return c >= u'0' && c <= u'9'; }

// A text of digits alone (blanks dropped, one "-" before them) negated in
// plain digits, however many: a double would show at most 15 of them, in
// exponent form. Nothing for any other text.
std::optional<Text> NegatedDigits(TextView text) {
  Text digits;
  bool negative = false;
  for (const char16_t c : text) {
    if (c == u' ') continue;
    if (c == u'-' && digits.empty() && !negative) {
      negative = true;
    } else if (c >= u'0' && c <= u'9') {
      digits += c;
    } else {
      return std::nullopt;
    }
  }
  if (digits.empty()) return std::nullopt;
  digits.erase(0, std::min(digits.find_first_not_of(u'0'), digits.size() - 1));
  if (digits == u"0") return digits;
  return negative ? digits : u"-" + digits;
}

}  // namespace

KeyDecision FilterKey(std::int16_t keyAscii, TextView text, const KeySettings& s, const RegionalSettings& rs) {
  if (keyAscii == keychar::Enter) return {KeyAction::SendTab, 0};
  if (keyAscii == keychar::Backspace) return {KeyAction::Pass, keyAscii};

  char16_t c = CharOf(keyAscii);
  switch (s.typeInput) {
    case ccString:
      if (s.luCase == toUpperCase) return {KeyAction::Pass, CodeOf(oleaut::ToUpper(c, rs))};
      if (s.luCase == toLowerCase) return {KeyAction::Pass, CodeOf(oleaut::ToLower(c, rs))};
      return {KeyAction::Pass, keyAscii};
    case ccInteger:
      if (IsDigitKey(c)) return {KeyAction::Pass, keyAscii};
      if (c == u'-') return {KeyAction::FlipSign, keyAscii};
      return {KeyAction::Refuse, 0};
    case ccReal: {
      const Text sep = values::DecimalSeparator(rs);
      const std::size_t pos = InStr(text, sep);
      if (c == u'.' || c == u',') {
        c = sep[0];
        keyAscii = CodeOf(c);
      }
      if (IsDigitKey(c)) {
        // Characters from the separator to the end of the text, the separator
        // included, exceed Dec exactly when the decimals are full.
        if (pos > 0 && static_cast<long>(text.size() - pos + 1) > s.dec) return {KeyAction::Refuse, 0};
        return {KeyAction::Pass, keyAscii};
      }
      if (c == sep[0]) {
        if (s.dec == 0) return {KeyAction::Refuse, 0};
        if (pos == 0) return {KeyAction::Pass, keyAscii};
        return {KeyAction::Refuse, 0};
      }
      if (c == u'-') return {KeyAction::FlipSign, keyAscii};
      return {KeyAction::Refuse, 0};
    }
    default: return {KeyAction::Pass, keyAscii};
  }
}

Text FlipSign(TextView text, const RegionalSettings& rs) {
  if (std::optional<Text> plain = NegatedDigits(text)) return *std::move(plain);
  // Val reads "." as the decimal separator: the locale separator becomes "."
  // and a "." that is not the separator becomes a character that ends the
  // number.
  const char16_t sep = values::DecimalSeparator(rs)[0];
  Text readable(text);
  for (char16_t& c : readable) {
    if (c == sep) {
      c = u'.';
    } else if (c == u'.') {
      c = u'\x01';
    }
  }
  const double value = oleaut::Val(readable);
  const double negated = value == 0.0 ? 0.0 : -value;
  return oleaut::ToText(Variant::Double(negated), rs);
}

}  // namespace kiv::input
