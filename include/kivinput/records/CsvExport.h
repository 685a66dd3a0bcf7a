#pragma once
// A table's records as text for people and spreadsheets: one value as a
// cell's text, and the records as CSV (RFC 4180: fields separated by commas,
// lines ended by CR LF, a field quoted when it holds a comma, a double quote,
// a CR or a LF, its double quotes doubled; UTF-8).

#include <ostream>
#include <string>
#include <vector>

#include <kivinput/records/Export.h>
#include <kivinput/records/Schema.h>
#include <kivinput/records/Store.h>

namespace kiv::records {

// A value as a cell: a text as it is (UTF-8), an integer's digits, a real's
// exact decimal digits ("." before the fraction), a date "YYYY-MM-DD", a
// time "HH:MM:SS", and nothing for Empty. BadValue for a value the column
// could not hold.
KIVINPUT_RECORDS_EXPORT std::string CellText(const Variant& value, ColumnType type);

// One CSV field.
KIVINPUT_RECORDS_EXPORT std::string CsvField(const std::string& text);

// The header line (record_key, entered_at, then the table's columns) and one
// line per record, in the records' order. The records are those Fetch or
// FetchAll give for `schema` with Reals::Exact.
KIVINPUT_RECORDS_EXPORT void WriteCsv(std::ostream& out, const TableSchema& schema, const std::vector<Record>& records);

}  // namespace kiv::records
