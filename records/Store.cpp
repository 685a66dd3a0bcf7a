/*
 * Keeps records in the tables of a SQLite or PostgreSQL store: it checks names and ids, builds the
 * SQL, has values turned to text and back, and leaves the talking to a Backend. A call on a table
 * checks the table's name, then works inside Retrying, which may run the same work a second time
 * after a lost connection. The columns read from the store are cached, and column pointers and
 * kept insert statements point into that cache, so reading a table's columns again drops its
 * statement first. Changes of layout and remade counts go through SchemaChange as one transaction.
 * Adding a record takes the longest path: its entry id decides between insert and update, and its
 * position and the count are worked out afterwards when the insert gave none.
 */
#include <kivinput/records/Store.h>

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "records/StoreBackend.h"
#include "records/StoredValue.h"

namespace kiv::records {

namespace {

// Folds A to Z and nothing else, whatever the locale: 'Q' becomes 'q', while the bytes of a UTF-8
// letter outside ASCII stay as they are, so such letters still differ by case.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equality of names without regard to ASCII case. The sizes are compared first because the loop
// indexes both texts with one counter.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a == b) return true;  // a form's columns, named as the table's every time
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// Matches in any ASCII case, so a form cannot bring a column that differs from the library's own
// by case alone. Load, FitTable and Tables count the matches: three of them make a table of
// records.
bool IsOwnColumn(std::string_view name) {
  return SameName(name, kKeyColumn) || SameName(name, kEntryColumn) || SameName(name, kEnteredColumn);
}

// Runs before a statement is built with the name. The counts table is refused in any ASCII case,
// since records stored there would mix with the library's own rows.
void CheckTableName(const std::string& table) {
  const std::string problem = RecordNameProblem(table);
  if (!problem.empty()) throw RecordsError(ErrorKind::BadName, "the table name is refused: " + problem);
  if (SameName(table, kCountsTable)) {
    throw RecordsError(ErrorKind::BadName, "the table name \"" + table + "\" is one the library keeps for itself");
  }
}

// Takes the form NewEntryId makes, 16 bytes as two digits each. Uppercase digits are refused, so
// one id has one spelling.
void CheckEntryId(const EntryId& entry) {
  bool good = entry.size() == 32;
  for (char c : entry) good = good && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
  if (!good) throw RecordsError(ErrorKind::BadValue, "an entry id is 32 lowercase hexadecimal digits");
}

// Also reads counts and positions, which arrive as text like everything else. NULL, text that is
// no number and a number too large for long long all end as a Storage error.
Key ReadKey(const Field& field) {
  if (!field) throw RecordsError(ErrorKind::Storage, "the store gave no key");
  try {
    std::size_t used = 0;
    const long long key = std::stoll(*field, &used);
    // stoll stops at the first character it cannot use: "12x" gives 12 with `used` at 1 + 1 = 2,
    // and the size of 3 shows that something was left over.
    if (used == field->size()) return key;
  } catch (const std::exception&) {
  }
  throw RecordsError(ErrorKind::Storage, "the store gave a key that is not a number");
}

std::int64_t ReadCount(const std::vector<Row>& rows) {
  if (rows.size() != 1 || rows.front().empty()) throw RecordsError(ErrorKind::Storage, "the store gave no count");
  return ReadKey(rows.front().front());
}

std::string KeyText(Key key) { return std::to_string(key); }

}  // namespace

namespace {

// `text` between two `quote` characters, each one inside doubled.
std::string Quoted(std::string_view text, char quote) {
  std::string out(1, quote);
  for (char c : text) {
    if (c == quote) out += quote;
    out += c;
  }
  return out + quote;
}

}  // namespace

// Names cannot be sent as parameters, so they go into the statement's text in this form. Quoting
// also keeps their case in PostgreSQL, which folds unquoted names to lowercase.
std::string QuoteName(std::string_view name) { return Quoted(name, '"'); }

std::string QuoteText(std::string_view text) { return Quoted(text, '\''); }

// For n = 3 this gives "$1, $2, $3"; for n = 0 the text is empty.
std::string Placeholders(std::size_t n) {
  std::string out;
  for (std::size_t i = 1; i <= n; ++i) out += (i > 1 ? ", $" : "$") + std::to_string(i);
  return out;
}

EntryId NewEntryId() {
  // Straight from the system for every id: a generator seeded once would
  // give a forked process the same ids as its parent.
  unsigned char bytes[16];
  std::size_t got = 0;
  // getrandom may give fewer bytes than asked for or be interrupted by a signal (EINTR), so the
  // loop goes on from `got` until all 16 are there; another failure throws.
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      throw RecordsError(ErrorKind::Storage, std::string("the system gave no random numbers for an entry id: ") +
                                                 std::strerror(errno));
    }
  }
  static constexpr char kHex[] = "0123456789abcdef";
  EntryId id(32, '0');
  // Byte i fills digits 2i and 2i + 1, the high half first: 0xAF becomes "af".
  for (std::size_t i = 0; i < sizeof bytes; ++i) {
    id[2 * i] = kHex[bytes[i] >> 4];
    id[2 * i + 1] = kHex[bytes[i] & 0xF];
  }
  return id;
}

