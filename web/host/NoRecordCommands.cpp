// The record commands in the browser: the records library (SQLite and
// PostgreSQL clients) has no browser build, so db, record and delete say so.

#include "apps/host/RecordCommands.h"

#include "apps/host/Script.h"

namespace kiv::host {

void RegisterRecordCommands(ScriptHost& host) {
  for (const char* keyword : {"db", "record", "delete"}) {
    host.Register(keyword, [](ScriptHost&, const CommandLine& line) {
      throw ScriptError(line.keyword + ": the web front end keeps no records (the records library has no browser build)");
    }, std::string(keyword) + " ...", "not on the web front end: it keeps no records");
  }
}

}  // namespace kiv::host
