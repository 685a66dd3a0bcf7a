#include <kivinput/platform/oleaut/NumberText.h>

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <system_error>

#include <kivinput/platform/oleaut/CharConv.h>
#include <kivinput/platform/oleaut/Errors.h>

namespace kiv::oleaut {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// A number taken apart into ASCII pieces, ready for std::from_chars.
class NumberBuilder {
 public:
  void Sign(bool negative) { negative_ = negative; }
  void IntegerDigit(char16_t c) { Push(c, true); }
  void FractionDigit(char16_t c) {
    if (!fraction_) {
      if (mantissa_.empty()) mantissa_ += '0';
      mantissa_ += '.';
      fraction_ = true;
    }
    Push(c, false);
  }
  bool HasDigits() const { return digits_ > 0; }

  // Adds one exponent digit, keeping the value bounded: any exponent beyond
  // a few thousand is out of range anyway.
  void ExponentDigit(char16_t c) {
    if (exponent_ < 100000) exponent_ = exponent_ * 10 + (c - u'0');
  }
  void ExponentSign(bool negative) { exponentNegative_ = negative; }

  NumberReading Finish() const {
    if (digits_ == 0) return {};
    if (!nonZero_) return {NumberStatus::Ok, negative_ ? -0.0 : 0.0};
    if (exponent_ == 0 && significantDigits_ <= kExactDigits && fractionDigits_ < std::ssize(kPowersOfTen) &&
        (fractionDigits_ == 0 || std::fegetround() == FE_TONEAREST)) {
      // The digits as a whole number and a power of ten, both held exactly
      // by a double: the one division is rounded once, to the double
      // nearest the written number, which is what from_chars gives (under
      // another rounding mode only a whole number, which needs no rounding).
      const auto whole = static_cast<double>(whole_);
      const double value = fractionDigits_ == 0 ? whole : whole / kPowersOfTen[fractionDigits_];
      return {NumberStatus::Ok, negative_ ? -value : value};
    }
    const long exponent = exponentNegative_ ? -exponent_ : exponent_;
    std::string text = mantissa_;
    text += 'e';
    text += std::to_string(exponent);
    double value = 0.0;
    const auto [end, ec] = kiv::FromChars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range || !std::isfinite(value)) {
      // Decimal magnitude: position of the first significant digit plus the exponent.
      if (Magnitude() + exponent > 0) return {NumberStatus::OutOfRange, 0.0};
      return {NumberStatus::Ok, negative_ ? -0.0 : 0.0};  // too small: underflows to zero
    }
    if (ec != std::errc() || end != text.data() + text.size()) return {};
    return {NumberStatus::Ok, negative_ ? -value : value};
  }

 private:
  void Push(char16_t c, bool integerPart) {
    ++digits_;
    if (c != u'0') nonZero_ = true;
    if (!integerPart) ++fractionDigits_;
    if (nonZero_ && ++significantDigits_ <= kExactDigits) whole_ = whole_ * 10 + static_cast<std::uint64_t>(c - u'0');
    if (integerPart) {
      if (nonZero_) ++significantIntegerDigits_;
    } else if (!nonZero_) {
      ++leadingFractionZeros_;
    }
    mantissa_ += static_cast<char>(c);
  }

  // The power of ten of the first significant digit, plus one: 1 for "5",
  // 3 for "123", -1 for "0,05".
  long Magnitude() const {
    return significantIntegerDigits_ > 0 ? significantIntegerDigits_ : -leadingFractionZeros_;
  }

  // Up to 15 significant digits make a whole number below 2^53; 10^0 to
  // 10^22 are the powers of ten a double holds exactly.
  static constexpr long kExactDigits = 15;
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

  std::string mantissa_;
  std::uint64_t whole_ = 0;      // the first kExactDigits significant digits as a number
  long significantDigits_ = 0;   // from the first digit that is not 0 on
  long fractionDigits_ = 0;      // after the decimal separator
  bool negative_ = false;
  bool fraction_ = false;
  bool nonZero_ = false;
  long digits_ = 0;
  long significantIntegerDigits_ = 0;
  long leadingFractionZeros_ = 0;
  long exponent_ = 0;
  bool exponentNegative_ = false;
};

// Whether a written number reads back as a finite double. At the very top of
// the range the rounded digits can lie beyond the largest double.
bool ReadsBack(const char* begin, const char* end) {
  double back = 0.0;
  const auto [ptr, ec] = kiv::FromChars(begin, end, back);
  return ec == std::errc() && std::isfinite(back);
}

