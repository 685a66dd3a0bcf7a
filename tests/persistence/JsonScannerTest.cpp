// The JSON scanner against the library's reading of the same bytes. The
// scanner must never accept a text the library's reading refuses, must build
// the very tree the library's reading builds when both accept, and JsonTree's
// Read must give the library's result (its tree or its refusal) for every
// text. Each case below is checked for all three.
//
// The cases: every form file of the tests and the examples, a table of texts
// at the edges of JSON, and deterministic mutations of the form files. The
// environment variables KIVINPUT_JSON_CASES and KIVINPUT_JSON_SEED run more
// mutations, or others, by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <kivinput/persistence/JsonTree.h>
#include <kivinput/persistence/JsonValues.h>
#include <kivinput/platform/oleaut/CharConv.h>
#include "persistence/JsonScanner.h"

namespace kiv::persistence {
namespace {

// The limits form files are read with, and tight ones that many texts of the
// cases exceed.
const JsonReadLimits kFormLimits{16, kMaxTextBytes};
const JsonReadLimits kTightLimits{4, 12};
// Limits a form file only just fits in: one more level of nesting, texts of
// 24 bytes.
const JsonReadLimits kNarrowLimits{7, 24};

// A tree written out with every detail that tells two trees apart: kinds,
// the bits of each double (so -0.0 is not 0.0), every byte of texts and field
// names (each with its length).
void Describe(const JsonNode& n, std::string& out) {
  const auto bytes = [&](std::string_view s) { out += std::to_string(s.size()) + "'" + std::string(s) + "'"; };
  switch (n.kind()) {
    case JsonNode::Kind::Null: out += "null"; break;
    case JsonNode::Kind::Boolean: out += n.Boolean() ? "true" : "false"; break;
    case JsonNode::Kind::Integer: out += "int:" + std::to_string(n.Whole()); break;
    case JsonNode::Kind::Unsigned: out += "uint:" + std::to_string(n.WholeUnsigned()); break;
    case JsonNode::Kind::Real: {
      std::ostringstream s;
      s << "real:" << std::hex << kiv::BitCast<std::uint64_t>(n.Number());
      out += s.str();
      break;
    }
    case JsonNode::Kind::String: bytes(n.String()); break;
    case JsonNode::Kind::Array:
    case JsonNode::Kind::Object: {
      out += n.IsArray() ? '[' : '{';
      out += std::to_string(n.Size()) + ":";
      for (const JsonNode element : n) {
        if (n.IsObject()) {
          bytes(element.Key());
          out += "=";
        }
        Describe(element, out);
        out += ",";
      }
      out += n.IsArray() ? "]" : "}";
      break;
    }
  }
}

std::string Describe(const JsonTree& tree) {
  std::string out;
  Describe(tree.Root(), out);
  return out;
}

// What a reading gives: the tree described, or the refusal.
struct Outcome {
  bool accepted = false;
  std::string text;  // the tree described, or the field and the message
};

template <typename Read>
Outcome Run(Read read) {
  try {
    return {true, Describe(read())};
  } catch (const JsonRefusal& r) {
    return {false, "field '" + r.field() + "': " + r.what()};
  }
}

// The case's bytes as a C string literal would show them, cut short.
std::string Shown(std::string_view bytes) {
  std::string out;
  for (const char c : bytes.substr(0, 300)) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F && c != '\\') {
      out += c;
    } else {
      static const char kHex[] = "0123456789abcdef";
      out += std::string("\\x") + kHex[u >> 4] + kHex[u & 15];
    }
  }
  return bytes.size() > 300 ? out + "..." : out;
}

// Checks the rules for one text; tells whether the scanner read it.
bool CheckAgainstLibrary(std::string_view bytes, const JsonReadLimits& limits) {
  SCOPED_TRACE("the text: " + Shown(bytes) + " (limits " + std::to_string(limits.maxDepth) + ", " +
               std::to_string(limits.maxTextBytes) + ")");
  const Outcome library = Run([&] { return JsonTree::ReadWithLibrary(bytes, limits); });
  const std::optional<JsonTree> scanned = JsonScanner::Read(bytes, limits);
  if (scanned) {
    EXPECT_TRUE(library.accepted) << "the scanner accepts a text the library refuses: " << library.text;
    EXPECT_EQ(Describe(*scanned), library.text);
  }
  const Outcome read = Run([&] { return JsonTree::Read(bytes, limits); });
  EXPECT_EQ(read.accepted, library.accepted);
  EXPECT_EQ(read.text, library.text);
  return scanned.has_value();
}

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".json") paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());  // the same order, so the same mutations, everywhere
  std::vector<std::string> texts;
  for (const auto& p : paths) texts.push_back(Contents(p));
  return texts;
}

