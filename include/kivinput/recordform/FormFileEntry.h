#pragma once
// What a form file keeps of a field's entry when the form is saved: the one
// rule every runner's save follows (the terminal's F2, the desktop runner's
// Save), beside FormChanges.h, which says when the form is unsaved.
//
// A form file holds, among a field's settings, its entry: the stored text
// ("Text"), the selected part of it ("SelText") and where the selection
// stands ("SelStart", "SelLength"). Without records the entry is the form's
// own and a save writes what the field shows, as it always did. With
// records (a record session over the fields) what the field shows is a
// clerk's entry or a stored record, the store's and not the form's: a save
// writes the entry the file held when the form was read, so the next clerk
// opens the form as the designer left it. Every other setting (MaxLength,
// Mask, Font, ... changed from a property sheet or a program) is written as
// the field gives it, records or not.
//
//   // at load, for each field's record read from the file:
//   FormFileEntry entry(record);
//   // at save, after the field wrote its settings into `captured`:
//   persistence::SaveFieldSettings(field, captured, label);
//   entry.Keep(captured, recordsKept);

#include <utility>
#include <vector>

#include <kivinput/persistence/FormFile.h>
#include <kivinput/recordform/Export.h>

namespace kiv::recordform {

class KIVINPUT_RECORDFORM_EXPORT FormFileEntry {
 public:
  // A field the file did not hold (added after the form was read): its
  // entry is the one of a new field, each name at its default.
  FormFileEntry() = default;
  // The entry of the field `asRead` as the form file held it.
  explicit FormFileEntry(const persistence::ControlRecord& asRead);

  // Whether `property` is a name of the entry ("Text", "SelText",
  // "SelStart", "SelLength"; exactly as the control writes them).
  static bool IsEntry(TextView property);

  // `captured`: the field's settings as the field wrote them for this save.
  // With records its entry becomes the file's, each name where the field
  // writes it (a name the file left out, at its default, is left out);
  // without records, `captured` stays as it is.
  void Keep(persistence::ControlRecord& captured, bool recordsKept) const;

 private:
  std::vector<std::pair<Text, Variant>> stored_;  // the entry's names the file held, with their values
};

}  // namespace kiv::recordform
