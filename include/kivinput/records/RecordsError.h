#pragma once
// The one exception the records library throws. Its message is a whole
// sentence for a person (it names the store's table and column where one is
// concerned, never a password); its kind lets a caller decide what to do:
// a Connection or Busy failure may be tried again later with the same call,
// the others will fail the same way until something is changed.

#include <stdexcept>
#include <string>
#include <string_view>

#include <kivinput/records/Export.h>

namespace kiv::records {

enum class ErrorKind {
  Connection,    // the server cannot be reached or the connection was lost
  Busy,          // another writer held the store for longer than the busy timeout
  NoSuchTable,   // the table does not exist
  NoSuchRecord,  // no record has that key, or an index is out of range
  NoSuchColumn,  // a value names a column the table does not have
  TypeMismatch,  // an existing column's type does not match the form's field
  BadValue,      // a value the column cannot hold (wrong kind, NUL in a text, ...)
  BadName,       // a table or column name the stores refuse
  Storage,       // any other failure of the store (disk full, read-only, corrupt file, ...)
};

// "connection", "busy", "no such table", ...
KIVINPUT_RECORDS_EXPORT std::string_view ErrorKindName(ErrorKind kind);

class KIVINPUT_RECORDS_EXPORT RecordsError : public std::runtime_error {
 public:
  RecordsError(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  ErrorKind kind() const { return kind_; }

 private:
  ErrorKind kind_;
};

}  // namespace kiv::records
