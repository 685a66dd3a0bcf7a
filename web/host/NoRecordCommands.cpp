// The record commands in the browser: the records library (SQLite and
// PostgreSQL clients) has no browser build, so db, record and delete say so,
// and press clicks its button as everywhere, with no record to submit.

#include "apps/host/RecordCommands.h"

#include "apps/host/Script.h"

namespace kiv::host {

void RegisterRecordCommands(ScriptHost& host) {
  for (const char* keyword : {"db", "record", "delete"}) {
    host.Register(keyword, [](ScriptHost&, const CommandLine& line) {
      throw ScriptError(line.keyword + ": the web front end keeps no records (the records library has no browser build)");
    }, std::string(keyword) + " ...", "not on the web front end: it keeps no records");
  }
  host.Register(
      "press",
      [](ScriptHost& h, const CommandLine& line) {
        if (line.tokens.size() != 1 || line.tokens[0].kind == Token::Equals || line.tokens[0].text.empty()) {
          throw ScriptError("usage: press NAME");
        }
        const std::string& name = line.tokens[0].text;
        if (!h.Front().ButtonTag(name)) throw ScriptError("no button named " + name);
        h.Front().Press(name, h.ToolkitDelivery());
      },
      "press NAME", "clicks a button (the focus goes to it first)");
}

}  // namespace kiv::host
