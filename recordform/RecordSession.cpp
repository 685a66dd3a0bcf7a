#include <kivinput/recordform/RecordSession.h>

#include <algorithm>
#include <charconv>
#include <string>

#include <kivinput/platform/oleaut/Errors.h>

namespace kiv::recordform {

namespace {

// The status lines are made at every submit: each in one buffer, its
// numbers' digits written straight into it.
void AppendNumber(Text& out, std::int64_t n) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, end.ptr);
}

Text Number(std::int64_t n) {
  Text out;
  AppendNumber(out, n);
  return out;
}

// "Registro 3 de 12", "Registro nuevo (12 guardados)", "Registro 12 guardado".
Text ShownLine(std::int64_t position, std::int64_t count) {
  Text out(u"Registro ");
  out.reserve(40);
  AppendNumber(out, position);
  out += u" de ";
  AppendNumber(out, count);
  return out;
}
Text NewLine(std::int64_t count) {
  Text out(u"Registro nuevo (");
  out.reserve(48);
  AppendNumber(out, count);
  out += count == 1 ? u" guardado)" : u" guardados)";
  return out;
}
Text StoredLine(std::int64_t position) {
  Text out(u"Registro ");
  out.reserve(40);
  AppendNumber(out, position);
  out += u" guardado";
  return out;
}

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

bool SameName(TextView a, TextView b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
    return lower(x) == lower(y);
  });
}

RecordOutcome Failure(const std::exception& e) {
  RecordOutcome out;
  out.kind = RecordOutcome::Failed;
  out.message = FromUtf8(e.what());
  return out;
}

// The focus to a field through the form's focus rules; a field that cannot
// take it is checked all the same.
void FocusField(KivInput& field) {
  try {
    field.Box().SetFocus();
  } catch (const PlatformError&) {
  }
}

}  // namespace

RecordSession::RecordSession(std::unique_ptr<records::Store> store, persistence::FormRecordSpec record,
                             std::vector<RecordField> fields)
    : store_(std::move(store)), record_(std::move(record)), fields_(std::move(fields)) {
  if (store_ == nullptr) throw records::RecordsError(records::ErrorKind::Storage, "No store to keep the records in");
  schema_ = SchemaOf(record_, fields_);
  table_ = schema_.table;
  store_->EnsureTable(schema_);
  entry_ = records::NewEntryId();
  RefreshPosition(store_->Keys(table_));
  RememberFields();
}

RecordSession::~RecordSession() = default;

std::unique_ptr<RecordSession> RecordSession::Open(const std::string& where, persistence::FormRecordSpec record,
                                                   std::vector<RecordField> fields) {
  return std::make_unique<RecordSession>(records::OpenStore(where), std::move(record), std::move(fields));
}

bool RecordSession::IsSubmitButton(TextView control) const {
  return !record_.submitButton.empty() && SameName(control, record_.submitButton);
}

void RecordSession::ClearFields() {
  try {
    for (const RecordField& f : fields_) f.control->PutText(Text());
  } catch (...) {
    RememberFields();
    throw;
  }
  RememberFields();
}

// Each text copied into the one it replaces, in the room that one had.
void RecordSession::RememberFields() {
  seen_.resize(fields_.size());
  for (std::size_t i = 0; i < fields_.size(); ++i) seen_[i] = fields_[i].control->Box().TextRef();
}

bool RecordSession::HasUnsavedEntry() const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (i >= seen_.size() || fields_[i].control->Box().TextRef() != seen_[i]) return true;
  }
  return false;
}

const Text& RecordSession::UnsavedEntryQuestion() {
  static const Text question = u"El registro no está guardado. ¿Salir sin guardarlo?";
  return question;
}

const Text& RecordSession::DiscardEntryQuestion() {
  static const Text question = u"El registro no está guardado. ¿Descartar los cambios?";
  return question;
}