// Writes `value` in the exponent form with its digits cut, not rounded, to
// `significantDigits`, so that the text stays within the range it came from.
char* CutToDigits(char* buf, std::size_t size, double value, int significantDigits) {
  char full[64];
  const char* fullEnd = kiv::ToChars(full, full + sizeof full, value, std::chars_format::scientific, 17).ptr;
  const std::string written(static_cast<const char*>(full), fullEnd);  // "-1.79769313486231570e+308"
  const std::size_t e = written.find('e');
  std::string mantissa = written.substr(0, e);
  const std::size_t point = mantissa.find('.');
  if (point != std::string::npos) {
    mantissa.resize(std::min(mantissa.size(), point + static_cast<std::size_t>(significantDigits)));
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  const std::string text = mantissa + written.substr(e);
  const std::size_t n = std::min(text.size(), size);
  std::copy_n(text.data(), n, buf);
  return buf + n;
}

}  // namespace

NumberReading ReadLocaleNumber(TextView text, const RegionalSettings& rs) {
  const char16_t decimal = rs.decimalSeparator;
  const char16_t group = rs.groupingSeparator;
  const bool grouping = group != decimal && !IsDigit(group);
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto at = [&](std::size_t k) { return k < n ? text[k] : u'\0'; };

  while (i < n && IsBlank(text[i])) ++i;
  NumberBuilder number;
  if (at(i) == u'+' || at(i) == u'-') {
    number.Sign(text[i] == u'-');
    ++i;
  }

  // Integer part: plain digits, or groups of three after a first group of one to three.
  std::size_t groupLength = 0;
  bool grouped = false;
  while (i < n) {
    const char16_t c = text[i];
    if (IsDigit(c)) {
      number.IntegerDigit(c);
      ++groupLength;
      if (grouped && groupLength > 3) return {};
      ++i;
    } else if (grouping && c == group) {
      if (groupLength == 0 || (!grouped && groupLength > 3) || (grouped && groupLength != 3)) return {};
      grouped = true;
      groupLength = 0;
      ++i;
    } else {
      break;
    }
  }
  if (grouped && groupLength != 3) return {};

  if (at(i) == decimal) {
    ++i;
    while (i < n && IsDigit(text[i])) number.FractionDigit(text[i++]);
  }
  if (!number.HasDigits()) return {};

  if (at(i) == u'E' || at(i) == u'e') {
    ++i;
    if (at(i) == u'+' || at(i) == u'-') {
      number.ExponentSign(text[i] == u'-');
      ++i;
    }
    if (!IsDigit(at(i))) return {};
    while (i < n && IsDigit(text[i])) number.ExponentDigit(text[i++]);
  }

  while (i < n && IsBlank(text[i])) ++i;
  if (i != n) return {};
  return number.Finish();
}

double LeadingNumber(TextView text, char16_t decimalSeparator) {
  // Blanks, tabs and line feeds do not count, wherever they stand.
  Text packed;
  packed.reserve(text.size());
  for (const char16_t c : text) {
    if (c != u' ' && c != u'\t' && c != u'\n') packed += c;
  }
  const std::size_t n = packed.size();
  auto at = [&](std::size_t k) { return k < n ? packed[k] : u'\0'; };

  std::size_t i = 0;
  NumberBuilder number;
  if (at(i) == u'+' || at(i) == u'-') {
    number.Sign(packed[i] == u'-');
    ++i;
  }
  while (IsDigit(at(i))) number.IntegerDigit(packed[i++]);
  if (at(i) == decimalSeparator) {
    ++i;
    while (IsDigit(at(i))) number.FractionDigit(packed[i++]);
  }
  if (!number.HasDigits()) return 0.0;

  // An exponent counts only when digits follow it.
  if (at(i) == u'E' || at(i) == u'e') {
    std::size_t k = i + 1;
    bool negative = false;
    if (at(k) == u'+' || at(k) == u'-') negative = packed[k++] == u'-';
    if (IsDigit(at(k))) {
      number.ExponentSign(negative);
      while (IsDigit(at(k))) number.ExponentDigit(packed[k++]);
    }
  }
  const NumberReading r = number.Finish();
  if (r.status == NumberStatus::OutOfRange) Raise(ErrorCode::Overflow);
  return r.value;
}

Text FormatNumber(double value, int significantDigits, char16_t decimalSeparator) {
  if (std::isnan(value)) return u"NaN";
  if (std::isinf(value)) return value < 0 ? u"-Infinity" : u"Infinity";
  if (value == 0.0) return u"0";  // also for -0
  char buf[64];
  const char* end = kiv::ToChars(buf, buf + sizeof buf, value, std::chars_format::general, significantDigits).ptr;
  if (std::fabs(value) > 1e308 && !ReadsBack(buf, end)) end = CutToDigits(buf, sizeof buf, value, significantDigits);
  Text out;
  out.reserve(static_cast<std::size_t>(end - buf));
  for (const char* p = buf; p != end; ++p) {
    if (*p == '.') {
      out += decimalSeparator;
    } else if (*p == 'e') {
      out += u'E';
    } else {
      out += static_cast<char16_t>(*p);
    }
  }
  return out;
}

Text FormatInteger(std::int64_t value) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return Text(buf, r.ptr);
}

}  // namespace kiv::oleaut