// The state behind a Store: its connection and what it remembers of the tables. The maps are only
// a memory of the store's contents, which other stores may change meanwhile.
struct Store::Impl {
  std::unique_ptr<Backend> backend;
  // The library's view of each table used so far: its columns in order.
  std::map<std::string, std::vector<Column>> tables;
  // The latest insert statement of each table, for the columns it names
  // (a form inserts with the same columns every time).
  struct InsertStatement {
    // These point into the table's vector in `tables` and are valid until Load replaces it, which
    // is why Load erases this statement first.
    std::vector<const Column*> targets;
    std::string names;   // the quoted columns, the entry id's first
    std::string update;  // the record of an entry id already stored
    std::vector<Field> params;  // the last insert's, kept for their room
  };
  std::map<std::string, InsertStatement, std::less<>> inserts;
  // The tables known to have a count (fitted or checked by this store).
  std::set<std::string> counted;

  // Runs `work` and, when it fails because the connection was lost and the
  // store connects again, once more (with `again` true). Every operation of
  // a Store is safe to run twice.
  template <class Work>
  auto Retrying(Work&& work) -> decltype(work(false)) {
    try {
      // Failures other than a lost connection pass straight through. Reconnect gives false for a
      // store without connections, and then the first error goes on to the caller.
      return work(false);
    } catch (const RecordsError& e) {
      if (e.kind() != ErrorKind::Connection || !backend->Reconnect()) throw;
    }
    // Outside the try block, so a second failure is not caught here and there is no third run.
    return work(true);
  }

  [[noreturn]] void NotATableOfRecords(const std::string& table) const {
    throw RecordsError(ErrorKind::TypeMismatch, "table \"" + table + "\" in " + backend->Where() +
                                                    " is not a table of records (it lacks the columns " +
                                                    std::string(kKeyColumn) + ", " + std::string(kEntryColumn) +
                                                    " and " + std::string(kEnteredColumn) + ")");
  }

  // The columns of a table as the store has them now.
  std::vector<Column> Load(const std::string& table) {
    inserts.erase(table);  // its columns are about to be replaced
    const std::vector<StoredColumn> stored = backend->TableColumns(table);
    if (stored.empty()) {
      // The cached columns go too, or Columns would keep answering for a table that is gone.
      tables.erase(table);
      throw RecordsError(ErrorKind::NoSuchTable, "there is no table \"" + table + "\" in " + backend->Where());
    }
    int own = 0;
    std::vector<Column> columns;
    for (const StoredColumn& c : stored) {
      // The library's own columns are counted and left out of the view. A column whose type has no
      // ColumnType is left out as well, so Fetch does not give it and Targets does not find it.
      if (IsOwnColumn(c.name)) {
        ++own;
      } else if (std::optional<ColumnType> type = backend->TypeOf(c.type)) {
        columns.push_back({c.name, *type});
      }
    }
    if (own != 3) {
      NotATableOfRecords(table);
    }
    // The caller gets a copy, while the vector in `tables` is the one that lasts. Column pointers
    // have to be taken from the latter.
    return tables[table] = columns;
  }

