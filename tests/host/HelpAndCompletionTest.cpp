// The host for people: help from the table of commands (and the header that
// documents the same syntaxes), going on after bad lines, and what Tab
// completes in a session.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/host/Completion.h"
#include "apps/host/Script.h"
#include "tests/host/ScriptRun.h"

namespace kiv::host {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(HelpTest, ListsEveryCommandOnOneLineAndShowsTheSyntaxOfOne) {
  ScriptRun run;
  const std::vector<std::string> list = Lines(run.Run("help\n"));
  const std::vector<std::string> keywords = run.host.Keywords();
  ASSERT_EQ(list.size(), keywords.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].substr(0, keywords[i].size() + 1), keywords[i] + " ") << "a summary follows each keyword";
  }
  EXPECT_EQ(run.Run("help SET\n"),
            "usage: set NAME.PROP = VALUE\n"
            "usage: set NAME = VALUE\n"
            "puts a property by name (NAME alone: the default member, Text)\n");
  run.Run("help nothing\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors, "t.kvs, line 1: unknown command \"nothing\"\n");
}

TEST(HelpTest, ACommandRegisteredWithoutHelpShowsItsKeyword) {
  ScriptRun run;
  run.host.Register("export", [](ScriptHost&, const CommandLine&) {});
  EXPECT_EQ(run.host.Help("export"), std::vector<std::string>{"usage: export"});
}

// Every syntax that help shows stands at the start of a line of the command
// list in Script.h, so the two cannot drift apart.
TEST(HelpTest, TheHeaderDocumentsEverySyntaxHelpShows) {
  std::ifstream in(std::string(KIVINPUT_EXAMPLES_DIR) + "/../apps/host/Script.h");
  ASSERT_TRUE(in) << "Script.h not found";
  std::vector<std::string> header;
  for (std::string line; std::getline(in, line);) header.push_back(line);
  ScriptRun run;
  for (const std::string& keyword : run.host.Keywords()) {
    for (const std::string& row : run.host.Help(keyword)) {
      if (row.rfind("usage: ", 0) != 0) continue;
      const std::string documented = "//   " + row.substr(7);
      bool found = false;
      for (const std::string& h : header) {
        const bool starts = h.rfind(documented, 0) == 0;
        found = found || (starts && (h.size() == documented.size() || h[documented.size()] == ' '));
      }
      EXPECT_TRUE(found) << "Script.h does not document \"" << row.substr(7) << "\"";
    }
  }
  // And the other way round: each command the list documents is registered.
  const std::vector<std::string> keywords = run.host.Keywords();
  for (const std::string& h : header) {
    if (h.rfind("// FILE (one word", 0) == 0) break;  // the end of the list
    if (h.size() < 6 || h.rfind("//   ", 0) != 0 || h[5] < 'a' || h[5] > 'z') continue;
    const std::string word = h.substr(5, h.find(' ', 5) - 5);
    EXPECT_NE(std::find(keywords.begin(), keywords.end(), word), keywords.end())
        << "Script.h documents \"" << word << "\", which help does not know";
  }
}

TEST(KeepGoingTest, ReportsEveryBadLineRunsTheRestAndFailsAtTheEnd) {
  const std::string script = "echo one\nfrobnicate\necho two\nmessages xx\necho three\n";
  std::ostringstream out, err;
  ScriptHost host(out);
  std::istringstream in(script);
  EXPECT_EQ(host.Run(in, "t.kvs", err, false, true), 2);
  EXPECT_EQ(out.str(), "one\ntwo\nthree\n");
  EXPECT_EQ(err.str(),
            "t.kvs, line 2: unknown command \"frobnicate\"\n"
            "t.kvs, line 4: no messages in \"xx\": es, de, en, fr, pt\n");

  // Without it the script stops at the first.
  ScriptRun stops;
  EXPECT_EQ(stops.Run(script), "one\n");
  EXPECT_EQ(stops.status, 2);

  // A script without bad lines still ends with 0.
  std::ostringstream out2, err2;
  ScriptHost clean(out2);
  std::istringstream in2("echo fine\n");
  EXPECT_EQ(clean.Run(in2, "t.kvs", err2, false, true), 0);
}

struct CompletionCase {
  const char* before;
  const char* word;
  std::vector<std::string> candidates;
  char append;
};

TEST(CompletionTest, CompletesCommandsControlsMembersAndWords) {
  ScriptRun run;
  run.Run("add kivinput txtFecha\nadd kivinput txtNota\nadd button cmdAceptar\n");
  const std::vector<CompletionCase> cases = {
      {"", "se", {"select", "set", "setref"}, ' '},
      {"  ", "MSG", {"msgbox"}, ' '},  // letter case ignored, the command's spelling written
      {"help ", "ty", {"type", "typeinfo"}, ' '},
      {"set ", "txt", {"txtFecha", "txtNota"}, '.'},  // a member follows
      {"set ", "cmd", {"cmdAceptar"}, '.'},
      {"get ", "c", {"clipboard", "cmdAceptar"}, '.'},
      {"get ", "cl", {"clipboard"}, ' '},
      {"set ", "txtFecha.max", {"txtFecha.MaxNum", "txtFecha.MaxDate", "txtFecha.MaxDateVar", "txtFecha.MaxLength"},
       ' '},
      {"call ", "txtNota.", {"txtNota.ShowAboutBox"}, ' '},  // methods only
      {"setref ", "txtNota.", {"txtNota.Font"}, ' '},        // by reference only
      {"on ", "txtNota.key", {"txtNota.KeyDown", "txtNota.KeyPress", "txtNota.KeyUp"}, ' '},
      {"focus ", "", {"txtFecha", "txtNota", "cmdAceptar"}, ' '},
      {"focus txtFecha ", "", {}, ' '},  // one name only
      {"set txtFecha.Text = ", "t", {}, ' '},  // values are not completed
      {"add ", "", {"kivinput", "button"}, ' '},
      {"add kivinput x ", "", {"tag"}, ' '},
      {"messages ", "", {"es", "de", "en", "fr", "pt"}, ' '},
      {"page ", "a", {"apply"}, ' '},
      {"page open txtFecha ", "txtN", {"txtNota"}, ' '},
      {"type ", "", {}, ' '},
  };
  for (const CompletionCase& c : cases) {
    const Completion got = Complete(run.host, c.before, c.word);
    EXPECT_EQ(got.candidates, c.candidates) << "\"" << c.before << "\" + \"" << c.word << "\"";
    if (!c.candidates.empty()) {
      EXPECT_EQ(got.append, c.append) << "\"" << c.before << "\" + \"" << c.word << "\"";
    }
  }
}

}  // namespace
}  // namespace kiv::host
