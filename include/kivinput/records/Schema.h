#pragma once
// What a table of records holds: its name and its columns, each with a name
// and a type. Besides the columns a schema names, every table has three that
// the library keeps itself: the key (kKeyColumn, a 64-bit integer given in
// order of entry), the entry's unique id (kEntryColumn, made by the client so
// that an insert tried again after a lost reply cannot store a record twice)
// and the time of entry (kEnteredColumn, UTC, set by the store).
//
// Names of tables and columns: ASCII letters, digits and underscores, starting
// with a letter, at most 63 characters (the longest name PostgreSQL keeps
// whole), not starting with "sqlite_"; a column of a schema may not be one of
// the three columns above (compared ignoring ASCII case, as SQLite compares
// names). A form's control names are such names.

#include <string>
#include <string_view>
#include <vector>

#include <kivinput/records/Export.h>

namespace kiv::records {

// The type of a column, one per kind of field value:
//  - Text: a String (UTF-8 in the store; a NUL character is refused).
//  - Integer: an Integer (16-bit) or a Long (32-bit); read back as an Integer
//    when the number fits 16 bits and as a Long otherwise.
//  - Real: an exact decimal number, kept digit for digit (see Decimal.h for
//    the forms a value may take); never a binary floating-point number in
//    the store.
//  - Date: a calendar day (a Date of whole days), stored as a date.
//  - Time: a time of day to the second (a Date from 0 to under 1).
// An empty entry (Empty or Null) is NULL in every type and reads back as
// Empty.
enum class ColumnType { Text, Integer, Real, Date, Time };

// "text", "integer", "real", "date", "time".
KIVINPUT_RECORDS_EXPORT std::string_view ColumnTypeName(ColumnType type);

struct Column {
  std::string name;
  ColumnType type = ColumnType::Text;
  friend bool operator==(const Column&, const Column&) = default;
};

struct TableSchema {
  std::string table;
  std::vector<Column> columns;  // in the form's order; the order of a new table's columns
  friend bool operator==(const TableSchema&, const TableSchema&) = default;
};

inline constexpr std::string_view kKeyColumn = "record_key";
inline constexpr std::string_view kEntryColumn = "record_entry";
inline constexpr std::string_view kEnteredColumn = "entered_at";

// Whether a name is a table or column name (see the file comment).
KIVINPUT_RECORDS_EXPORT bool IsRecordName(std::string_view name);
// Why a name is refused, in words that quote none of its characters; empty
// for a good name.
KIVINPUT_RECORDS_EXPORT std::string RecordNameProblem(std::string_view name);

}  // namespace kiv::records