  // Answers from the cache when it can and asks the store on first use only. Callers that ignore
  // the result use it to have a missing table, or one without the library's columns, refused.
  const std::vector<Column>& Columns(const std::string& table) {
    const auto it = tables.find(table);
    if (it != tables.end()) return it->second;
    Load(table);
    return tables[table];
  }

  // The table's own spelling and type of each value's column, in the order
  // of the values; refreshes the table once for a column it does not know
  // (another store may have added it).
  std::vector<const Column*> Targets(const std::string& table, const Values& values) {
    std::vector<const Column*> targets;
    // Two passes at most: the first uses the cached columns, the second freshly loaded ones, and
    // that one either returns or throws. A wrong column name therefore costs one extra read of the
    // table's layout.
    for (bool refreshed = false;; refreshed = true) {
      targets.clear();
      // Load's own result is a copy that would die here, so the reference is taken to the vector
      // kept in `tables`; the returned pointers outlive this call.
      const std::vector<Column>& columns = refreshed ? (Load(table), tables[table]) : Columns(table);
      const Value* missing = nullptr;
      for (const Value& v : values) {
        const Column* found = nullptr;
        for (const Column& c : columns) {
          if (SameName(c.name, v.column)) found = &c;
        }
        if (!found) {
          missing = &v;
          break;
        }
        // Comparing pointers finds repeats whatever their spelling: values named "Age" and "AGE"
        // lead to the same Column and are refused.
        for (const Column* t : targets) {
          if (t == found) {
            throw RecordsError(ErrorKind::BadValue,
                               "table \"" + table + "\", column \"" + found->name + "\": named twice in one record");
          }
        }
        targets.push_back(found);
      }
      if (!missing) return targets;
      if (refreshed) {
        throw RecordsError(ErrorKind::NoSuchColumn,
                           "table \"" + table + "\" has no column \"" + missing->column + "\"");
      }
    }
  }

  // Needs `targets` as Targets gave them for these same values, since entry i of one belongs to
  // entry i of the other.
  std::vector<Field> Params(const std::string& table, const Values& values, const std::vector<const Column*>& targets,
                            Key key) {
    std::vector<Field> params;
    params.reserve(values.size() + 1);
    for (std::size_t i = 0; i < values.size(); ++i) {
      params.push_back(ToStored(values[i].value, targets[i]->type, Place{table, targets[i]->name, key}));
    }
    return params;
  }

  // The order is a contract with ReadRecord: key, entry id, time of entry, then the columns as
  // listed.
  std::string SelectList(const std::vector<Column>& columns) const {
    std::string sql = QuoteName(kKeyColumn) + ", " + QuoteName(kEntryColumn) + ", " + backend->EnteredExpression();
    for (const Column& c : columns) sql += ", " + QuoteName(c.name);
    return sql;
  }

  Record ReadRecord(const std::string& table, const std::vector<Column>& columns, const Row& row, Reals reals) {
    Record record;
    record.key = ReadKey(row.at(0));
    record.entry = row.at(1).value_or("");
    record.entered = row.at(2).value_or("");
    record.values.reserve(columns.size());
    // The three own columns come first in SelectList, so column i is at i + 3. Both must be given
    // the same list of columns, or values would land under the wrong names.
    for (std::size_t i = 0; i < columns.size(); ++i) {
      record.values.push_back(
          {columns[i].name, FromStored(row.at(i + 3), columns[i].type, reals, Place{table, columns[i].name, record.key})});
    }
    return record;
  }

