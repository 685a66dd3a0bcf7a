#include <gtest/gtest.h>

#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <string>
#include <utility>
#include <vector>

#include <kivinput/platform/oleaut/Text.h>
#include "ErrorCodeOf.h"

namespace kiv {
namespace {

using testing_oleaut::CodeOf;

TEST(Utf8Test, RoundTripsEveryPlane) {
  const Text samples[] = {u"", u"abc", u"ñÑáé", u"€", u"\U0001F600 smile", u"La fecha no es válida"};
  for (const Text& t : samples) {
    const std::string utf8 = ToUtf8(t);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(FromUtf8(utf8), t);
  }
  EXPECT_EQ(ToUtf8(u"ñ"), "\xC3\xB1");
  EXPECT_EQ(ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(Utf8Test, InvalidBytesAreRefusedWithTheirPosition) {
  struct Row {
    std::string bytes;
    std::size_t at;
  };
  const Row rows[] = {
      {"ab\xFF", 2},              // never a UTF-8 byte
      {"a\xC3", 1},               // cut short
      {"\xC3(", 0},               // a lead byte without its continuation
      {"\x80", 0},                // a lone continuation
      {"\xC0\xAF", 0},            // an overlong "/"
      {"\xE0\x80\xAF", 0},        // overlong in three bytes
      {"\xED\xA0\x80", 0},        // a surrogate written out
      {"ok\xF4\x90\x80\x80", 2},  // beyond U+10FFFF
      {"\xF5\x80\x80\x80", 0},    // a lead byte of nothing Unicode holds
      {"\xC3\xB1\xE2\x82", 2},    // positions count bytes: "ñ" is two
      {"ab\xF0\x9F\x98", 2},       // four bytes cut short at the end
      {"\xE2\x82\xACx\xE2(", 4},  // the first bad sequence, after a good "€"
  };
  for (const auto& r : rows) {
    EXPECT_FALSE(IsValidUtf8(r.bytes));
    try {
      FromUtf8(r.bytes);
      ADD_FAILURE() << "accepted invalid UTF-8";
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.code(), ErrorCode::InvalidProcedureCall);
      EXPECT_EQ(std::string(e.what()).rfind(DefaultDescription(e.code()), 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find("byte " + std::to_string(r.at)), std::string::npos) << e.what();
    }
  }
}

TEST(Utf8Test, LoneSurrogateIsWrittenAsReplacementCharacter) {
  constexpr char16_t kHigh = 0xD83D;
  constexpr char16_t kLow = 0xDE00;
  const std::string kReplacement = "\xEF\xBF\xBD";
  const std::pair<Text, std::string> rows[] = {
      {Text{u'a', char16_t{0xD800}, u'b'}, "a" + kReplacement + "b"},
      {Text{kLow, u'x'}, kReplacement + "x"},                            // a low half first
      {Text{u'x', kHigh}, "x" + kReplacement},                           // a high half at the end
      {Text{kLow, kHigh}, kReplacement + kReplacement},                  // a pair the wrong way round
      {Text{kHigh, kHigh, kLow}, kReplacement + "\xF0\x9F\x98\x80"},  // the second high half pairs
  };
  for (const auto& [text, utf8] : rows) EXPECT_EQ(ToUtf8(text), utf8);
}

// ICU's converter functions are the reference for what well-formed means.
bool IcuAccepts(std::string_view bytes, std::u16string* text = nullptr) {
  std::u16string out(bytes.size() + 1, u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &length, bytes.data(), static_cast<int32_t>(bytes.size()),
                &status);
  if (U_FAILURE(status)) return false;
  if (text != nullptr) *text = out.substr(0, static_cast<std::size_t>(length));
  return true;
}

TEST(Utf8Test, AgreesWithTheReferenceOnShortSequences) {
  // Every string of one and two bytes, and three-byte strings after every
  // lead of a longer sequence, with third bytes at the edges of the trail range.
  std::vector<std::string> cases;
  for (int a = 0; a < 256; ++a) {
    cases.push_back(std::string(1, static_cast<char>(a)));
    for (int b = 0; b < 256; ++b) {
      cases.push_back({static_cast<char>(a), static_cast<char>(b)});
      if (a >= 0xE0) {
        for (const int c : {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF}) {
          cases.push_back({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)});
          cases.push_back({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), '\x80'});
        }
      }
    }
  }
  int disagreements = 0;
  for (const std::string& bytes : cases) {
    std::u16string expected;
    const bool ok = IcuAccepts(bytes, &expected);
    if (IsValidUtf8(bytes) != ok || (ok && FromUtf8(bytes) != expected)) {
      if (++disagreements <= 10) ADD_FAILURE() << "bytes " << ::testing::PrintToString(bytes);
    }
  }
  EXPECT_EQ(disagreements, 0);
}

TEST(Utf8Test, EveryCodePointRoundTrips) {
  Text all;
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    if (U_IS_SURROGATE(c)) continue;
    if (c < 0x10000) {
      all += static_cast<char16_t>(c);
    } else {
      all += static_cast<char16_t>(U16_LEAD(c));
      all += static_cast<char16_t>(U16_TRAIL(c));
    }
  }
  const std::string utf8 = ToUtf8(all);
  std::u16string back;
  ASSERT_TRUE(IcuAccepts(utf8, &back));
  EXPECT_EQ(back, all);
  EXPECT_EQ(FromUtf8(utf8), all);
}

TEST(TextHelpersTest, InStrAndTrim) {
  EXPECT_EQ(InStr(u"a.b.c", u"."), 2u);
  EXPECT_EQ(InStr(u"a.b.c", u".", 3), 4u);
  EXPECT_EQ(InStr(u"a.b.c", u",", 1), 0u);
  EXPECT_EQ(InStr(u"abc", u"c", 4), 0u);
  EXPECT_EQ(InStr(u"abc", u"", 4), 4u);
  EXPECT_EQ(InStr(u"abc", u"a", 9), 0u);
  EXPECT_EQ(Trim(u"  12 \t"), u"12 \t");  // only blanks are trimmed
  EXPECT_EQ(Trim(u"   "), u"");
}

// A text quoted from a file or a user is shown with every control character
// escaped, so that no terminal or dialog takes it for a command.
TEST(TextHelpersTest, EscapeControlsEscapesEveryControlCharacterAndNothingElse) {
  struct Row {
    const char* why;
    std::string utf8;
    std::string shown;
  };
  const Row rows[] = {
      {"a title and a clear screen", "\x1b]0;title\x07\x1b[2J", "{U+001B}]0;title{U+0007}{U+001B}[2J"},
      {"the first and last of C0", std::string("\0a\x1f", 3), "{U+0000}a{U+001F}"},
      {"space and tilde are printable", " ~", " ~"},
      {"DEL", "x\x7fy", "x{U+007F}y"},
      {"C1 from its first to its last", "\xc2\x80\xc2\x9b\xc2\x9f", "{U+0080}{U+009B}{U+009F}"},
      {"a no-break space, right after C1, is kept", "\xc2\xa0\xc3\xb1", "\xc2\xa0\xc3\xb1"},
      {"quotes are left alone", "echo \x01 \"q\"", "echo {U+0001} \"q\""},
      {"a byte that is not UTF-8 is U+FFFD", "bad \xc3(", "bad \xef\xbf\xbd("},
      {"an emoji stays whole", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(EscapeControls(r.utf8), r.shown) << r.why;
    EXPECT_EQ(EscapeControls(r.shown), r.shown) << r.why << ": escaping twice changes nothing";
  }
  // A text: the same, a lone surrogate as U+FFFD.
  EXPECT_EQ(EscapeControls(u"a\x1b[2J\xD800"), u"a{U+001B}[2J\xFFFD");
}

// An error quotes a long text by its start and its length.
TEST(TextHelpersTest, ExcerptCutsALongTextOnACharacterBoundaryAndGivesItsLength) {
  struct Row {
    const char* why;
    std::string text;
    std::size_t max;
    std::string shown;
  };
  const Row rows[] = {
      {"at the limit: whole", "abcd", 4, "abcd"},
      {"one byte over: cut", "abcde", 4, "abcd... (5 bytes)"},
      {"the cut would split a character", "ab\xc3\xb1z", 3, "ab... (5 bytes)"},
      {"the cut would split a four-byte character", "a\xf0\x9f\x98\x80", 3, "a... (5 bytes)"},
      {"the cut falls after a whole character", "ab\xc3\xb1z", 4, "ab\xc3\xb1... (5 bytes)"},
      {"empty", "", 4, ""},
  };
  for (const Row& r : rows) EXPECT_EQ(Excerpt(r.text, r.max), r.shown) << r.why;
  // Only the start at hand: the whole text's length.
  EXPECT_EQ(Excerpt("abcdef", 4, 250000000), "abcd... (250000000 bytes)");
  EXPECT_EQ(Excerpt("ab", 4, 3), "ab... (3 bytes)");
  EXPECT_EQ(Excerpt(std::string(1000000, 'x')), std::string(64, 'x') + "... (1000000 bytes)");
}

}  // namespace
}  // namespace kiv
