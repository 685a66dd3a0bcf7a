#pragma once
// A store of records: the tables of a form's entries in SQLite (a file on
// this machine, the default) or in PostgreSQL (a server that several
// counters share). Both kinds follow the same rules and give the same
// results; only OpenStore tells them apart.
//
// Using it:
//
//   #include <kivinput/records/Store.h>
//   namespace rec = kiv::records;
//
//   std::unique_ptr<rec::Store> store = rec::OpenStore("intake.db");   // or "postgresql://host/db"
//   store->EnsureTable({"pacientes", {{"txtNombre", rec::ColumnType::Text},
//                                     {"txtEdad", rec::ColumnType::Integer},
//                                     {"txtPeso", rec::ColumnType::Real},
//                                     {"txtFecha", rec::ColumnType::Date}}});
//
//   // One record of the form on screen: one entry id for it, kept until the
//   // store confirms it, so that submitting again after a lost connection
//   // stores it once (and with the values of the last submit).
//   rec::EntryId entry = rec::NewEntryId();
//   rec::Added added = store->Add("pacientes", {{"txtNombre", kiv::Variant(u"Ana")},
//                                               {"txtEdad", kiv::Variant::Integer(41)},
//                                               {"txtPeso", kiv::Variant(u"61.50")},  // the typed digits
//                                               {"txtFecha", field.Value()}},
//                                 entry);
//   // status line: "Registro " + std::to_string(added.position + 1) + " guardado", and
//   // "Registro nuevo (" + std::to_string(added.count) + " guardados)"
//
//   // Browsing: "Registro 3 de 12" is Position + 1 and Count.
//   rec::Key third = store->At("pacientes", 2);
//   rec::Record shown = store->Fetch("pacientes", third);   // shown.values in the table's column order
//   store->Update("pacientes", third, {{"txtEdad", kiv::Variant::Integer(42)}});
//   store->Remove("pacientes", third);
//
// Values: each is (column, Variant) and their order does not matter; a
// column the values leave out is NULL in a new record and unchanged in an
// update. Per column type (Schema.h):
//  - Text: a String. Integer: an Integer or a Long. Real: a String holding a
//    decimal ("61.50", "-1.5E3"; see WrittenDecimal), kept with the digits
//    it was written with ("61.50" stays "61.50"), a Double or Single (its
//    shortest exact decimal: 0.1 gives "0.1"), an Integer or a Long. To
//    keep the digits the clerk typed, pass the box's text in written form,
//    WrittenDecimal(text, the locale's decimal separator), rather than the
//    field's Double, which holds 15 to 17 digits and no trailing zero. Date: a Date of whole days.
//    Time: a Date from 0 to under 1 (the field's time value), kept to the
//    second. Empty and Null: NULL.
//  - Anything else (a Double in a Text column, a Date with a time of day in a
//    Date column, a text holding a NUL character, ...) is refused with a
//    BadValue RecordsError naming the table and column, and nothing is stored.
// Read back (Record::values): a String, an Integer or a Long (Schema.h), a
// Real as a String in written decimal form, as it was stored (or a Double
// with Reals::AsDouble), a Date for dates and for times (time of day on
// 30/12/1899, serial 0 to under 1), and Empty for NULL.
//
// Counts: besides the tables of records the store keeps one table of its
// own, "record_counts" (a name refused for records), from which Add gives a
// new record's position and the table's count without counting the records;
// EnsureTable makes a table's count afresh, so a record stored by a program
// that keeps no count is counted again from the next EnsureTable on.
//
// Every call is whole or nothing: an insert, update or removal is one
// transaction; a failure is a RecordsError (RecordsError.h) and never a
// partial result. A Store is used by one thread at a time; several stores,
// in one process or many, may share one SQLite file or one server.
//
// SQLite: the file is created when missing; it is kept in write-ahead-log
// mode with full synchronisation, and a writer waits up to the busy timeout
// for another before failing with Busy.
//
// PostgreSQL ("postgresql://" or "postgres://" followed by libpq's URI form):
// the tables are in the connection's default schema. A lost connection fails
// the call with a Connection error once the store has tried to connect again
// and could not; the next call connects again. An insert that is sent again
// with the same EntryId, because the reply of the first was lost, finds the
// record the first stored instead of storing a second one.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <kivinput/platform/oleaut/Variant.h>
#include <kivinput/records/Export.h>
#include <kivinput/records/RecordsError.h>
#include <kivinput/records/Schema.h>