  // Creates the table, or adds what an existing one lacks. Columns the table has beyond the schema
  // are left alone. It reads the layout itself each time, so a second run after a lost connection
  // starts from what the first one left.
  void FitTable(const TableSchema& schema) {
    const std::string& table = schema.table;
    const std::vector<StoredColumn> stored = backend->TableColumns(table);
    if (stored.empty()) {
      std::string sql = "CREATE TABLE " + QuoteName(table) + " (" + QuoteName(kKeyColumn) + " " +
                        backend->KeyDefinition() + ", " + QuoteName(kEntryColumn) + " " + backend->EntryDefinition() +
                        ", " + QuoteName(kEnteredColumn) + " " + backend->EnteredDefinition();
      for (const Column& c : schema.columns) sql += ", " + QuoteName(c.name) + " " + backend->TypeName(c.type);
      backend->Run(sql + ")", {});
      return;
    }
    int own = 0;
    for (const StoredColumn& s : stored) own += IsOwnColumn(s.name) ? 1 : 0;
    if (own != 3) {
      NotATableOfRecords(table);
    }
    // Gathered first and added after the loop, so a column that does not fit is reported before
    // the table is altered.
    std::vector<const Column*> missing;
    for (const Column& c : schema.columns) {
      const StoredColumn* found = nullptr;
      for (const StoredColumn& s : stored) {
        if (SameName(s.name, c.name)) found = &s;
      }
      if (!found) {
        missing.push_back(&c);
        continue;
      }
      // The spelling must match exactly here, though Add and Update accept a column in any ASCII
      // case.
      if (found->name != c.name) {
        throw RecordsError(ErrorKind::BadName, "table \"" + table + "\", column \"" + c.name +
                                                   "\": the table has a column \"" + found->name +
                                                   "\", whose name differs only in case");
      }
      const std::optional<ColumnType> type = backend->TypeOf(found->type);
      // An empty `type`, for a store type the library has no ColumnType for, is unequal to every
      // ColumnType and is refused too; the message then quotes the store's own name of it.
      if (type != c.type) {
        const std::string held = type ? std::string(ColumnTypeName(*type)) : "\"" + found->type + "\"";
        throw RecordsError(ErrorKind::TypeMismatch, "table \"" + table + "\", column \"" + c.name +
                                                        "\": the store holds " + held + " values and the form's field is " +
                                                        std::string(ColumnTypeName(c.type)));
      }
    }
    for (const Column* c : missing) {
      backend->Run("ALTER TABLE " + QuoteName(table) + " ADD COLUMN " + QuoteName(c->name) + " " +
                       backend->TypeName(c->type),
                   {});
    }
  }

  // A table this store has not fitted may have no count (made before the
  // store kept them, or its count taken away): it gets one.
  void EnsureCounted(const std::string& table) {
    // Once noted, a table is not asked about again by this store; Add takes the note back when the
    // counts table turns out to be gone.
    if (counted.contains(table)) return;
    bool has = false;
    try {
      has = !Retrying([&](bool) {
               return backend->Run("SELECT 1 FROM " + QuoteName(kCountsTable) + " WHERE table_name = $1", {table});
             }).empty();
    } catch (const RecordsError& e) {
      // Here NoSuchTable speaks of the counts table: without it no table has a count, so `has`
      // stays false and the count is made below.
      if (e.kind() != ErrorKind::NoSuchTable) throw;
    }
    if (!has) {
      Columns(table);  // NoSuchTable for a table that is not there
      SchemaChange([&] { backend->Recount(table); });
    }
    // Reached only when the count was found or its transaction went through, so a failure leaves
    // the table to be looked at again next time.
    counted.insert(table);
  }

  // Runs `change` in a transaction holding the schema lock. After a lost connection the whole of
  // it runs again, from taking the lock on, so `change` must read what it depends on itself and
  // not bring it along from before.
  void SchemaChange(const std::function<void()>& change) {
    Retrying([&](bool) {
      backend->BeginSchemaChange();
      try {
        change();
        backend->Commit();
      } catch (...) {
        // A failed Commit comes here as well. Rollback does not throw, so the first error is the
        // one that reaches Retrying, which needs its kind to decide on a second run.
        backend->Rollback();
        throw;
      }
    });
  }
};

