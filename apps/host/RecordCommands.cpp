#include "apps/host/RecordCommands.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <kivinput/headless/FormStorage.h>
#include <kivinput/persistence/FormFileError.h>
#include <kivinput/recordform/FormFileEntry.h>
#include <kivinput/recordform/RecordSession.h>
#include "apps/host/Script.h"
#include "apps/host/ValueLiterals.h"

namespace kiv::host {

namespace {

using recordform::RecordMove;
using recordform::RecordOutcome;
using recordform::RecordSession;

// What the commands keep between lines: the store's place, the record
// section of the form loaded last, and the session over the front's fields.
struct RecordState {
  std::optional<std::string> where;
  bool opened = false;  // a session was opened on `where`: the store is open
  std::optional<persistence::FormRecordSpec> record;
  std::unique_ptr<RecordSession> session;
  std::vector<FrontField*> fields;  // the session's, to see when they change
  // Each field of the form loaded last, by name, with its entry as the file
  // held it (a record form has no two fields of one name).
  std::vector<std::pair<Text, recordform::FormFileEntry>> fileEntries;

  // While a store is open for the form, its entries are the store's: a save
  // writes each field's entry as the form file held it, and a field added
  // after the load the entry of a new field.
  bool RecordsKept() const { return opened && record.has_value(); }

