#pragma once
// The scripted host's record commands: the form's entries stored as records
// of its table (kivinput/recordform/RecordSession.h), on either front end.
//
//   db FILE|postgresql://...    opens the store for the form's record section
//                               (a loaded form file of version 3 with
//                               "record"); the table is made or completed
//   press NAME                  clicks a button as a person does: the focus
//                               goes to it first, and the click happens only
//                               when it keeps the focus; the record's submit
//                               button then submits the form
//   record first|previous|next|last|new [yes|no]   shows another record;
//                               when the move would drop an entry not stored
//                               it asks first, answered as given (no when
//                               not given, as the runners' default: the
//                               entry stays, "kept")
//   delete yes|no               deletes the shown record, the question
//                               answered as given
//
// Transcript lines:
//   db WHERE, table TABLE               the store is open (WHERE as the store
//                                       names itself)
//   stored MESSAGE                      "stored Registro 2 guardado" (or
//                                       "actualizado" for a shown record)
//   refused NAME [MESSAGE]              the field that stopped a submit, after
//                                       what its check did (its message box or
//                                       Error event)
//   shown POSITION                      "shown Registro 1 de 2", then one
//   field NAME "TEXT"                   line for each field as it shows now
//   question "TEXT" yes|no              the question before a delete, or
//                                       before a move drops an entry not
//                                       stored ("El registro no está
//                                       guardado. ¿Descartar los cambios?")
//   deleted MESSAGE, then shown...      the record now in its place
//   kept MESSAGE                        nothing to store or delete, or "no"
//                                       (to a delete or to a move)
//   record POSITION                     after a store: where the form stands
//   failed MESSAGE                      the store failed; nothing changed
// A load replaces the form: an open store stays open for the new form.
// While a store is open for the form (a `db` that opened it, and a loaded
// form with a record section) the fields' entries are the store's: `save`
// writes each loaded field's entry ("Text", "SelText", "SelStart",
// "SelLength") as the form file held it, whatever the fields show, and a
// field added after the load with the entry of a new field
// (kivinput/recordform/FormFileEntry.h); every other setting as the field
// has it. Without a store `save` writes what the fields hold.

namespace kiv::host {

class ScriptHost;

void RegisterRecordCommands(ScriptHost& host);

}  // namespace kiv::host
