#pragma once
// Whether what a field tells its form changes the form's file: the one rule
// every runner marks its form unsaved by (the terminal's "(changed)" and its
// question before quitting, the desktop runner's "Modified").
//
// A form file keeps each field's settings and, as its stored text, what the
// field shows. Without records, what is typed is the form's own: an edit of
// the entry (the field's Change event, its Text or SelText set) changes the
// file, as a change of a setting does. With records (a record session over
// the fields, RecordSession.h) what is typed belongs to the store: typing,
// a submit, a record shown, deleted or cleared away change the store and the
// screen, never the file; only a change of a field's settings (MaxLength,
// TypeInput, ... from a property sheet or a program) still does. The
// selection (SelStart, SelLength) is never the file's.
//
//   void Change() override {              // the field's Change event
//     if (ChangesFormFile(FieldNotice::Edited, {}, recordsKept)) form.MarkChanged();
//   }
//   void Announced(TextView property) override {
//     if (ChangesFormFile(FieldNotice::Announced, property, recordsKept)) form.MarkChanged();
//   }

#include <kivinput/platform/oleaut/Text.h>
#include <kivinput/recordform/Export.h>

namespace kiv::recordform {

enum class FieldNotice {
  Edited,     // the field's Change event: its entry was edited
  Announced,  // the field announced a change of the property named with it
};

// `property` is the announced property's name (letter case aside); it is
// not read for an Edited notice. `recordsKept`: the form's entries go to a
// record session.
KIVINPUT_RECORDFORM_EXPORT bool ChangesFormFile(FieldNotice notice, TextView property, bool recordsKept);

}  // namespace kiv::recordform
