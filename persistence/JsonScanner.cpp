#include "persistence/JsonScanner.h"

#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

#include <kivinput/platform/oleaut/CharConv.h>

namespace kiv::persistence {

namespace {

// Nesting the scanner reads at most, whatever the limits: it reads arrays and
// objects by recursion. A form needs 6.
constexpr int kMaxScannerDepth = 64;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The bytes a string holds as they are written: printable ASCII but the quote
// and the backslash.
constexpr auto kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return plain;
}();

}  // namespace

std::optional<JsonTree> JsonScanner::Read(std::string_view bytes, const JsonReadLimits& limits) {
  // Indexes and offsets are 32 bits; the library's reading says why a longer
  // text cannot be read.
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  JsonTree tree;
  // As the library's reading reserves. No text comes out longer than it is
  // written, so all texts fit in as many bytes as the JSON text has.
  tree.nodes_.reserve(bytes.size() / 8 + 1);
  tree.texts_.resize(bytes.size());
  JsonScanner scanner(bytes, limits, tree);
  scanner.SkipWhitespace();
  if (!scanner.Value(0, {0, 0})) return std::nullopt;
  scanner.SkipWhitespace();
  if (scanner.next_ != scanner.end_) return std::nullopt;  // more than one value
  tree.texts_.resize(static_cast<std::size_t>(scanner.out_ - scanner.texts_));
  return tree;
}

JsonScanner::JsonScanner(std::string_view bytes, const JsonReadLimits& limits, JsonTree& tree)
    : next_(bytes.data()),
      end_(bytes.data() + bytes.size()),
      limits_(limits),
      tree_(tree),
      texts_(tree.texts_.data()),
      out_(tree.texts_.data()) {}

void JsonScanner::SkipWhitespace() {
  while (next_ != end_ && (*next_ == ' ' || *next_ == '\n' || *next_ == '\r' || *next_ == '\t')) ++next_;
}

// A value at `depth` (the arrays and objects open around it), under the
// field name `key` when it is in an object. The caller has skipped the
// whitespace before it.
bool JsonScanner::Value(int depth, Span key) {
  // The library's reading refuses a value deeper than the limit, and so a
  // field name or a value inside an array or object at the limit.
  if (depth > limits_.maxDepth || depth > kMaxScannerDepth || next_ == end_) return false;
  auto& nodes = tree_.nodes_;
  const auto index = static_cast<std::uint32_t>(nodes.size());
  JsonNode::Stored& n = nodes.emplace_back();  // all zero: no value
  n.end = index + 1;
  n.key = key;
  switch (*next_) {
    case '{': n.kind = Kind::Object; return Object(index, depth);
    case '[': n.kind = Kind::Array; return Array(index, depth);
    case '"': n.kind = Kind::String; return String(n.value.text);
    case 't': n.kind = Kind::Boolean; n.value.boolean = true; return Word("true");
    case 'f': n.kind = Kind::Boolean; return Word("false");
    case 'n': n.kind = Kind::Null; return Word("null");
    default: return Number(index);
  }
}

bool JsonScanner::Array(std::uint32_t index, int depth) {
  ++next_;  // [
  SkipWhitespace();
  std::uint32_t count = 0;
  if (next_ != end_ && *next_ == ']') {
    ++next_;
  } else {
    for (;;) {
      if (!Value(depth + 1, {0, 0})) return false;
      ++count;
      SkipWhitespace();
      if (next_ == end_) return false;
      const char c = *next_++;
      if (c == ']') break;
      if (c != ',') return false;
      SkipWhitespace();
    }
  }
  JsonNode::Stored& n = tree_.nodes_[index];
  n.value.count = count;
  n.end = static_cast<std::uint32_t>(tree_.nodes_.size());
  return true;
}

bool JsonScanner::Object(std::uint32_t index, int depth) {
  ++next_;  // {
  SkipWhitespace();
  std::uint32_t count = 0;
  if (next_ != end_ && *next_ == '}') {
    ++next_;
  } else {
    for (;;) {
      Span key;
      if (next_ == end_ || *next_ != '"' || !String(key) || !NewField(index, key)) return false;
      SkipWhitespace();
      if (next_ == end_ || *next_ != ':') return false;
      ++next_;
      SkipWhitespace();
      if (!Value(depth + 1, key)) return false;
      ++count;
      SkipWhitespace();
      if (next_ == end_) return false;
      const char c = *next_++;
      if (c == '}') break;
      if (c != ',') return false;
      SkipWhitespace();
    }
  }
  JsonNode::Stored& n = tree_.nodes_[index];
  n.value.count = count;
  n.end = static_cast<std::uint32_t>(tree_.nodes_.size());
  return true;
}

bool JsonScanner::NewField(std::uint32_t index, Span key) const {
  const auto& nodes = tree_.nodes_;
  const std::string_view name = tree_.TextOf(key);
  for (std::uint32_t i = index + 1; i < nodes.size(); i = nodes[i].end) {
    if (tree_.TextOf(nodes[i].key) == name) return false;
  }
  return true;
}

// A string (a text or a field name), its bytes after escapes appended to the
// texts.
bool JsonScanner::String(Span& text) {
  ++next_;  // "
  char* const start = out_;
  for (;;) {
    // The common case first: a run of printable ASCII, copied at once.
    const char* run = next_;
    while (run != end_ && kPlain[static_cast<unsigned char>(*run)]) ++run;
    std::memcpy(out_, next_, static_cast<std::size_t>(run - next_));
    out_ += run - next_;
    next_ = run;
    if (next_ == end_) return false;
    const auto c = static_cast<unsigned char>(*next_);
    if (c == '"') break;
    if (c < 0x20) return false;  // control characters must be escaped
    if (!(c == '\\' ? Escape() : Utf8Sequence())) return false;
  }
  ++next_;  // "
  const auto size = static_cast<std::size_t>(out_ - start);
  if (size > limits_.maxTextBytes) return false;
  text = {static_cast<std::uint32_t>(start - texts_), static_cast<std::uint32_t>(size)};
  return true;
}