namespace kiv::records {

using Key = std::int64_t;

// A client-made unique id of one record's entry: 32 lowercase hex digits.
using EntryId = std::string;
// A new random id (128 bits from the system's random source).
KIVINPUT_RECORDS_EXPORT EntryId NewEntryId();

struct Value {
  std::string column;
  Variant value;
};
using Values = std::vector<Value>;

struct Record {
  Key key = 0;
  EntryId entry;
  std::string entered;  // time of entry, UTC: "2026-12-25T15:51:11.123Z"
  Values values;        // every column of the table but the three of the library, in the table's order
};

// How Fetch gives a Real column's values.
enum class Reals {
  Exact,     // a String in written decimal form, digit for digit as stored
  AsDouble,  // the nearest Double
};

enum class StoreKind { SQLite, PostgreSQL };

struct StoreOptions {
  // SQLite: how long a writer waits for another before failing with Busy.
  std::chrono::milliseconds busyTimeout{30000};
  // PostgreSQL: how long connecting may take before failing with Connection.
  std::chrono::seconds connectTimeout{10};
  // SQLite: the file is only read: nothing is created beside it and nothing
  // in it changes, so that a file the user can only read (in a folder that
  // cannot be written) opens; every write fails with a RecordsError. A file
  // whose write-ahead log holds records but whose log index is missing
  // cannot be read so, and is refused with an error saying why.
  bool readOnly = false;
};

// A record just stored, and where it stands at that moment.
struct Added {
  Key key = 0;
  // Both -1 when they could not be read after the record was stored.
  std::int64_t position = 0;  // 0-based, in order of entry
  std::int64_t count = 0;     // the table's records with it
};

class KIVINPUT_RECORDS_EXPORT Store {
 public:
  class Backend;  // the client library's side (records/StoreBackend.h)
  explicit Store(std::unique_ptr<Backend> backend);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  StoreKind Kind() const;
  // Where the records are, for messages: the file's path, or the server's
  // URI without its password.
  std::string Where() const;

  // Makes the table fit the schema: creates it when it is missing, adds the
  // columns the schema names and the table lacks (existing records have NULL
  // there), and keeps the columns the schema no longer names. A column whose
  // type differs from the schema's fails with TypeMismatch naming the table,
  // the column and both types, and nothing is changed; so does a column the
  // library did not make (another type name). Bad names fail with BadName,
  // two columns with one name (ignoring ASCII case) too. Safe to run from
  // several stores at once.
  void EnsureTable(const TableSchema& schema);
  // The table's columns as the store has them (NoSuchTable when missing).
  TableSchema Describe(const std::string& table);
  // The tables that have the library's three columns, by name.
  std::vector<std::string> Tables();

  // Stores one record and gives its key. With an entry id that is already
  // stored in the table, the record of that id takes these values and keeps
  // its key (an insert tried again stores once).
  Key Insert(const std::string& table, const Values& values, const EntryId& entry);
  // The same with a new entry id.
  Key Insert(const std::string& table, const Values& values);
  // Insert, with the new record's position and the table's count as of its
  // transaction: exact with other stores inserting and removing at once, and
  // costing no count of the table's records (the store keeps the number of
  // each table's records, recounted by EnsureTable).
  Added Add(const std::string& table, const Values& values, const EntryId& entry);
  // Changes the named columns of one record (NoSuchRecord when no record has the key).
  void Update(const std::string& table, Key key, const Values& values);
  // Removes one record (NoSuchRecord when no record has the key).
  void Remove(const std::string& table, Key key);

  std::int64_t Count(const std::string& table);
  // The keys in order of entry.
  std::vector<Key> Keys(const std::string& table);
  // The key of the record at `index` (0-based) in order of entry; NoSuchRecord
  // outside 0..Count-1.
  Key At(const std::string& table, std::int64_t index);
  // The 0-based position of a key in order of entry; NoSuchRecord when no
  // record has it.
  std::int64_t Position(const std::string& table, Key key);
  Record Fetch(const std::string& table, Key key, Reals reals = Reals::Exact);
  // Every record in order of entry.
  std::vector<Record> FetchAll(const std::string& table, Reals reals = Reals::Exact);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Opens a store: a "postgresql://..." or "postgres://..." URI is a
// PostgreSQL server, anything else a SQLite file's path (created when
// missing). Fails with Connection (server) or Storage (file) when it cannot.
KIVINPUT_RECORDS_EXPORT std::unique_ptr<Store> OpenStore(const std::string& where, const StoreOptions& options = {});

}  // namespace kiv::records
