#pragma once
// The control's stored-data format: the 23 names it saves, in the order of
// the writing, with the default that both the writing and the reading pass
// for each, and the kinds a saved form may hold under each name. All of it
// comes from the stored rows of the property table (kivinput/control/PropertyTable.h).
//
// The kinds: what the writer can produce for the name, and for the numeric
// settings both Integer and Long (the defaults of several of them are
// Integers while the writer stores Longs). The reader converts each value to
// its own kind and fails for one it cannot convert.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Variant.h>

namespace kiv::persistence {

using KindSet = std::uint16_t;
constexpr KindSet KindBit(VarType t) { return static_cast<KindSet>(1u << static_cast<unsigned>(t)); }
constexpr bool Contains(KindSet set, VarType t) { return (set & KindBit(t)) != 0; }
// "Integer, Long or String", for error messages.
KIVINPUT_PERSISTENCE_EXPORT std::string DescribeKinds(KindSet set);

struct KIVINPUT_PERSISTENCE_EXPORT StoredProperty {
  TextView name;
  KindSet kinds;
  // The default passed to the bag. The default of "Font" is the container's
  // ambient font at the moment of the call, so its entry holds Empty.
  Variant defaultValue;
  bool ambientFontDefault = false;
};

// The 23 names in the order of the writing.
KIVINPUT_PERSISTENCE_EXPORT std::span<const StoredProperty> StoredProperties();
// The entry of a name, or nullptr for a name the control does not store.
KIVINPUT_PERSISTENCE_EXPORT const StoredProperty* FindStoredProperty(TextView name);
// The same for a name in UTF-8, as a form file holds it.
KIVINPUT_PERSISTENCE_EXPORT const StoredProperty* FindStoredProperty(std::string_view utf8Name);
// The default of a stored name (not "Font"); throws std::logic_error for a
// name that is not in the table, a programming error.
KIVINPUT_PERSISTENCE_EXPORT const Variant& StoredDefault(TextView name);

}  // namespace kiv::persistence