Store::Store(std::unique_ptr<Backend> backend) : impl_(std::make_unique<Impl>()) {
  impl_->backend = std::move(backend);
}

// Defined here, where Impl is complete, as the unique_ptr needs that to delete it.
Store::~Store() = default;

StoreKind Store::Kind() const { return impl_->backend->Kind(); }

std::string Store::Where() const { return impl_->backend->Where(); }

// All of the schema's names are checked before the store is touched. Fitting the table and
// counting its records then share one transaction, so neither is kept without the other.
void Store::EnsureTable(const TableSchema& schema) {
  CheckTableName(schema.table);
  for (std::size_t i = 0; i < schema.columns.size(); ++i) {
    const std::string& name = schema.columns[i].name;
    const std::string problem = RecordNameProblem(name);
    if (!problem.empty()) {
      // Tells the column by its place, counted from 1, because the name itself is what was
      // refused.
      throw RecordsError(ErrorKind::BadName, "table \"" + schema.table + "\": column " + std::to_string(i + 1) +
                                                 "'s name is refused: " + problem);
    }
    if (IsOwnColumn(name)) {
      throw RecordsError(ErrorKind::BadName, "table \"" + schema.table + "\", column \"" + name +
                                                 "\": the name is one the library keeps for itself");
    }
    // Compares with the earlier columns only, which meets each pair once; "Name" and "name" count
    // as the same.
    for (std::size_t j = 0; j < i; ++j) {
      if (SameName(schema.columns[j].name, name)) {
        throw RecordsError(ErrorKind::BadName, "table \"" + schema.table + "\", column \"" + name +
                                                   "\": two columns have this name");
      }
    }
  }
  impl_->SchemaChange([&] {
    impl_->FitTable(schema);
    impl_->backend->Recount(schema.table);
  });
  impl_->counted.insert(schema.table);
  // The layout may just have changed, so the cache is filled anew after the commit; this also
  // drops an insert statement made for the old columns.
  impl_->Retrying([&](bool) { impl_->Load(schema.table); });
}

// Goes to the store each time, so columns added by another store are included, in the table's
// order and without the library's own three.
TableSchema Store::Describe(const std::string& table) {
  CheckTableName(table);
  return impl_->Retrying([&](bool) { return TableSchema{table, impl_->Load(table)}; });
}

std::vector<std::string> Store::Tables() {
  return impl_->Retrying([&](bool) {
    std::vector<std::string> names;
    for (const std::string& name : impl_->backend->TableNames()) {
      int own = 0;
      for (const StoredColumn& c : impl_->backend->TableColumns(name)) own += IsOwnColumn(c.name) ? 1 : 0;
      // Other tables in the same database are passed over, as are tables with the three columns
      // whose names this library would not accept.
      if (own == 3 && IsRecordName(name)) names.push_back(name);
    }
    return names;
  });
}

// The id is drawn once, before any retrying, so a repeated insert carries the same id and finds
// the record the first run stored.
Key Store::Insert(const std::string& table, const Values& values) { return Insert(table, values, NewEntryId()); }

Key Store::Insert(const std::string& table, const Values& values, const EntryId& entry) {
  return Add(table, values, entry).key;
}