  void KeepFileEntries(persistence::FormDocument& doc) const {
    const bool kept = RecordsKept();
    static const recordform::FormFileEntry kNewField;
    for (persistence::ControlRecord& control : doc.controls) {
      if (!control.IsKivInput()) continue;
      const recordform::FormFileEntry* entry = &kNewField;
      for (const auto& [name, e] : fileEntries) {
        if (name == control.name) entry = &e;
      }
      entry->Keep(control, kept);
    }
  }
};

[[noreturn]] void Malformed(const std::string& what) { throw ScriptError(what); }

void Line(ScriptHost& h, std::string_view kind, const Text& message) {
  std::string line(kind);
  if (!message.empty()) {
    line += ' ';  // appended piece by piece: g++ 12 at -O3 warns falsely of "..." + a temporary
    line += ToUtf8(message);
  }
  h.Out().Line(line);
}

// The session over the front's fields now; made again when the fields
// changed since (a field added, a form loaded). Throws RecordsError.
RecordSession& SessionFor(ScriptHost& h, RecordState& s) {
  if (!s.where) throw records::RecordsError(records::ErrorKind::Storage, "No store is open: db FILE first");
  if (!s.record) {
    throw records::RecordsError(records::ErrorKind::Storage,
                                "The form has no record section: load a form file that names its table");
  }
  std::vector<FrontField*> fields = h.Front().Fields();
  if (s.session == nullptr || fields != s.fields) {
    s.session.reset();
    std::vector<recordform::RecordField> recordFields;
    for (FrontField* f : fields) recordFields.push_back({f->ControlName(), &f->Control()});
    s.session = RecordSession::Open(*s.where, *s.record, std::move(recordFields));
    s.fields = std::move(fields);
    s.opened = true;
  }
  return *s.session;
}

bool SameButton(const persistence::FormRecordSpec& record, std::string_view name) {
  return !record.submitButton.empty() && AsciiLower(ToUtf8(record.submitButton)) == AsciiLower(name);
}

// The record on the screen: its position, then each field as it shows it.
void WriteShown(ScriptHost& h, RecordSession& session, const Text& position) {
  Line(h, "shown", position);
  for (const recordform::RecordField& f : session.Fields()) {
    h.Out().Line("field " + ToUtf8(f.name) + " " + Quote(ToUtf8(f.control->GetText())));
  }
}

void WriteOutcome(ScriptHost& h, RecordSession& session, const RecordOutcome& r) {
  switch (r.kind) {
    case RecordOutcome::Stored:
      Line(h, "stored", r.message);
      Line(h, "record", session.Position());
      break;
    case RecordOutcome::Updated: Line(h, "stored", r.message); break;
    case RecordOutcome::Refused: {
      const Text& name = session.Fields().at(r.field).name;
      Line(h, "refused", r.message.empty() ? name : name + u" " + r.message);
      break;
    }
    case RecordOutcome::Shown: WriteShown(h, session, r.message); break;
    case RecordOutcome::Deleted:
      Line(h, "deleted", r.message);
      WriteShown(h, session, session.Position());
      break;
    case RecordOutcome::Kept:
    case RecordOutcome::Empty: Line(h, "kept", r.message); break;
    case RecordOutcome::Failed: Line(h, "failed", r.message); break;
  }
}

// Runs a command's work on the session; a failure of the store is a line.
template <class Work>
void WithSession(ScriptHost& h, RecordState& s, Work&& work) {
  try {
    RecordSession& session = SessionFor(h, s);
    work(session);
  } catch (const records::RecordsError& e) {
    s.session.reset();
    Line(h, "failed", FromUtf8(e.what()));
  }
  h.Front().Idle();  // what the toolkit posted meanwhile
}

std::string OneWord(const CommandLine& line, std::string_view usage) {
  if (line.tokens.size() != 1 || line.tokens[0].kind == Token::Equals || line.tokens[0].text.empty()) {
    Malformed("usage: " + std::string(usage));
  }
  return line.tokens[0].text;
}

}  // namespace

void RegisterRecordCommands(ScriptHost& host) {
  auto state = std::make_shared<RecordState>();
  host.SetSaveRule([state](persistence::FormDocument& doc) { state->KeepFileEntries(doc); });

  host.Register(
      "db",
      [state](ScriptHost& h, const CommandLine& line) {
        const std::string where = OneWord(line, "db FILE|postgresql://...");
        state->session.reset();
        state->where = where;
        state->opened = false;
        WithSession(h, *state, [&](RecordSession& session) {
          h.Out().Line("db " + session.Store().Where() + ", table " + session.Schema().table);
          Line(h, "record", session.Position());
        });
      },
      "db FILE|postgresql://...",
      "opens the store of the form's records (a SQLite file, or a PostgreSQL server)");

  host.Register(
      "press",
      [state](ScriptHost& h, const CommandLine& line) {
        const std::string name = OneWord(line, "press NAME");
        if (!h.Front().ButtonTag(name)) Malformed("no button named " + name);
        if (!h.Front().Press(name, h.ToolkitDelivery())) return;
        if (!state->record || !state->where) return;
        if (!SameButton(*state->record, name)) return;
        WithSession(h, *state, [&](RecordSession& session) { WriteOutcome(h, session, session.Submit()); });
      },
      "press NAME", "clicks a button; the record's submit button submits the form");

  host.Register(
      "record",
      [state](ScriptHost& h, const CommandLine& line) {
        static constexpr std::string_view kUsage = "record first|previous|next|last|new [yes|no]";
        const auto word = [&](std::size_t i) {
          if (line.tokens[i].kind == Token::Equals || line.tokens[i].text.empty()) Malformed("usage: " + std::string(kUsage));
          return AsciiLower(line.tokens[i].text);
        };
        if (line.tokens.empty() || line.tokens.size() > 2) Malformed("usage: " + std::string(kUsage));
        const std::string where = word(0);
        // The answer to the question a move asks before it drops an entry not
        // stored; without one, No, the runners' default: nothing is lost.
        const std::string answer = line.tokens.size() == 2 ? word(1) : "no";
        if (answer != "yes" && answer != "no") Malformed("usage: " + std::string(kUsage));
        RecordMove move = RecordMove::First;
        if (where == "first") {
          move = RecordMove::First;
        } else if (where == "previous") {
          move = RecordMove::Previous;
        } else if (where == "next") {
          move = RecordMove::Next;
        } else if (where == "last") {
          move = RecordMove::Last;
        } else if (where == "new") {
          move = RecordMove::New;
        } else {
          Malformed("usage: " + std::string(kUsage));
        }
        WithSession(h, *state, [&](RecordSession& session) {
          const RecordOutcome r = session.Move(move, [&](const Text& question) {
            h.Out().Line("question " + Quote(ToUtf8(question)) + " " + answer);
            return answer == "yes";
          });
          WriteOutcome(h, session, r);
        });
      },
      "record first|previous|next|last|new [yes|no]",
      "shows another stored record, or a new empty one; an entry not stored is dropped only when the "
      "question is answered yes");

  host.Register(
      "delete",
      [state](ScriptHost& h, const CommandLine& line) {
        const std::string word = AsciiLower(OneWord(line, "delete yes|no"));
        if (word != "yes" && word != "no") Malformed("usage: delete yes|no");
        WithSession(h, *state, [&](RecordSession& session) {
          const RecordOutcome r = session.Delete([&](const Text& question) {
            h.Out().Line("question " + Quote(ToUtf8(question)) + " " + word);
            return word == "yes";
          });
          WriteOutcome(h, session, r);
        });
      },
      "delete yes|no", "deletes the shown record, the question answered as given");

  // While the store is open a save keeps the form file's entries (the rule
  // above); what it writes is the same command's.
  host.Register("save", host.Handler("save"), "save FILE",
                "writes the form to a form file (with a store open: each field's entry as the file held it)");

  // A load replaces the form and its fields: the session goes with them, and
  // the new form's record section is the file's.
  ScriptHost::Command load = host.Handler("load");
  host.Register("load", [state, load](ScriptHost& h, const CommandLine& line) {
    state->session.reset();
    state->fields.clear();
    load(h, line);
    state->record.reset();
    state->fileEntries.clear();
    try {
      persistence::FormDocument doc = persistence::ReadFormFile(std::filesystem::path(line.tokens.at(0).text));
      state->record = std::move(doc.record);
      for (const persistence::ControlRecord& control : doc.controls) {
        if (control.IsKivInput()) state->fileEntries.emplace_back(control.name, recordform::FormFileEntry(control));
      }
    } catch (const persistence::FormFileError&) {
      // The load itself refused the file and wrote why; the old form has none.
    }
  });
}

}  // namespace kiv::host
