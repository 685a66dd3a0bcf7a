#pragma once
// How a SQLite records file is opened only to be read (StoreOptions::
// readOnly): nothing is created beside it and nothing in it changes, so that
// a file the user can only read (a copy handed over, a folder mounted read
// only) is listed and exported as it stands.
//
// SQLite's read-only open of a file kept with a write-ahead log still makes
// the log ("-wal") and its index ("-shm") when they are missing and the
// folder can be written, and fails when it cannot. So, by what lies beside
// the file:
//   -wal and -shm both there (a store in use, or left so by a crash): the
//       read-only open with the index opened read-only too (readonly_shm),
//       which sees what the writers have committed and writes nothing into
//       the index, also where the permissions would let it (as root);
//   no -wal, or an empty one: the file holds every record, and it is read
//       as immutable (no locks, no files made);
//   a -wal with records in it but no -shm (a partial copy): the records in
//       the log cannot be read without making the index, so the open is
//       refused, naming the files and why;
//   a rollback journal ("-journal") with content: the plain read-only open,
//       which tells when the journal would have to be rolled back first.
// A file that cannot be read is refused with the system's reason.

#include <string>

namespace kiv::records {

struct SqliteOpening {
  std::string name;  // a path, or a "file:" URI
  int flags = 0;     // sqlite3_open_v2's
};

// RecordsError (Storage) when the file cannot be read without changing it.
SqliteOpening ReadOnlyOpening(const std::string& path);

}  // namespace kiv::records