const std::filesystem::path kExampleForms = std::filesystem::path(KIVINPUT_EXAMPLES_DIR) / "forms";
const std::filesystem::path kTestForms = std::filesystem::path(KIVINPUT_TEST_DATA_DIR) / "forms";

// The scanner reads every example form itself (a load that left them to the
// library would be as slow as before), and every form file of the tests
// gives the library's result.
TEST(JsonScanner, ReadsTheFormFilesAsTheLibraryDoes) {
  const auto examples = FilesIn(kExampleForms);
  ASSERT_FALSE(examples.empty());
  for (const std::string& text : examples) EXPECT_TRUE(CheckAgainstLibrary(text, kFormLimits));
  const auto tests = FilesIn(kTestForms);
  ASSERT_FALSE(tests.empty());
  for (const std::string& text : tests) {
    CheckAgainstLibrary(text, kFormLimits);
    CheckAgainstLibrary(text, kTightLimits);
  }
}

// Texts at the edges of JSON, each with whether the scanner reads it itself
// or leaves it to the library; the library's reading decides the tree or the
// message either way.
TEST(JsonScanner, EdgesOfJson) {
  struct Case {
    std::string_view text;
    bool scanned;
  };
  using namespace std::string_view_literals;
  const Case cases[] = {
      // Numbers: the kind follows the sign and whether 64 bits hold it.
      {"0", true},
      {"-0", true},                         // a negative whole number: Integer 0
      {"-0.0", true},                       // Real -0.0
      {"18446744073709551615", true},       // the largest Unsigned
      {"18446744073709551616", true},       // one more: Real
      {"-9223372036854775808", true},       // the smallest Integer
      {"-9223372036854775809", true},       // one less: Real
      {"9223372036854775808", true},        // too large for Integer, still Unsigned
      {"0.1", true},
      {"1E+2", true},
      {"1e-2", true},
      {"2.2250738585072014e-308", true},    // the smallest normal double
      {"1.7976931348623157e308", true},     // the largest double
      {"1.7976931348623159e308", false},    // rounds to infinity: the library refuses it
      {"1e400", false},
      {"-1e400", false},
      {"1e-400", false},                    // the library reads 0 with a range error
      {"123456789012345678901234567890", true},
      {"01", false},
      {"1.", false},
      {".5", false},
      {"+1", false},
      {"-", false},
      {"1e", false},
      {"NaN", false},
      // Texts: escapes and UTF-8.
      {R"("\ud83d\ude00")", true},          // a surrogate pair
      {R"("\uD800\uDC00 \uDBFF\uDFFF")", true},
      {R"("\ud83d")", false},               // a lone high surrogate
      {R"("\ude00")", false},               // a lone low surrogate
      {R"("\ud83d\u0041")", false},         // a high surrogate and no low one
      {R"("\u0000")", true},                // an escaped NUL is a byte of the text
      {R"("\"\\\/\b\f\n\r\t\u00e9\u20AC")", true},
      {R"("\x")", false},
      {R"("\u12")", false},
      {"\"\x01\"", false},                  // a control character must be escaped
      {"\"\x7f\"", true},
      {"\"\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"", true},
      {"\"\xed\x9f\xbf \xee\x80\x80 \xef\xbf\xbf \xf4\x8f\xbf\xbf\"", true},  // next to the refused ranges
      {"\"\xc0\xaf\"", false},              // overlong
      {"\"\xe0\x80\xaf\"", false},          // overlong
      {"\"\xf0\x80\x80\xaf\"", false},      // overlong
      {"\"\xed\xa0\x80\"", false},          // a surrogate in UTF-8
      {"\"\xf4\x90\x80\x80\"", false},      // beyond U+10FFFF
      {"\"\xf5\x80\x80\x80\"", false},
      {"\"\x80\"", false},
      {"\"\xc3\"", false},                  // cut short by the quote
      {"\"\xe2\x82", false},                // cut short by the end
      {"\"abc", false},
      // Structure.
      {"{}", true},
      {" \t\r\n[ ] \n", true},
      {"\xef\xbb\xbf{}", false},            // a byte order mark: the library skips it
      {"\xef\xbb{}", false},
      {"{} x", false},
      {"{}{}", false},
      {"{}\0"sv, false},
      {"", false},
      {" ", false},
      {"[1,]", false},
      {"{\"a\":1,}", false},
      {"[1 2]", false},
      {"{\"a\" 1}", false},
      {"{1:2}", false},
      {"[true,false,null]", true},
      {"[tru]", false},
      {"[nul]", false},
      {"[truex]", false},
      {"\f[]", false},                      // not JSON whitespace
      {"// x\n[]", false},
      {"{\"a\":1,\"b\":{\"a\":2}}", true},  // the same name in another object
      {"{\"a\":1,\"a\":2}", false},         // a field given twice: the library's message
      {"{\"\":1,\"\":2}", false},
      {R"({"a":1,"\u0061":2})", false},   // the same name once escaped
      {R"({"\ud83d\ude00":1,"\ud83d\ude01":2})", true},
      {"[[[[]]]]", true},                   // deep enough for the tight limits, refused there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.text));
    EXPECT_EQ(CheckAgainstLibrary(c.text, kFormLimits), c.scanned);
    CheckAgainstLibrary(c.text, kTightLimits);
  }
}

// The nesting limit: a value inside more arrays than the limit is refused;
// an empty array holds no value, so one more level of them is still read.
TEST(JsonScanner, NestingAtTheLimit) {
  for (int depth = 14; depth <= 18; ++depth) {
    SCOPED_TRACE(depth);
    const std::string empty = std::string(depth, '[') + std::string(depth, ']');
    const std::string holding = std::string(depth, '[') + "1" + std::string(depth, ']');
    EXPECT_EQ(CheckAgainstLibrary(holding, kFormLimits), depth <= 16);
    EXPECT_EQ(CheckAgainstLibrary(empty, kFormLimits), depth <= 17);
  }
}

// The text limit counts the bytes of a text or field name after escapes.
TEST(JsonScanner, TextsAtTheLimit) {
  const struct {
    std::string_view text;
    bool scanned;  // with at most 12 bytes in a text
  } cases[] = {
      {R"(["twelve bytes"])", true},
      {R"(["thirteen byte"])", false},
      {R"({"twelve bytes":1})", true},
      {R"({"thirteen byte":1})", false},
      {R"(["\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"])", true},  // 36 bytes written, 12 read
      {R"(["\ud83d\ude00\ud83d\ude00\ud83d\ude00a"])", false},  // 13 read
      {"[\"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\"]", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Shown(c.text));
    EXPECT_EQ(CheckAgainstLibrary(c.text, kTightLimits), c.scanned);
  }
}

// --- mutations ----------------------------------------------------------------

// Tokens to insert or to put in place of a value.
const std::string_view kTokens[] = {
    "\\u00e9", "\\ud83d\\ude00", "\\ud83d", "\\ude00", "\\uDBFF\\uDFFF", "\\u0000", "\\n", "\\/", "\\x", "\\u12",
    "-0", "0", "-0.0", "1e400", "1e-400", "4.9e-324", "0.1", "1E+2", "18446744073709551615", "18446744073709551616",
    "-9223372036854775808", "-9223372036854775809", "01", "1.", "-", "1e", "3.141592653589793238462643383279",
    "[[[[[[[[", "]]]]", "{\"a\":[{\"b\":{}}]}", ",", "}", ":", "\"", "true", "nul", "\"class\":0,",
    "\xef\xbb\xbf", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xf5", "\x80", "\xc3",
    "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xf4\x8f\xbf\xbf", " ", "\t", "\r\n", "\f", "\x01",
};
const std::string_view kValues[] = {
    "-0", "0", "-0.0", "1e400", "1e-400", "4.9e-324", "0.1", "1E+2", "1e-7", "18446744073709551615",
    "18446744073709551616", "-9223372036854775808", "-9223372036854775809", "123456789012345678901234567890",
    "2.2250738585072011e-308", "0.30000000000000004", "\"\\ud83d\\ude00\"", "\"\\u00e9\\u0000\\t\"",
    "\"\xc3\xb1\xe2\x82\xac\"", "\"a very long text, more than twelve bytes\"", "[]", "{}", "[[[[[[1]]]]]]",
    "{\"a\":{\"a\":[true,false,null]}}", "{\"k\":1,\"k\":2}", "true", "null",
};
const char kBytes[] = "\"\\,:[]{}0-.eE \x00\x1f\x7f\x80\xbf\xc0\xc2\xe0\xed\xef\xf0\xf4\xff";

class Mutator {
 public:
  explicit Mutator(std::uint64_t seed) : random_(seed) {}

  std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(random_() % n); }
  template <typename T, std::size_t N>
  const T& Pick(const T (&list)[N]) {
    return list[Below(N)];
  }

  void Mutate(std::string& text) {
    const std::size_t at = Below(text.size() + 1);
    switch (Below(10)) {
      case 0:  // a byte replaced: any byte, or one that means something in JSON
        if (at < text.size()) text[at] = Below(2) ? static_cast<char>(Below(256)) : kBytes[Below(sizeof kBytes - 1)];
        break;
      case 1:  // bytes removed
        text.erase(std::min(at, text.size()), 1 + Below(3));
        break;
      case 2:  // a token inserted anywhere
        text.insert(at, Pick(kTokens));
        break;
      case 3:  // a token inserted at the start of a text
        if (auto quote = text.find("\"", at); quote != std::string::npos) text.insert(quote + 1, Pick(kTokens));
        break;
      case 4:  // a value put in place of another (most often: it keeps the text JSON)
      case 5:
      case 6:
      case 7:
        ReplaceValue(text, at);
        break;
      case 8: {  // the whole text nested, now and then with a bracket too many
        const std::size_t levels = Below(12) + 1;
        text = std::string(levels, '[').append(text).append(levels + (Below(8) == 0), ']');
        break;
      }
      default:  // something after the value
        text.append(Below(2) ? " \n" : Pick(kTokens));
        break;
    }
  }

 private:
  // A value made of kValues, of texts made of kTokens, and of arrays and
  // objects of them (with names that repeat now and then).
  std::string RandomValue(int depth) {
    static const std::string_view kNames[] = {"\"a\"", "\"b\"", "\"\\u0061\"", "\"\"", "\"\xc3\xb1\""};
    const std::size_t count = Below(4);
    std::string out;
    switch (Below(depth > 0 ? 4 : 2)) {
      case 0: return std::string(Pick(kValues));
      case 1:
        out = "\"";
        for (std::size_t i = 0; i < count; ++i) out.append(Below(2) ? "x" : Pick(kTokens));
        return out + "\"";
      case 2:
        out = "[";
        for (std::size_t i = 0; i < count; ++i) out.append(i ? "," : "").append(RandomValue(depth - 1));
        return out + "]";
      default:
        out = "{";
        for (std::size_t i = 0; i < count; ++i) {
          out.append(i ? "," : "").append(Pick(kNames)).append(":").append(RandomValue(depth - 1));
        }
        return out + "}";
    }
  }

  // The first value after `at` that follows a ':', '[' or ',' gives way to
  // another.
  void ReplaceValue(std::string& text, std::size_t at) {
    const std::size_t sep = text.find_first_of(":[,", at);
    if (sep == std::string::npos) return;
    std::size_t begin = text.find_first_not_of(" \t\r\n", sep + 1);
    if (begin == std::string::npos) return;
    std::size_t end = begin;
    if (text[begin] == '"') {
      for (end = begin + 1; end < text.size() && text[end] != '"'; ++end) {
        if (text[end] == '\\') ++end;
      }
      end = std::min(end + 1, text.size());
    } else {
      end = text.find_first_of(",]} \t\r\n", begin);
      if (end == std::string::npos) end = text.size();
    }
    text.replace(begin, end - begin, RandomValue(static_cast<int>(Below(4))));
  }

  std::mt19937_64 random_;
};