std::int64_t RecordSession::RefreshPosition(const std::vector<records::Key>& keys) {
  const auto count = static_cast<std::int64_t>(keys.size());
  if (shown_) {
    const auto at = std::lower_bound(keys.begin(), keys.end(), *shown_);
    if (at != keys.end() && *at == *shown_) {
      const std::int64_t index = at - keys.begin();
      position_ = ShownLine(index + 1, count);
      return index;
    }
  }
  position_ = NewLine(count);
  return -1;
}

RecordOutcome RecordSession::ShownOutcome(RecordOutcome::Kind kind, const std::vector<records::Key>& keys) {
  RecordOutcome out;
  out.kind = kind;
  const std::int64_t index = RefreshPosition(keys);
  out.position = index + 1;
  out.key = shown_.value_or(0);
  out.message = position_;
  return out;
}

RecordOutcome RecordSession::Submit() {
  // The check of every field, in tab order, as its focus loss would run it,
  // reading each entry once for its check and its value.
  records::Values values;
  values.reserve(fields_.size());
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    KivInput& field = *fields_[i].control;
    std::optional<Variant> accepted;
    try {
      accepted = field.AcceptedValue();
    } catch (const PlatformError&) {
      // A check that cannot run refuses; the check below reports it.
    }
    if (!accepted) {
      FocusField(field);
      field.CheckAsOnFocusLoss();
      RecordOutcome out;
      out.kind = RecordOutcome::Refused;
      out.field = i;
      return out;
    }
    values.push_back({schema_.columns[i].name, std::move(*accepted)});
  }
  try {
    // A form with nothing entered stores nothing: a record of NULLs is a
    // submit by mistake, not an entry. Else the first entry with no value of
    // its type refuses.
    bool blank = true;
    std::optional<std::size_t> valueless;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      KivInput& field = *fields_[i].control;
      const bool entered = !field.Box().IsClipTextEmpty();
      values[i].value = StoredValueOf(field, std::move(values[i].value));
      blank = blank && !entered;
      if (entered && !valueless && values[i].value.IsEmpty()) valueless = i;
    }
    if (blank && !fields_.empty()) {
      RecordOutcome out;
      out.kind = RecordOutcome::Kept;
      out.message = u"No hay nada que guardar: el formulario está vacío";
      return out;
    }
    if (valueless) {
      const std::size_t i = *valueless;
      KivInput& field = *fields_[i].control;
      FocusField(field);
      RecordOutcome out;
      out.kind = RecordOutcome::Refused;
      out.field = i;
      out.message = u"No se puede guardar " + fields_[i].name + u": \"" + field.Box().GetText() +
                    u"\" no es un valor de su tipo";
      return out;
    }
  } catch (const PlatformError& e) {
    return Failure(e);
  }

  if (shown_) {
    try {
      store_->Update(table_, *shown_, values);
      RememberFields();
      RecordOutcome out;
      out.kind = RecordOutcome::Updated;
      out.key = *shown_;
      out.position = store_->Position(table_, *shown_) + 1;
      position_ = ShownLine(out.position, store_->Count(table_));
      out.message = u"Registro " + Number(out.position) + u" actualizado";
      return out;
    } catch (const records::RecordsError& e) {
      return Failure(e);
    }
  }

  records::Added added;
  try {
    // The position and the count come with the insert, from its own
    // transaction: exact with other counters storing into the table, and
    // no count of its records.
    added = store_->Add(table_, values, entry_);
  } catch (const records::RecordsError& e) {
    return Failure(e);  // the same entry id next time: a retry stores once
  }
  // Stored: from here on the screen goes to the next record whatever fails.
  entry_ = records::NewEntryId();
  RecordOutcome out;
  out.kind = RecordOutcome::Stored;
  out.key = added.key;
  if (added.position >= 0) {
    out.position = added.position + 1;
    position_ = NewLine(added.count);
    out.message = StoredLine(out.position);
  } else {
    out.message = u"Registro guardado";
  }
  Text trouble;
  // The focus goes first, while every field still holds an acceptable
  // entry: the field it leaves is checked on the way, and passes.
  if (!fields_.empty()) FocusField(*fields_.front().control);
  try {
    ClearFields();
  } catch (const PlatformError& e) {
    trouble = FromUtf8(e.what());
  }
  if (!trouble.empty()) out.message += u" (" + trouble + u")";
  return out;
}