// Inserts a record, or gives the record that already has this entry id the new values: the columns
// named are overwritten, the others keep theirs, and the key stays the same. A position or count
// that could not be found is -1, without failing the call.
Added Store::Add(const std::string& table, const Values& values, const EntryId& entry) {
  CheckTableName(table);
  CheckEntryId(entry);
  impl_->EnsureCounted(table);
  bool stored = false;
  Added added = impl_->Retrying([&](bool) {
    // A form stores the same columns every time: the last statement's
    // columns serve while the names are the same (the table's columns not
    // read again since).
    auto last = impl_->inserts.find(table);
    // The order counts, as well as the names: a, b after b, a is not the same, because parameters
    // are matched to columns by place. Differing numbers of columns compare unequal.
    const bool same = last != impl_->inserts.end() && !last->second.names.empty() &&
                      std::equal(values.begin(), values.end(), last->second.targets.begin(),
                                 last->second.targets.end(),
                                 [](const Value& v, const Column* c) { return SameName(v.column, c->name); });
    if (!same) {
      // Targets may read the table's columns again, and that forgets its statement.
      std::vector<const Column*> targets = impl_->Targets(table, values);
      last = impl_->inserts.try_emplace(table).first;
      Impl::InsertStatement& made = last->second;
      if (made.names.empty() || made.targets != targets) {
        std::string names = QuoteName(kEntryColumn);
        std::string updates;
        for (std::size_t i = 0; i < targets.size(); ++i) {
          const std::string name = QuoteName(targets[i]->name);
          names += ", " + name;
          // $1 is the entry id, so value i has parameter i + 2: columns a and b give "a" = $2, "b"
          // = $3. Insert and update can thus share one list of parameters.
          updates += (i ? ", " : "") + name + " = $" + std::to_string(i + 2);
        }
        // An UPDATE needs something to set even for a record without values. Setting the entry id
        // to itself changes nothing and still lets RETURNING give the key.
        if (updates.empty()) updates = QuoteName(kEntryColumn) + " = $1";
        made.targets = std::move(targets);
        made.names = names;
        made.update = "UPDATE " + QuoteName(table) + " SET " + updates + " WHERE " + QuoteName(kEntryColumn) +
                      " = $1 RETURNING " + QuoteName(kKeyColumn);
      }
    }
    Impl::InsertStatement& statement = last->second;
    const std::vector<const Column*>& targets = statement.targets;
    // The texts of the last record's values make room for this one's.
    std::vector<Field>& params = statement.params;
    params.resize(values.size() + 1);
    if (params[0]) {
      params[0]->assign(entry);
    } else {
      params[0] = entry;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
      // The record has no key yet, so its Place carries 0.
      ToStored(values[i].value, targets[i]->type, Place{table, targets[i]->name, 0}, params[i + 1]);
    }
    // An entry id already stored (an insert sent again after its reply was
    // lost) gives that record these values. Each statement is whole or
    // nothing; a record removed between the two is stored anew.
    for (int attempt = 0;; ++attempt) {
      try {
        Added out = impl_->backend->InsertCounted(table, statement.names, params);
        // Set outside the work's own result, to tell later that a row was inserted here and not an
        // earlier one updated.
        stored = true;
        return out;
      } catch (const EntryTaken&) {
      } catch (const RecordsError& e) {
        // The counts' table taken away under this store: made again once.
        if (e.kind() != ErrorKind::NoSuchTable || attempt > 0) throw;
        // EnsureCounted would return at once while the table is still noted as counted.
        impl_->counted.erase(table);
        impl_->EnsureCounted(table);
        continue;
      }
      // Reached when the entry id was taken. No rows means that the record has been removed since,
      // and the loop goes back to inserting.
      const std::vector<Row> rows = impl_->backend->Run(statement.update, params);
      if (!rows.empty()) {
        Added out;
        out.key = ReadKey(rows.front().at(0));
        // An update tells nothing of position or count; -1 sends the call to the counting after
        // the loop.
        out.position = out.count = -1;
        return out;
      }
      // Three rounds of insert and update are tried (attempts 0, 1 and 2) before giving up, so a
      // record that keeps coming and going cannot hold the call forever.
      if (attempt == 2) throw RecordsError(ErrorKind::Busy, "table \"" + table + "\": the record of this entry id was removed while it was stored again");
    }
  });
  if (added.count >= 0) return added;
  // Stored without a count (the record of an entry id stored already, or a
  // table whose count was removed): the count is made again and the
  // record's place counted. The record is stored whatever that gives.
  try {
    // Only after an insert that found no row for the table in the counts. An update leaves the
    // number of records as it was, so it needs no recount.
    if (stored) impl_->SchemaChange([&] { impl_->backend->Recount(table); });
    added.position = Position(table, added.key);
    added.count = Count(table);
  } catch (const RecordsError&) {
    // Both are reset, even if Position had succeeded, so that the caller gets either both numbers
    // or neither.
    added.position = added.count = -1;
  }
  return added;
}