bool JsonScanner::Escape() {
  ++next_;  // backslash
  if (next_ == end_) return false;
  switch (*next_++) {
    case '"': *out_++ = '"'; return true;
    case '\\': *out_++ = '\\'; return true;
    case '/': *out_++ = '/'; return true;
    case 'b': *out_++ = '\b'; return true;
    case 'f': *out_++ = '\f'; return true;
    case 'n': *out_++ = '\n'; return true;
    case 'r': *out_++ = '\r'; return true;
    case 't': *out_++ = '\t'; return true;
    case 'u': break;
    default: return false;
  }
  std::uint32_t code = 0;
  if (!Hex4(code)) return false;
  if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low surrogate first
  if (code >= 0xD800 && code <= 0xDBFF) {
    // A high surrogate: the low one must follow at once, escaped too.
    std::uint32_t low = 0;
    if (end_ - next_ < 2 || next_[0] != '\\' || next_[1] != 'u') return false;
    next_ += 2;
    if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
  }
  Put(code);
  return true;
}

bool JsonScanner::Hex4(std::uint32_t& code) {
  if (end_ - next_ < 4) return false;
  for (int i = 0; i < 4; ++i) {
    const char c = *next_++;
    std::uint32_t digit = 0;
    if (IsDigit(c)) {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return false;
    }
    code = code * 16 + digit;
  }
  return true;
}

void JsonScanner::Put(std::uint32_t code) {
  if (code < 0x80) {
    *out_++ = static_cast<char>(code);
  } else if (code < 0x800) {
    *out_++ = static_cast<char>(0xC0 | (code >> 6));
    *out_++ = static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out_++ = static_cast<char>(0xE0 | (code >> 12));
    *out_++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out_++ = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out_++ = static_cast<char>(0xF0 | (code >> 18));
    *out_++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out_++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out_++ = static_cast<char>(0x80 | (code & 0x3F));
  }
}

// One character of two to four bytes, well formed: not overlong, no
// surrogate, nothing beyond U+10FFFF (the library checks the same). Copied
// as it is.
bool JsonScanner::Utf8Sequence() {
  const auto lead = static_cast<unsigned char>(*next_);
  int tail = 0;                      // bytes after the lead byte
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    tail = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    tail = 2;
    if (lead == 0xE0) low = 0xA0;   // not overlong
    if (lead == 0xED) high = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    tail = 3;
    if (lead == 0xF0) low = 0x90;   // not overlong
    if (lead == 0xF4) high = 0x8F;  // not beyond U+10FFFF
  } else {
    return false;
  }
  if (end_ - next_ <= tail) return false;
  for (int i = 1; i <= tail; ++i) {
    const auto c = static_cast<unsigned char>(next_[i]);
    if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return false;
  }
  for (int i = 0; i <= tail; ++i) *out_++ = *next_++;
  return true;
}

// A number, of the kind the library gives it: a number without fraction or
// exponent is Integer when negative and Unsigned when not, as long as it fits
// in 64 bits; any other is Real, converted as the library's strtod converts
// it (from_chars rounds the same, correctly, whatever the locale).
bool JsonScanner::Number(std::uint32_t index) {
  const char* const start = next_;
  const bool negative = *next_ == '-';
  if (negative) ++next_;
  // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
  if (next_ == end_ || !IsDigit(*next_)) return false;
  if (*next_++ != '0') {
    while (next_ != end_ && IsDigit(*next_)) ++next_;
  }
  bool whole = true;
  if (next_ != end_ && *next_ == '.') {
    whole = false;
    ++next_;
    if (next_ == end_ || !IsDigit(*next_)) return false;
    while (next_ != end_ && IsDigit(*next_)) ++next_;
  }
  if (next_ != end_ && (*next_ == 'e' || *next_ == 'E')) {
    whole = false;
    ++next_;
    if (next_ != end_ && (*next_ == '+' || *next_ == '-')) ++next_;
    if (next_ == end_ || !IsDigit(*next_)) return false;
    while (next_ != end_ && IsDigit(*next_)) ++next_;
  }
  JsonNode::Stored& n = tree_.nodes_[index];
  if (whole) {
    // One that does not fit is Real, as with the library.
    if (negative) {
      const auto [end, error] = std::from_chars(start, next_, n.value.integer);
      if (error == std::errc{} && end == next_) {
        n.kind = Kind::Integer;
        return true;
      }
    } else {
      const auto [end, error] = std::from_chars(start, next_, n.value.whole);
      if (error == std::errc{} && end == next_) {
        n.kind = Kind::Unsigned;
        return true;
      }
    }
  }
  // Beyond a double's range the library refuses the number (too large) or
  // reads 0 or a subnormal with a range error (too small): left to it.
  n.value.real = 0;
  const auto [end, error] = kiv::FromChars(start, next_, n.value.real);
  if (error != std::errc{} || end != next_) return false;
  n.kind = Kind::Real;
  return true;
}

bool JsonScanner::Word(std::string_view word) {
  if (static_cast<std::size_t>(end_ - next_) < word.size() || std::string_view(next_, word.size()) != word) {
    return false;
  }
  next_ += word.size();
  return true;
}

}  // namespace kiv::persistence
