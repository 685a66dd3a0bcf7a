#pragma once
// A field value and its text in a store, by column type: what both stores
// hold and give back, so that they read and write values alike.
//  - Text: UTF-8. Integer: decimal digits. Real: written decimal (Decimal.h).
//  - Date: "YYYY-MM-DD". Time: "HH:MM:SS".

#include <optional>
#include <string>
#include <string_view>

#include <kivinput/platform/oleaut/Variant.h>
#include <kivinput/records/Schema.h>
#include <kivinput/records/Store.h>

namespace kiv::records {

// Where a value belongs, for messages.
struct Place {
  std::string_view table;
  std::string_view column;
  Key key = 0;  // 0: a value on its way in
};

// Writes n (0 <= n < 10^width) at `at` in `width` digits, zeros first.
void PutDigits(char* at, int n, int width);

// "table \"t\", column \"c\"" (and ", record 12").
std::string Describe(const Place& place);

// The stored text of a value (nullopt for NULL: Empty and Null). Throws
// BadValue naming the place for a value the column cannot hold.
std::optional<std::string> ToStored(const Variant& value, ColumnType type, const Place& place);
// The same into `out`, whose text's room serves again.
void ToStored(const Variant& value, ColumnType type, const Place& place, std::optional<std::string>& out);

// The value of a stored text (Empty for NULL). Throws Storage naming the
// place for a text that is not a value of the type (written by another
// program).
Variant FromStored(const std::optional<std::string>& stored, ColumnType type, Reals reals, const Place& place);

}  // namespace kiv::records