// Changes the named columns of one record and leaves the rest. The key is $1, so the values start
// at $2, as in the statements Add builds.
void Store::Update(const std::string& table, Key key, const Values& values) {
  CheckTableName(table);
  impl_->Retrying([&](bool) {
    const std::vector<const Column*> targets = impl_->Targets(table, values);
    std::vector<Field> params{KeyText(key)};
    for (Field& f : impl_->Params(table, values, targets, key)) params.push_back(std::move(f));
    std::string sql;
    // With no values there is nothing to set, but a missing record must still be reported, so a
    // SELECT looks for the key instead.
    if (targets.empty()) {
      sql = "SELECT " + QuoteName(kKeyColumn) + " FROM " + QuoteName(table);
    } else {
      sql = "UPDATE " + QuoteName(table) + " SET ";
      for (std::size_t i = 0; i < targets.size(); ++i) {
        sql += (i ? ", " : "") + QuoteName(targets[i]->name) + " = $" + std::to_string(i + 2);
      }
    }
    // Parameters travel as text; the cast makes this a comparison of numbers.
    sql += " WHERE " + QuoteName(kKeyColumn) + " = CAST($1 AS BIGINT)";
    // The returned key is how an update shows that it met a record: no row means no such key.
    if (!targets.empty()) sql += " RETURNING " + QuoteName(kKeyColumn);
    if (impl_->backend->Run(sql, params).empty()) {
      throw RecordsError(ErrorKind::NoSuchRecord, "table \"" + table + "\" has no record " + KeyText(key));
    }
  });
}

void Store::Remove(const std::string& table, Key key) {
  CheckTableName(table);
  // `again` matters here: the first run may have removed the record before its reply was lost, so
  // finding nothing on the second run counts as success.
  impl_->Retrying([&](bool again) {
    impl_->Columns(table);
    const bool removed = impl_->backend->RemoveCounted(table, key);
    // Tried again after a lost reply, the record is gone either way.
    if (!removed && !again) {
      throw RecordsError(ErrorKind::NoSuchRecord, "table \"" + table + "\" has no record " + KeyText(key));
    }
  });
}

// Counts the rows of the table itself and does not rely on the counts table.
std::int64_t Store::Count(const std::string& table) {
  CheckTableName(table);
  return impl_->Retrying([&](bool) {
    impl_->Columns(table);
    return ReadCount(impl_->backend->Run("SELECT count(*) FROM " + QuoteName(table), {}));
  });
}

std::vector<Key> Store::Keys(const std::string& table) {
  CheckTableName(table);
  return impl_->Retrying([&](bool) {
    impl_->Columns(table);
    std::vector<Key> keys;
    for (const Row& row : impl_->backend->Run("SELECT " + QuoteName(kKeyColumn) + " FROM " + QuoteName(table) +
                                                  " ORDER BY " + QuoteName(kKeyColumn),
                                              {})) {
      keys.push_back(ReadKey(row.at(0)));
    }
    return keys;
  });
}