std::uint64_t FromEnvironment(const char* name, std::uint64_t otherwise) {
  const char* value = std::getenv(name);
  return value ? std::strtoull(value, nullptr, 10) : otherwise;
}

TEST(JsonScanner, MutatedFormFilesAsTheLibraryReadsThem) {
  std::vector<std::string> seeds = FilesIn(kTestForms);
  for (std::string& text : FilesIn(kExampleForms)) seeds.push_back(std::move(text));
  ASSERT_FALSE(seeds.empty());
  const std::uint64_t cases = FromEnvironment("KIVINPUT_JSON_CASES", 3000);
  Mutator mutator(FromEnvironment("KIVINPUT_JSON_SEED", 20261222));
  bool someScanned = false, someLeft = false;
  for (std::uint64_t i = 0; i < cases && !::testing::Test::HasFailure(); ++i) {
    std::string text = seeds[mutator.Below(seeds.size())];
    for (std::size_t n = mutator.Below(3); n <= 2; ++n) mutator.Mutate(text);
    SCOPED_TRACE("case " + std::to_string(i));
    const bool scanned = CheckAgainstLibrary(text, i % 4 == 3 ? kNarrowLimits : kFormLimits);
    (scanned ? someScanned : someLeft) = true;
  }
  // Mutations that all broke the text, or none, would test little.
  EXPECT_TRUE(someScanned);
  EXPECT_TRUE(someLeft);
}

}  // namespace
}  // namespace kiv::persistence
