#include <kivinput/recordform/FormFileEntry.h>

#include <algorithm>
#include <array>

#include <kivinput/persistence/StoredProperties.h>

namespace kiv::recordform {

namespace {

constexpr std::array<TextView, 4> kEntry = {u"SelLength", u"SelStart", u"SelText", u"Text"};

}  // namespace

FormFileEntry::FormFileEntry(const persistence::ControlRecord& asRead) {
  for (TextView name : kEntry) {
    if (const Variant* v = asRead.properties.Find(name)) stored_.emplace_back(Text(name), *v);
  }
}

bool FormFileEntry::IsEntry(TextView property) {
  return std::find(kEntry.begin(), kEntry.end(), property) != kEntry.end();
}

void FormFileEntry::Keep(persistence::ControlRecord& captured, bool recordsKept) const {
  if (!recordsKept) return;
  // The bag again in the order the field writes its names, the entry's
  // taken from the file, so that the saved file reads as any other.
  MemoryPropertyBag kept;
  kept.Reserve(captured.properties.Entries().size() + stored_.size());
  const auto storedValue = [&](TextView name) -> const Variant* {
    for (const auto& [n, v] : stored_) {
      if (n == name) return &v;
    }
    return nullptr;
  };
  for (const persistence::StoredProperty& p : persistence::StoredProperties()) {
    const Variant* v = IsEntry(p.name) ? storedValue(p.name) : captured.properties.Find(p.name);
    if (v != nullptr) kept.Set(p.name, *v);
  }
  // A name the field wrote that the table does not order stays, after the rest.
  for (const auto& [name, value] : captured.properties.Entries()) {
    if (!IsEntry(name) && persistence::FindStoredProperty(name) == nullptr) kept.Set(name, value);
  }
  captured.properties = std::move(kept);
}

}  // namespace kiv::recordform
