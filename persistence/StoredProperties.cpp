#include <kivinput/persistence/StoredProperties.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include <kivinput/control/PropertyTable.h>

namespace kiv::persistence {

namespace {

constexpr KindSet kWhole = KindBit(VarType::Integer) | KindBit(VarType::Long);
constexpr KindSet kBoolean = KindBit(VarType::Boolean);
constexpr KindSet kString = KindBit(VarType::String);
// A number bound holds a number of any kind or a text: its setter stores the
// value as the host gave it.
constexpr KindSet kNumberBound = kWhole | KindBit(VarType::Single) | KindBit(VarType::Double) |
                                 KindBit(VarType::Boolean) | kString;
// A date bound holds a Date or a date text.
constexpr KindSet kDateBound = KindBit(VarType::Date) | kString;
constexpr KindSet kFont = KindBit(VarType::Object);

KindSet KindsOf(properties::StoredKinds k) {
  switch (k) {
    case properties::StoredKinds::None: break;
    case properties::StoredKinds::Whole: return kWhole;
    case properties::StoredKinds::Boolean: return kBoolean;
    case properties::StoredKinds::String: return kString;
    case properties::StoredKinds::NumberBound: return kNumberBound;
    case properties::StoredKinds::DateBound: return kDateBound;
    case properties::StoredKinds::Font: return kFont;
  }
  return 0;
}

Variant DefaultOf(const properties::StoredDefault& d) {
  switch (d.type) {
    case VarType::Integer: return Variant::Integer(static_cast<std::int16_t>(d.number));
    case VarType::Long: return Variant::Long(d.number);
    case VarType::Boolean: return Variant::Boolean(d.number != 0);
    case VarType::String: return Variant::String(Text(d.text));
    default: return Variant();  // the ambient font: passed at the moment of the call
  }
}

// The stored rows of the property table in their stored order. The names
// are ASCII: each character of the row's name is one UTF-16 unit.
struct StoredTable {
  std::array<Text, properties::kStoredCount> names;
  std::array<StoredProperty, properties::kStoredCount> rows;
  // The rows by the length of their names: a name is compared only with
  // those of its length (each load asks for every name of every field).
  static constexpr std::size_t kLongest = 31;
  std::array<std::uint8_t, kLongest + 2> byLength{};  // where each length's rows start in `sorted`
  std::array<std::uint8_t, properties::kStoredCount> sorted{};
};

// Filled in place, once: the rows' names view the table's own strings.
void Fill(StoredTable& t) {
  for (const properties::Property& p : properties::kAll) {
    if (p.storedOrder == 0) continue;
    const auto at = static_cast<std::size_t>(p.storedOrder - 1);
    t.names[at] = Text(p.name.begin(), p.name.end());
    t.rows[at] = StoredProperty{TextView(t.names[at]), KindsOf(p.storedKinds), DefaultOf(p.storedDefault),
                                p.storedDefault.ambientFont};
  }
  std::array<std::uint8_t, StoredTable::kLongest + 2> count{};
  for (const Text& name : t.names) {
    if (name.empty() || name.size() > StoredTable::kLongest) throw std::logic_error("a stored name of that length");
    ++count[name.size() + 1];
  }
  for (std::size_t n = 1; n < count.size(); ++n) t.byLength[n] = static_cast<std::uint8_t>(t.byLength[n - 1] + count[n]);
  std::array<std::uint8_t, StoredTable::kLongest + 2> next = t.byLength;
  for (std::size_t i = 0; i < t.names.size(); ++i) t.sorted[next[t.names[i].size()]++] = static_cast<std::uint8_t>(i);
}

const StoredTable& MakeTable() {
  static StoredTable table;
  static const bool filled = (Fill(table), true);
  (void)filled;
  return table;
}

const std::array<StoredProperty, properties::kStoredCount>& Table() { return MakeTable().rows; }

// The row whose name `same` finds equal among the rows of that length.
template <class Same>
const StoredProperty* FindByLength(std::size_t length, Same same) {
  const StoredTable& t = MakeTable();
  if (length == 0 || length > StoredTable::kLongest) return nullptr;
  for (std::size_t k = t.byLength[length]; k < t.byLength[length + 1]; ++k) {
    const StoredProperty& p = t.rows[t.sorted[k]];
    if (same(p.name)) return &p;
  }
  return nullptr;
}

}  // namespace

std::string DescribeKinds(KindSet set) {
  static constexpr VarType kAll[] = {VarType::Empty,  VarType::Null, VarType::Integer, VarType::Long,
                                     VarType::Single, VarType::Double, VarType::Date,  VarType::String,
                                     VarType::Boolean, VarType::Object};
  std::string out;
  int count = 0;
  for (VarType t : kAll) count += Contains(set, t) ? 1 : 0;
  int seen = 0;
  for (VarType t : kAll) {
    if (!Contains(set, t)) continue;
    if (seen > 0) out += (seen == count - 1) ? " or " : ", ";
    out += t == VarType::Object ? std::string("Font") : std::string(VarTypeName(t));
    ++seen;
  }
  return out;
}

std::span<const StoredProperty> StoredProperties() { return Table(); }

const StoredProperty* FindStoredProperty(TextView name) {
  return FindByLength(name.size(), [&](TextView stored) { return stored == name; });
}

const StoredProperty* FindStoredProperty(std::string_view utf8Name) {
  // The stored names are ASCII: a name in UTF-8 is one of them when its
  // bytes are that name's characters (and so as many).
  return FindByLength(utf8Name.size(), [&](TextView stored) {
    return std::equal(stored.begin(), stored.end(), utf8Name.begin(),
                      [](char16_t a, char b) { return a == static_cast<unsigned char>(b); });
  });
}

const Variant& StoredDefault(TextView name) {
  const StoredProperty* p = FindStoredProperty(name);
  if (p == nullptr || p->ambientFontDefault) throw std::logic_error("no fixed default for " + ToUtf8(name));
  return p->defaultValue;
}

}  // namespace kiv::persistence
