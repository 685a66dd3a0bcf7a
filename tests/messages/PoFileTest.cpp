// The .po reader: what translators' files hold reads as they mean it, and a
// file it cannot read fails with its name and the line of the fault.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <kivinput/messages/Catalogue.h>
#include <kivinput/messages/PoFile.h>

namespace kiv::messages {
namespace {

TEST(PoFileTest, ReadsCommentsContinuedStringsEscapesAndFlags) {
  const std::string po =
      "# translator comment\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\n"
      "#. extracted\n"
      "#: ref.cpp:12\n"
      "msgid \"Rango %1...\"\n"
      "  \"%2\"\n"
      "msgstr \"Range \\\"%1\\\"\\t...\\\\%2\\n\"\r\n"
      "\n"
      "#, fuzzy\n"
      "msgid \"La hora no es v\xC3\xA1lida\"\n"
      "msgstr \"Old guess\"\n"
      "#~ msgid \"gone\"\n"
      "#~ msgstr \"parti\"\n";
  const std::vector<PoEntry> entries = ReadPo(po, "x.po");
  ASSERT_EQ(entries.size(), 3U);
  EXPECT_EQ(entries[0].msgid, u"");
  EXPECT_EQ(entries[0].msgstr, u"Content-Type: text/plain; charset=UTF-8\n");
  EXPECT_EQ(entries[1].msgid, u"Rango %1...%2");
  EXPECT_EQ(entries[1].msgstr, u"Range \"%1\"\t...\\%2\n");
  EXPECT_EQ(entries[1].line, 8);
  EXPECT_FALSE(entries[1].fuzzy);
  EXPECT_EQ(entries[2].msgid, u"La hora no es v\u00e1lida");
  EXPECT_TRUE(entries[2].fuzzy);

  // The catalogue leaves out the header and the fuzzy guess.
  const MessageCatalogue c = MessageCatalogue::FromPo(po, "x.po");
  EXPECT_EQ(c.Msgids(), std::vector<Text>{u"Rango %1...%2"});
  EXPECT_EQ(c.Find(u"La hora no es v\u00e1lida"), std::nullopt);
}

struct BadFile {
  const char* why;
  std::string content;
  const char* error;  // what the PoError says, file and line first
};

TEST(PoFileTest, RefusesWhatItCannotReadWithFileAndLine) {
  const std::vector<BadFile> cases = {
      {"msgid without msgstr, then the file ends", "msgid \"a\"\n", "f.po:1: msgid without msgstr"},
      {"msgid without msgstr, then the next msgid", "\nmsgid \"a\"\nmsgid \"b\"\nmsgstr \"c\"\n",
       "f.po:2: msgid without msgstr"},
      {"msgstr first", "msgstr \"a\"\n", "f.po:1: msgstr without msgid"},
      {"two msgstrs", "msgid \"a\"\nmsgstr \"b\"\nmsgstr \"c\"\n", "f.po:3: a second msgstr"},
      {"a string continuing nothing", "\"a\"\n", "f.po:1: a string that continues no msgid or msgstr"},
      {"no closing quote", "msgid \"a\"\nmsgstr \"b\n", "f.po:2: unterminated string"},
      {"a backslash ends the line", "msgid \"a\\\n", "f.po:1: unterminated string"},
      {"an escape it does not know", "msgid \"a\"\nmsgstr \"\\x41\"\n", "f.po:2: unknown escape \\x"},
      {"text after the string", "msgid \"a\" b\n", "f.po:1: text after the closing quote"},
      {"a keyword without string", "msgid\n", "f.po:1: expected a quoted string"},
      {"context", "msgctxt \"c\"\nmsgid \"a\"\nmsgstr \"b\"\n", "f.po:1: msgctxt is not supported"},
      {"plural forms", "msgid \"a\"\nmsgid_plural \"as\"\n", "f.po:2: msgid_plural is not supported"},
      {"plural translations", "msgid \"a\"\nmsgstr[0] \"b\"\n", "f.po:2: msgstr[0] is not supported"},
      {"an unknown word", "msgid \"a\"\nmsgstr \"b\"\nmsgtxt \"c\"\n",
       "f.po:3: expected msgid, msgstr, a quoted string or a comment"},
      {"the same msgid twice", "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n",
       "f.po:4: duplicate msgid (first at line 1)"},
      {"bytes that are not UTF-8", "msgid \"a\"\nmsgstr \"\xE9t\xE9\"\n", "f.po:2: the text is not UTF-8"},
      // Checked by the catalogue, not the reader: a translation must place
      // the same values its msgid does.
      {"a placeholder lost", "msgid \"Rango %1...%2\"\nmsgstr \"Range %1\"\n",
       "f.po:1: the translation has placeholders %1, its msgid %1 %2"},
      {"a placeholder made up", "msgid \"La hora\"\nmsgstr \"The %1 time\"\n",
       "f.po:1: the translation has placeholders %1, its msgid none"},
  };
  for (const BadFile& c : cases) {
    try {
      MessageCatalogue::FromPo(c.content, "f.po");
      ADD_FAILURE() << c.why << ": read without error";
    } catch (const PoError& e) {
      EXPECT_EQ(std::string(e.what()), c.error) << c.why;
    }
  }
}

TEST(PoFileTest, AFileThatCannotBeReadIsNamed) {
  try {
    MessageCatalogue::FromPoFile("/nonexistent/xx.po");
    ADD_FAILURE() << "no error";
  } catch (const PoError& e) {
    EXPECT_EQ(std::string(e.what()), "/nonexistent/xx.po: cannot be read");
  }
}

TEST(PoFileTest, PlaceholdersAreTheDigitsEachOnceInOrder) {
  EXPECT_EQ(Placeholders(u"Rango %2...%1 %1"), "12");
  EXPECT_EQ(Placeholders(u"100% sure, %x, ends in %"), "");
  EXPECT_EQ(Placeholders(u"%9%3"), "39");
}

TEST(PoFileTest, FillingPlaceholdersDoesNotRescanTheValues) {
  EXPECT_EQ(FillPlaceholders(u"Rango: %1 ... %2", {u"01/02/1998", u"%1"}), u"Rango: 01/02/1998 ... %1");
  EXPECT_EQ(FillPlaceholders(u"%2 before %1, %3 has no value, 50%", {u"a", u"b"}), u"b before a, %3 has no value, 50%");
}

}  // namespace
}  // namespace kiv::messages
