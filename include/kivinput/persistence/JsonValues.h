#pragma once
// One stored value in a form file, with its kind:
//
//   {"name": "MinNum", "kind": "String", "value": "0"}
//
// kind      value
// Empty     no value field          Null     no value field
// Integer   a whole JSON number in -32768..32767
// Long      a whole JSON number in -2147483648..2147483647
// Single, Double
//           a JSON number, or "NaN", "Infinity", "-Infinity"
// Date      the day serial, as for a Double (days since 30/12/1899, the
//           fraction the time of day): exact, whatever the locale
// String    a JSON string (UTF-8)
// Boolean   true or false
// Font      {"name": "Tahoma", "size": 8.25, "bold": false, "italic": false,
//            "underline": false, "strikethrough": false, "weight": 400,
//            "charset": 0}; "bold" must agree with "weight" (bold from 600)
//
// Decoding reads a value of a JsonTree (JsonTree.h); encoding builds the
// library's values for the writer. Decoding failures are FormatProblems that
// say what is wrong; encoding fails with a FormatProblem for a value no file
// can hold (an object that is no font, a text with a lone surrogate half).

#include <kivinput/persistence/JsonTree.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Font.h>
#include <kivinput/platform/oleaut/Text.h>
#include <kivinput/platform/oleaut/Variant.h>

namespace kiv::persistence {

// The longest text a form file may hold, in UTF-8 bytes.
inline constexpr std::size_t kMaxTextBytes = 1u << 20;

// The kind's name in a file: VarTypeName, and "Font" for a font object.
KIVINPUT_PERSISTENCE_EXPORT std::string KindName(const Variant& value);

KIVINPUT_PERSISTENCE_EXPORT Json EncodeText(TextView text);
// A JSON string of at most kMaxTextBytes: its UTF-8, checked, or its text.
KIVINPUT_PERSISTENCE_EXPORT std::string_view DecodeUtf8(const JsonNode& j);
KIVINPUT_PERSISTENCE_EXPORT Text DecodeText(const JsonNode& j);

// A font object as the value of a Font kind (above); DecodeFont fails with a
// FormatProblem for anything else.
KIVINPUT_PERSISTENCE_EXPORT Json EncodeFont(const Font& font);
KIVINPUT_PERSISTENCE_EXPORT FontRef DecodeFont(const JsonNode& j);

// The "kind" and "value" fields of `value` added to `entry`.
KIVINPUT_PERSISTENCE_EXPORT void EncodeValue(const Variant& value, Json& entry);
// The value of an entry from its "kind" and "value" fields.
KIVINPUT_PERSISTENCE_EXPORT Variant DecodeValue(const JsonNode& entry);

}  // namespace kiv::persistence
