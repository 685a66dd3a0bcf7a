#include "apps/host/Script.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "apps/host/ValueLiterals.h"
#include "tests/host/ScriptRun.h"

namespace kiv::host {
namespace {

struct LiteralCase {
  const char* token;
  bool quoted;
  Variant expected;
};

TEST(ValueLiteralsTest, NumbersTakeTheSmallestKindThatHoldsThem) {
  const LiteralCase cases[] = {
      {"12", false, Variant::Integer(12)},
      {"32767", false, Variant::Integer(32767)},          // the largest Integer
      {"32768", false, Variant::Long(32768)},             // one more needs a Long
      {"-32768", false, Variant::Integer(-32768)},        // the smallest Integer
      {"-32769", false, Variant::Long(-32769)},
      {"2147483647", false, Variant::Long(2147483647)},   // the largest Long
      {"2147483648", false, Variant::Double(2147483648.0)},  // beyond it a Double
      {"12&", false, Variant::Long(12)},
      {"12%", false, Variant::Integer(12)},
      {"1.5", false, Variant::Double(1.5)},
      {"1.5#", false, Variant::Double(1.5)},
      {"1.5!", false, Variant::Single(1.5F)},
      {"1e3", false, Variant::Double(1000.0)},
      {"+7", false, Variant::Integer(7)},
      {"&HFFFF", false, Variant::Integer(-1)},            // four hex digits are the Integer's bits
      {"&H10000", false, Variant::Long(65536)},
      {"&H80000005&", false, Variant::Long(static_cast<std::int32_t>(0x80000005u))},
      {"&HFF&", false, Variant::Long(255)},
  };
  for (const auto& c : cases) {
    auto v = ParseLiteral(c.token, c.quoted);
    ASSERT_TRUE(v.has_value()) << c.token;
    EXPECT_EQ(*v, c.expected) << c.token;
  }
}

TEST(ValueLiteralsTest, WordsDatesAndTexts) {
  const LiteralCase cases[] = {
      {"True", false, Variant::Boolean(true)},
      {"FALSE", false, Variant::Boolean(false)},
      {"Empty", false, Variant()},
      {"null", false, Variant::Null()},
      {"Nothing", false, Variant::Object(nullptr)},
      {"ccDate", false, Variant::Long(3)},
      {"vvEOY_Menos1", false, Variant::Long(15)},
      {"#1998-02-20#", false, Variant::Date(35846)},
      {"#1998-02-20 12:00#", false, Variant::Date(35846.5)},
      {"#06:00#", false, Variant::Date(0.25)},
      {"12,5", true, Variant::String(u"12,5")},  // quoted: a text, whatever it holds
      {"", true, Variant::String(u"")},
      {"a\"b", true, Variant::String(u"a\"b")},
  };
  for (const auto& c : cases) {
    auto v = ParseLiteral(c.token, c.quoted);
    ASSERT_TRUE(v.has_value()) << c.token;
    EXPECT_EQ(*v, c.expected) << c.token;
  }
}

TEST(ValueLiteralsTest, ThingsThatAreNoLiteral) {
  const char* bad[] = {
      "12,5",          // a comma is no decimal point in a script
      "abc",           // no such word or enumeration member
      "70000%",        // does not fit an Integer
      "3000000000&",   // does not fit a Long
      "1.5&",          // a Long suffix on a fraction
      "1e",            // exponent without digits
      "&H",            // hex without digits
      "&H123456789",   // more than 32 bits
      "#1998-02-30#",  // no such day
      "#1998-2-20#",   // the month has two digits
      "#98-02-20#",    // the year has four
      "#1998-02-20 9:30#",  // the hour has two
      "#24:00#",       // no such hour
      "#1998-02-20",   // the token must end with #
      "#1998#",        // a year alone
      ".",
      "-",
  };
  for (const char* token : bad) EXPECT_FALSE(ParseLiteral(token, false).has_value()) << token;
  EXPECT_FALSE(ParseLiteral("\xC3(", true).has_value()) << "a text that is not UTF-8";
}

TEST(ValueLiteralsTest, TranscriptFormsOfEachKind) {
  struct Case {
    Variant v;
    const char* value;
    const char* argument;
  } cases[] = {
      {Variant::Integer(12), "Integer 12", "12"},
      {Variant::Long(2147483647), "Long 2147483647", "2147483647"},
      {Variant::Double(12.5), "Double 12.5", "12.5"},
      {Variant::Double(0.1), "Double 0.1", "0.1"},
      // As the platform writes a number as text: 15 significant digits for a
      // Double, 7 for a Single, the exponent only beyond them.
      {Variant::Double(1000000), "Double 1000000", "1000000"},
      {Variant::Double(123456789012345.0), "Double 123456789012345", "123456789012345"},  // 15 digits
      {Variant::Double(1e15), "Double 1E+15", "1E+15"},                                    // 16 would be needed
      {Variant::Double(0.1 + 0.2), "Double 0.3", "0.3"},
      {Variant::Double(-0.00001), "Double -1E-05", "-1E-05"},
      {Variant::Single(1.1F), "Single 1.1", "1.1"},
      {Variant::Single(10.0F / 3.0F), "Single 3.333333", "3.333333"},
      {Variant::String(u"12.5"), "String \"12.5\"", "\"12.5\""},
      {Variant::String(u"di \"no\""), "String \"di \"\"no\"\"\"", "\"di \"\"no\"\"\""},
      {Variant::Date(35846), "Date 1998-02-20", "#1998-02-20#"},
      {Variant::Date(35846.75), "Date 1998-02-20 18:00:00", "#1998-02-20 18:00:00#"},
      {Variant::Boolean(true), "Boolean True", "True"},
      {Variant(), "Empty", "Empty"},
      {Variant::Null(), "Null", "Null"},
      {Variant::Object(std::make_shared<Font>(u"Arial", 8.25, true)), "Font \"Arial\" 8.25 bold",
       "Font \"Arial\" 8.25 bold"},
      {Variant::Object(nullptr), "Nothing", "Nothing"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatValue(c.v), c.value);
    EXPECT_EQ(FormatArgument(c.v), c.argument);
  }
}

// Control characters never reach a transcript raw: in a quoted text they
// stand outside the quotes as {U+XXXX}, elsewhere in a line as the same.
TEST(ValueLiteralsTest, ControlCharactersAreWrittenEscaped) {
  struct Case {
    std::string utf8;
    const char* quoted;
  } cases[] = {
      {"a\tb", R"("a"{U+0009}"b")"},
      {"\n", R"(""{U+000A}"")"},
      {std::string("x\0y", 3), R"("x"{U+0000}"y")"},
      {"\x1b\x7f", R"(""{U+001B}""{U+007F}"")"},
      {"\xc2\x85", R"(""{U+0085}"")"},               // a control character of Latin-1
      {"\xc2\xa0\xc3\xb1", "\"\xc2\xa0\xc3\xb1\""},  // a no-break space and a letter are no control characters
      {"di \"no\"\r", R"("di ""no"""{U+000D}"")"},
      {"\xff", "\"\xef\xbf\xbd\""},  // a byte that is not UTF-8 is U+FFFD
  };
  for (const auto& c : cases) EXPECT_EQ(Quote(c.utf8), c.quoted) << c.quoted;
  EXPECT_EQ(FormatValue(Variant::String(u"a\tb")), R"(String "a"{U+0009}"b")");
}

TEST(TokenizeTest, SplitsWordsQuotesDatesAndEquals) {
  auto t = Tokenize(R"(f.Text="a ""b"" c"  =#1998-02-20 10:30#   x)");
  ASSERT_EQ(t.size(), 6u);
  EXPECT_EQ(t[0].kind, Token::Word);
  EXPECT_EQ(t[0].text, "f.Text");
  EXPECT_EQ(t[1].kind, Token::Equals);
  EXPECT_EQ(t[2].kind, Token::Quoted);
  EXPECT_EQ(t[2].text, "a \"b\" c");
  EXPECT_EQ(t[3].kind, Token::Equals);
  EXPECT_EQ(t[4].kind, Token::Word);
  EXPECT_EQ(t[4].text, "#1998-02-20 10:30#");
  EXPECT_EQ(t[5].text, "x");
  EXPECT_THROW(Tokenize(R"(type "abc)"), ScriptError);
  EXPECT_THROW(Tokenize("set f.MinDate = #1998-02-20"), ScriptError);
  EXPECT_TRUE(Tokenize("   ").empty());
}

class ScriptHostTest : public ::testing::Test, protected ScriptRun {
 protected:
  using ScriptRun::Run;
};

TEST_F(ScriptHostTest, AMemberFailureIsAnErrorLineAndTheScriptGoesOn) {
  const std::string text = Run(
      "add kivinput f\n"
      "set f.TypeInput = ccInteger\n"
      "get f.MaxNum\n"
      "set f.MaxNum = 5\n"
      "get f.MaxNum\n");
  EXPECT_EQ(status, 0);
  EXPECT_NE(text.find("\nerror 6 Overflow"), std::string::npos) << text;
  EXPECT_NE(text.find("get f.MaxNum = Integer 5\n"), std::string::npos) << text;
}

TEST_F(ScriptHostTest, ABadLineStopsTheScriptNamingItsLine) {
  const std::string text = Run(
      "# a comment\n"
      "\n"
      "add kivinput f\n"
      "get g.Text\n"
      "get f.Text\n");
  EXPECT_EQ(status, 2);
  EXPECT_EQ(errors, "t.kvs, line 4: unknown control \"g\"\n");
  EXPECT_EQ(text.find("get f.Text"), std::string::npos) << "nothing runs after the bad line";
}

TEST_F(ScriptHostTest, AnInteractiveSessionReportsABadLineAndGoesOn) {
  std::istringstream in("bogus\nadd kivinput f\nget f.Dec\n");
  std::ostringstream err;
  EXPECT_EQ(host.Run(in, "stdin", err, true), 0);
  EXPECT_EQ(err.str(), "stdin, line 1: unknown command \"bogus\"\n");
  EXPECT_NE(out.str().find("get f.Dec = Integer 2"), std::string::npos) << out.str();
}

TEST_F(ScriptHostTest, RegisteredCommandsGetTheRestOfTheLine) {
  std::vector<std::string> seen;
  host.Register("Save", [&](ScriptHost& h, const CommandLine& line) {
    seen.push_back(line.keyword + "|" + std::string(line.rest) + "|" + std::to_string(line.tokens.size()));
    h.Out().Line("saved");
    if (line.tokens.size() != 1) throw ScriptError("save needs one FILE");
  });
  const std::string text = Run("save  \"my form.json\"  \nsave\n");
  EXPECT_EQ(seen, (std::vector<std::string>{"save|\"my form.json\"|1", "save||0"}));
  EXPECT_EQ(text, "saved\nsaved\n");
  EXPECT_EQ(status, 2);
  EXPECT_EQ(errors, "t.kvs, line 2: save needs one FILE\n");
}

TEST_F(ScriptHostTest, AReplacementCommandCanWrapTheOneItReplaces) {
  EXPECT_FALSE(static_cast<bool>(host.Handler("nonesuch")));
  ScriptHost::Command echo = host.Handler("ECHO");
  ASSERT_TRUE(static_cast<bool>(echo));
  host.Register("echo", [echo](ScriptHost& h, const CommandLine& line) {
    if (line.rest != "skip") echo(h, line);
  });
  EXPECT_EQ(Run("echo one\necho skip\necho two\n"), "one\ntwo\n");
}

TEST_F(ScriptHostTest, TheTranscriptHoldsNoRawControlCharacter) {
  const std::string text = Run(
      "add kivinput f\n"
      "set f.Text = \"a\tb\"\n"
      "get f.Text\n"
      "echo x\x01y\n");
  EXPECT_NE(text.find("get f.Text = String \"a\"{U+0009}\"b\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("x{U+0001}y\n"), std::string::npos) << text;
  for (const char c : text) {
    EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << "a raw control character " << int(c);
  }
}

TEST_F(ScriptHostTest, AControlNameIsAnIdentifier) {
  const struct {
    std::string line;
    bool taken;
  } cases[] = {
      {"add kivinput txt_Fecha2", true},
      {"add button " + std::string(40, 'b'), true},  // the longest name
      {"add button " + std::string(41, 'b'), false},
      {"add kivinput \"txtA\"", false},                // a quoted name is no name
      {"add kivinput 2txt", false},
      {"add kivinput _txt", false},
      {"add kivinput txt.A", false},
      {"add kivinput txt\x01", false},
      {"add kivinput txtA\xc3\xb1o", false},
  };
  for (const auto& c : cases) {
    ScriptRun fresh;
    fresh.Run(c.line + "\necho after\n");
    if (c.taken) {
      EXPECT_EQ(fresh.status, 0) << c.line << ": " << fresh.errors;
      continue;
    }
    EXPECT_EQ(fresh.status, 2) << c.line;
    EXPECT_NE(fresh.errors.find("t.kvs, line 1: not a control name (ASCII letters, digits and underscores, "
                                "starting with a letter, at most 40 characters): "),
              std::string::npos)
        << fresh.errors;
    EXPECT_EQ(fresh.errors.find('\x01'), std::string::npos) << "the message quotes the name escaped";
  }
}

TEST_F(ScriptHostTest, HandlersAssignByReferenceArgumentsAfterTheEventLine) {
  const std::string text = Run(
      "add kivinput f\n"
      "on f.KeyPress set KeyAscii = 66\n"
      "focus f\n"
      "type \"a\"\n"
      "get f.Text\n");
  EXPECT_EQ(status, 0) << errors;
  EXPECT_NE(text.find("event f.KeyPress KeyAscii=97\n"), std::string::npos) << text;
  EXPECT_NE(text.find("get f.Text = String \"B\"\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace kiv::host

namespace kiv::host {
namespace {

// A word of a megabyte is quoted in its error as a short excerpt with its
// length, not whole; the message stays short whatever the script holds.
TEST(LongLinesTest, AnOversizedWordIsQuotedAsAnExcerptWithItsLength) {
  const std::string word(1000000, 'A');
  struct Row {
    const char* why;
    std::string script;
    std::string says;  // what the message starts with, after "t.kvs, line N: "
  };
  const Row rows[] = {
      {"an unknown command", word + "\n", "unknown command \"AAAA"},
      {"an unknown control", "get " + word + ".Text\n", "unknown control \"AAAA"},
      {"an unknown property", "add kivinput f\nget f." + word + "\n", "f has no property or method \"AAAA"},
      {"no value", "add kivinput f\nset f.Dec = " + word + "\n", "not a value: AAAA"},
      {"an unknown key", "key " + word + "\n", "unknown key \"AAAA"},
  };
  for (const Row& r : rows) {
    ScriptRun run;
    run.Run(r.script);
    EXPECT_EQ(run.status, 2) << r.why;
    EXPECT_LT(run.errors.size(), 200u) << r.why;
    const std::size_t colon = run.errors.find(": ");
    ASSERT_NE(colon, std::string::npos) << r.why << ": " << run.errors;
    EXPECT_EQ(run.errors.substr(colon + 2, r.says.size()), r.says) << r.why << ": " << run.errors;
    EXPECT_NE(run.errors.find("... (1000000 bytes)"), std::string::npos) << r.why << ": " << run.errors;
  }
}

// The longest line a script may hold: a longer one is a bad line with its
// number (read through, not held), and reading goes on or stops as after
// any other bad line.
TEST(LongLinesTest, ALineOverTheBoundIsRefusedWithItsNumber) {
  constexpr std::size_t kMax = ScriptHost::kMaxLineBytes;
  const std::string atTheBound = "echo " + std::string(kMax - 5, 'b');    // kMax bytes: taken
  const std::string overTheBound = "echo " + std::string(kMax - 4, 'c');  // one byte more
  const std::string script = "echo one\n" + overTheBound + "\necho two\n" + atTheBound + "\n" + overTheBound;

  std::ostringstream out, err;
  ScriptHost host(out);
  std::istringstream in(script);
  EXPECT_EQ(host.Run(in, "t.kvs", err, false, true), 2);
  EXPECT_EQ(out.str(), "one\ntwo\n" + atTheBound.substr(5) + "\n");
  const std::string refusal = ": the line is " + std::to_string(kMax + 1) + " bytes long, more than the " +
                              std::to_string(kMax) + " a line may hold: echo cccc";
  const std::string length = "... (" + std::to_string(kMax + 1) + " bytes)\n";
  const std::string errors = err.str();
  EXPECT_LT(errors.size(), 400u) << "the line is not quoted whole";
  EXPECT_EQ(errors.find("t.kvs, line 2" + refusal), 0u) << errors;
  EXPECT_NE(errors.find("\nt.kvs, line 5" + refusal), std::string::npos) << "the last line, without a line feed";
  EXPECT_NE(errors.find(length), std::string::npos) << "the whole line's length: " << errors;

  ScriptRun stops;
  EXPECT_EQ(stops.Run(script), "one\n");
  EXPECT_EQ(stops.status, 2);
  EXPECT_EQ(stops.errors.find("t.kvs, line 2" + refusal), 0u) << stops.errors;
}

// Errors go to standard error with the script's control characters escaped.
TEST(LongLinesTest, AnErrorShowsTheScriptsControlCharactersEscaped) {
  ScriptRun run;
  run.Run("\x1b]0;title\x07\x1b[2J\n");
  EXPECT_EQ(run.errors, "t.kvs, line 1: unknown command \"{U+001B}]0;title{U+0007}{U+001B}[2J\"\n");
}

}  // namespace
}  // namespace kiv::host