// The key at a place counted from 0 in key order, the reverse of Position: with keys 3, 7 and 9,
// index 1 gives 7.
Key Store::At(const std::string& table, std::int64_t index) {
  CheckTableName(table);
  return impl_->Retrying([&](bool) {
    impl_->Columns(table);
    std::vector<Row> rows;
    // A negative index skips the query and falls into the same error as one past the end.
    if (index >= 0) {
      rows = impl_->backend->Run("SELECT " + QuoteName(kKeyColumn) + " FROM " + QuoteName(table) + " ORDER BY " +
                                     QuoteName(kKeyColumn) + " LIMIT 1 OFFSET CAST($1 AS BIGINT)",
                                 {std::to_string(index)});
    }
    if (rows.empty()) {
      // Messages count from 1: index 3 in a table of three records is reported as position 4.
      throw RecordsError(ErrorKind::NoSuchRecord,
                         "table \"" + table + "\" has no record at position " + std::to_string(index + 1));
    }
    return ReadKey(rows.front().at(0));
  });
}

// The number of smaller keys is the position, from 0: with keys 3, 7 and 9, key 9 has position 2.
std::int64_t Store::Position(const std::string& table, Key key) {
  CheckTableName(table);
  return impl_->Retrying([&](bool) {
    impl_->Columns(table);
    const std::string k = QuoteName(kKeyColumn);
    // One statement asks for both numbers, so they describe the table at the same moment.
    const std::vector<Row> rows = impl_->backend->Run(
        "SELECT (SELECT count(*) FROM " + QuoteName(table) + " WHERE " + k + " < CAST($1 AS BIGINT)), (SELECT count(*) FROM " +
            QuoteName(table) + " WHERE " + k + " = CAST($1 AS BIGINT))",
        {KeyText(key)});
    // The second number tells whether the key exists. Without it a missing key 5 among 3, 7 and 9
    // would pass for position 1.
    if (rows.size() != 1 || rows.front().size() != 2 || rows.front()[1] != Field("1")) {
      throw RecordsError(ErrorKind::NoSuchRecord, "table \"" + table + "\" has no record " + KeyText(key));
    }
    return ReadKey(rows.front()[0]);
  });
}

Record Store::Fetch(const std::string& table, Key key, Reals reals) {
  CheckTableName(table);
  return impl_->Retrying([&](bool) {
    // Loaded afresh, so a column another store has added is read too. The copy serves both the
    // select list and the reading of the row. The table's kept insert statement is dropped on the
    // way, and the next Add builds it again.
    const std::vector<Column> columns = impl_->Load(table);
    const std::vector<Row> rows = impl_->backend->Run("SELECT " + impl_->SelectList(columns) + " FROM " +
                                                          QuoteName(table) + " WHERE " + QuoteName(kKeyColumn) +
                                                          " = CAST($1 AS BIGINT)",
                                                      {KeyText(key)});
    if (rows.empty()) throw RecordsError(ErrorKind::NoSuchRecord, "table \"" + table + "\" has no record " + KeyText(key));
    return impl_->ReadRecord(table, columns, rows.front(), reals);
  });
}

// Gives the records in key order, so a record's index in the result agrees with Position as long
// as the table does not change. An empty table gives an empty list.
std::vector<Record> Store::FetchAll(const std::string& table, Reals reals) {
  CheckTableName(table);
  return impl_->Retrying([&](bool) {
    const std::vector<Column> columns = impl_->Load(table);
    std::vector<Record> records;
    for (const Row& row : impl_->backend->Run("SELECT " + impl_->SelectList(columns) + " FROM " + QuoteName(table) +
                                                  " ORDER BY " + QuoteName(kKeyColumn),
                                              {})) {
      records.push_back(impl_->ReadRecord(table, columns, row, reals));
    }
    return records;
  });
}

std::unique_ptr<Store> OpenStore(const std::string& where, const StoreOptions& options) {
  // rfind from position 0 can match only at the start, so this tests for a prefix. The schemes are
  // matched in lowercase only; any other text is taken as a file path for SQLite.
  const bool server = where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
  if (!server && where.empty()) throw RecordsError(ErrorKind::Storage, "no store was named (an empty file path)");
  return std::make_unique<Store>(server ? OpenPostgres(where, options) : OpenSqlite(where, options));
}

}  // namespace kiv::records