void RecordSession::Show(records::Key key) {
  const records::Record record = store_->Fetch(table_, key);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const std::string& column = schema_.columns[i].name;
    const auto value = std::find_if(record.values.begin(), record.values.end(),
                                    [&](const records::Value& v) { return SameName(v.column, column); });
    ShowStoredValue(*fields_[i].control, value != record.values.end() ? value->value : Variant());
  }
  shown_ = key;
  RememberFields();
}

RecordOutcome RecordSession::Move(RecordMove move, const std::function<bool(const Text& question)>& discard) {
  try {
    const std::vector<records::Key> keys = store_->Keys(table_);
    if (keys.empty() && move != RecordMove::New && !shown_) {
      RecordOutcome out;
      out.kind = RecordOutcome::Empty;
      RefreshPosition(keys);
      out.message = u"No hay registros";
      return out;
    }
    // Where the move goes: a stored record, or a new empty one (none).
    std::optional<records::Key> target;
    if (move != RecordMove::New && !keys.empty()) {
      switch (move) {
        case RecordMove::First: target = keys.front(); break;
        case RecordMove::Last: target = keys.back(); break;
        case RecordMove::Next:
          if (shown_) {
            const auto after = std::upper_bound(keys.begin(), keys.end(), *shown_);
            if (after != keys.end()) target = *after;  // else a new record after the last
          }
          break;
        case RecordMove::Previous:
          if (!shown_) {
            target = keys.back();
          } else {
            const auto at = std::lower_bound(keys.begin(), keys.end(), *shown_);
            target = at == keys.begin() ? keys.front() : *(at - 1);
          }
          break;
        case RecordMove::New: break;
      }
    }
    if (HasUnsavedEntry()) {
      // A move that stays where it is has nothing to drop; any other drops
      // the entry only when the question is answered yes.
      if (target == shown_) return ShownOutcome(RecordOutcome::Shown, keys);
      if (!discard || !discard(DiscardEntryQuestion())) return ShownOutcome(RecordOutcome::Kept, keys);
    }
    if (target) {
      Show(*target);
    } else if (shown_) {
      ClearFields();
      shown_.reset();
      entry_ = records::NewEntryId();
    }
    return ShownOutcome(RecordOutcome::Shown, keys);
  } catch (const records::RecordsError& e) {
    return Failure(e);
  } catch (const PlatformError& e) {
    return Failure(e);
  }
}

RecordOutcome RecordSession::Delete(const std::function<bool(const Text& question)>& confirm) {
  RecordOutcome out;
  out.kind = RecordOutcome::Kept;
  if (!shown_) {
    out.message = u"No hay ningún registro guardado a la vista";
    return out;
  }
  try {
    std::vector<records::Key> keys = store_->Keys(table_);
    const std::int64_t index = RefreshPosition(keys);
    if (index < 0) {
      // Deleted meanwhile, at another counter.
      out.message = u"El registro ya no existe";
      shown_.reset();
      return out;
    }
    const Text number = Number(index + 1);
    if (!confirm || !confirm(u"¿Borrar el registro " + number + u"?")) {
      out.position = index + 1;
      out.key = *shown_;
      out.message = position_;
      return out;
    }
    const records::Key gone = *shown_;
    store_->Remove(table_, gone);
    keys = store_->Keys(table_);
    // The record after it takes its place; after the last, the one before.
    const auto next = std::upper_bound(keys.begin(), keys.end(), gone);
    if (next != keys.end()) {
      Show(*next);
    } else if (!keys.empty()) {
      Show(keys.back());
    } else {
      ClearFields();
      shown_.reset();
      entry_ = records::NewEntryId();
    }
    out = ShownOutcome(RecordOutcome::Deleted, keys);
    out.message = u"Registro " + number + u" borrado";
    return out;
  } catch (const records::RecordsError& e) {
    return Failure(e);
  } catch (const PlatformError& e) {
    return Failure(e);
  }
}

}  // namespace kiv::recordform
