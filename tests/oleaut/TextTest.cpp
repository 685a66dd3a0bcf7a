#include <gtest/gtest.h>

#include <string>

#include "ErrorCodeOf.h"
#include "platform/oleaut/Text.h"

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
  const Text lone{u'a', char16_t{0xD800}, u'b'};
  EXPECT_EQ(ToUtf8(lone), "a\xEF\xBF\xBD" "b");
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

}  // namespace
}  // namespace kiv
