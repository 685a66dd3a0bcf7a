#pragma once
// How a form's fields meet the columns of its table: the table a form's
// record section describes, the value each field gives its column, and a
// stored value shown in its field again.
//
// The table (kivinput/records/Schema.h): the record's table name, and for each field
// in tab order one column, named as the record section says
// (persistence::RecordColumnOf: the field's own name unless a column entry
// names another) and typed by the field's TypeInput: ccString text, ccInteger
// integer, ccReal real, ccDate date, ccTime time (a TypeInput outside those
// stores its text). The store adds the key and the time of entry.

#include <span>
#include <string>
#include <vector>

#include <kivinput/control/KivInput.h>
#include <kivinput/persistence/FormFile.h>
#include <kivinput/recordform/Export.h>
#include <kivinput/records/Schema.h>
#include <kivinput/records/Store.h>

namespace kiv::recordform {

// One field of the form as its record sees it.
struct KIVINPUT_RECORDFORM_EXPORT RecordField {
  Text name;                     // the control's name
  KivInput* control = nullptr;   // must outlive whatever holds this
};

KIVINPUT_RECORDFORM_EXPORT records::ColumnType ColumnTypeOf(eTypeInput type);

// The table of a form with its fields in tab order.
KIVINPUT_RECORDFORM_EXPORT records::TableSchema SchemaOf(const persistence::FormRecordSpec& record,
                                                         std::span<const RecordField> fields);

// What a field stores, given its typed value (KivInput::Value(), or
// AcceptedValue()'s): that value, with two
// differences. A real number is the text the clerk typed as an exact decimal
// in written form (kivinput/records/Decimal.h: "12,50" is "12.50"), so that
// no digit is lost to a binary number or to the scale on the way; a text the decimal form cannot take (there is none the field's
// filter lets through) gives the Double. An empty entry is Empty, which the
// store keeps as NULL.
KIVINPUT_RECORDFORM_EXPORT Variant StoredValueOf(KivInput& field, Variant value);

// Whether the field holds an entry that its type gives no value for: a
// number field without bounds (which the check does not test) holding no
// number, or an integer beyond -32768..32767. Storing it would keep NULL
// where the clerk typed something.
KIVINPUT_RECORDFORM_EXPORT bool HasEntryWithoutValue(KivInput& field);

// Shows a stored value in the field as the field shows that typed value
// (through its text protocol: no Change event): a text as it is, a number
// in plain form with the locale's decimal separator (a real number with the
// decimals it was stored with, as typed), a date in the locale's
// short form, a time as "hh:mm" (with the seconds when the mask shows them),
// and an empty field for Empty or Null. PlatformError when the box refuses
// the text.
KIVINPUT_RECORDFORM_EXPORT void ShowStoredValue(KivInput& field, const Variant& value);

}  // namespace kiv::recordform
