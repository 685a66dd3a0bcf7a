#pragma once
// The record session of a form: what the clerk enters is stored as records
// of the form's table, and stored records are shown again, changed and
// deleted. Every front end (the scripted host, the terminal, the desktop
// runner) runs its form's records through one session; none has a record
// loop of its own.
//
//   RecordSession session(records::OpenStore("admision.db"), *doc.record, fields);
//   // the submit button's click, or the runner's submit key:
//   const RecordOutcome r = session.Submit();
//   statusLine = r.message;                 // "Registro 12 guardado"
//   positionLine = session.Position();      // "Registro nuevo (12 guardados)"
//   session.Move(RecordMove::Previous);     // "Registro 12 de 12"
//   session.Delete([&](const Text& q) { return AskYesNo(q); });
//
// Submit. Every field in tab order is tested with IsAcceptable. The first
// one that is not acceptable gets the focus (through its box, so through the
// form's focus rules) and then its check runs as on a focus loss
// (KivInput::CheckAsOnFocusLoss): its message box, or its Error event in
// event mode (which the front end shows as it shows every Error), and
// nothing is stored. A field whose entry has no value of its type
// (HasEntryWithoutValue: an unbounded number field that the check lets
// through) is refused after that, with the focus there and a message naming
// it, so that nothing the clerk typed is stored as NULL. When all pass, the
// record is stored in one transaction (kivinput/records/Store.h) with the typed
// values (StoredValueOf); a new record then clears the form for the next one
// and the focus goes to the first field; a record shown by browsing is
// updated and stays shown. A form where nothing at all is entered stores
// nothing ("No hay nada que guardar: el formulario está vacío").
//
// A new record keeps one entry id until the store confirms it: a submit
// that failed (a lost connection) and is tried again stores the record once.
// A failure of the store leaves everything on the screen as it was and is
// the outcome's message.
//
// Browsing goes by the order of entry. Next after the last record, and a
// delete of the last, give a new empty record; Previous from a new record
// shows the last. Records that other counters add or delete meanwhile are
// seen at the next move. A move that would put other values in the fields
// while they hold an entry not stored (HasUnsavedEntry) asks first
// (DiscardEntryQuestion); only a yes drops the entry, and anything else
// keeps it, the fields and the focus as they were.
//
// The texts are Spanish, like the fields' own messages:
//   "Registro N guardado"       a new record stored, N its position
//   "Registro N actualizado"    a shown record changed
//   "Registro N borrado"        deleted after the question
//   "¿Borrar el registro N?"    the question
//   "Registro N de M"           the position of a shown record
//   "Registro nuevo (M guardados)"  a new record being entered
//   "No hay registros"          a move with an empty table
//   "El registro no está guardado. ¿Salir sin guardarlo?"
//                               the question before quitting with an unsaved entry
//   "El registro no está guardado. ¿Descartar los cambios?"
//                               the question before a move drops an unsaved entry

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <kivinput/persistence/FormFile.h>
#include <kivinput/recordform/Export.h>
#include <kivinput/recordform/RecordFields.h>
#include <kivinput/records/Store.h>

namespace kiv::recordform {

enum class RecordMove { First, Previous, Next, Last, New };

struct KIVINPUT_RECORDFORM_EXPORT RecordOutcome {
  enum Kind {
    Stored,     // a new record
    Updated,    // the shown record
    Refused,    // a field was not acceptable: `field` is its index
    Shown,      // a move showed a record, or a new empty one
    Deleted,    // the shown record, after the question
    Kept,       // nothing entered to store, the question answered no, or nothing to delete
    Empty,      // a move with no records: nothing changed
    Failed,     // the store or a field failed: `message` says why; nothing changed
  };
  Kind kind = Failed;
  std::size_t field = 0;      // Refused: the field's index in tab order
  std::int64_t position = 0;  // Stored, Updated, Shown, Deleted: the record's 1-based position (0: a new record)
  records::Key key = 0;       // Stored, Updated, Shown, Deleted: its key (0: a new record)
  Text message;               // for the status line; empty for a refusal the field reported itself
};

class KIVINPUT_RECORDFORM_EXPORT RecordSession {
 public:
  // Makes the table fit the form (Store::EnsureTable): RecordsError when it
  // cannot (a column of another type, a bad name, no store), naming the
  // table and the column. The fields, in tab order, must outlive the
  // session.
  RecordSession(std::unique_ptr<records::Store> store, persistence::FormRecordSpec record,
                std::vector<RecordField> fields);
  ~RecordSession();
  RecordSession(const RecordSession&) = delete;
  RecordSession& operator=(const RecordSession&) = delete;

  // OpenStore(where) and the session on it.
  static std::unique_ptr<RecordSession> Open(const std::string& where, persistence::FormRecordSpec record,
                                             std::vector<RecordField> fields);

  const persistence::FormRecordSpec& Record() const { return record_; }
  const records::TableSchema& Schema() const { return schema_; }
  const std::vector<RecordField>& Fields() const { return fields_; }
  records::Store& Store() { return *store_; }

  // Whether `control` (letter case aside) is the record's submit button.
  bool IsSubmitButton(TextView control) const;

  RecordOutcome Submit();
  // Shows another record, or a new empty one. When the fields hold an
  // entry not stored and the move would replace it (another record, or the
  // form cleared for a new one), `discard` is asked DiscardEntryQuestion()
  // first: unless it answers yes (no `discard` answers no) nothing moves and
  // the outcome is Kept, the entry and the focus as they were (its message
  // the position). A move that goes nowhere (Previous on the first record, New on a
  // new one) keeps the entry and asks nothing.
  RecordOutcome Move(RecordMove move, const std::function<bool(const Text& question)>& discard = {});
  // Deletes the shown record when `confirm` answers the question yes.
  RecordOutcome Delete(const std::function<bool(const Text& question)>& confirm);

  // The key of the record shown; nullopt while a new one is entered.
  std::optional<records::Key> ShownKey() const { return shown_; }
  // Whether the fields hold an entry that is not stored: some field's text
  // differs from what the session last put there or found there (the
  // fields as the session opened, a record shown, the form cleared, a
  // record stored or updated). A new record with anything typed, or a shown
  // record changed and not submitted; not an empty new record, an unchanged
  // shown one, or the form right after a submit. A runner asks
  // UnsavedEntryQuestion() before it quits when this holds; Move asks
  // DiscardEntryQuestion() itself.
  bool HasUnsavedEntry() const;
  static const Text& UnsavedEntryQuestion();
  static const Text& DiscardEntryQuestion();

  // "Registro 3 de 12" or "Registro nuevo (12 guardados)", as of the last
  // operation (a failing store leaves the last one known).
  const Text& Position() const { return position_; }

 private:
  void ClearFields();
  // What the fields show now, as the entry stored or shown.
  void RememberFields();
  void Show(records::Key key);
  // Reads the keys and sets position_; the 0-based index of the shown key.
  std::int64_t RefreshPosition(const std::vector<records::Key>& keys);
  RecordOutcome ShownOutcome(RecordOutcome::Kind kind, const std::vector<records::Key>& keys);

  std::unique_ptr<records::Store> store_;
  persistence::FormRecordSpec record_;
  std::vector<RecordField> fields_;
  records::TableSchema schema_;
  std::string table_;
  std::optional<records::Key> shown_;
  records::EntryId entry_;  // of the new record on the screen
  Text position_;
  std::vector<Text> seen_;  // each field's text as last remembered
};

}  // namespace kiv::recordform
