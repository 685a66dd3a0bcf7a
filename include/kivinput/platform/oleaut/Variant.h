#pragma once
// The automation runtime's tagged value.
//
// Kinds: Empty, Null, Integer (16-bit), Long (32-bit), Single, Double,
// Date (days since 30 December 1899, the fraction being the time of day),
// String (UTF-16), Boolean (true = -1, false = 0) and Object (a reference).
//
// operator== is identity of kind and value (what a property bag or a test
// needs). Compare() is the runtime's comparison of two values, which mixes
// kinds: numbers by value, texts code unit by code unit, a number is less than
// any text, Empty is 0 against a number and "" against a text, Null is
// unordered.

#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Font.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv {

enum class VarType : std::uint8_t { Empty, Null, Integer, Long, Single, Double, Date, String, Boolean, Object };

KIVINPUT_OLEAUT_EXPORT std::string_view VarTypeName(VarType t);  // "Empty", "Integer", ...

inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;

class KIVINPUT_OLEAUT_EXPORT Variant {
 public:
  Variant() = default;  // Empty

  static Variant Null();
  static Variant Integer(std::int16_t v);
  static Variant Long(std::int32_t v);
  static Variant Single(float v);
  static Variant Double(double v);
  static Variant Date(double serial);
  static Variant String(Text v);
  static Variant Boolean(bool v);
  static Variant Object(ObjectRef v);

  // Short forms for literals in code and tests.
  Variant(const char16_t* s) : Variant(String(Text(s))) {}  // NOLINT: implicit on purpose
  Variant(Text s) : Variant(String(std::move(s))) {}        // NOLINT

  VarType type() const { return type_; }
  bool IsEmpty() const { return type_ == VarType::Empty; }
  bool IsNull() const { return type_ == VarType::Null; }
  bool IsString() const { return type_ == VarType::String; }
  bool IsObject() const { return type_ == VarType::Object; }
  // Integer, Long, Single, Double, Boolean.
  bool IsNumber() const;

  // "Equals the empty text": Empty, Null and the String of length 0.
  bool IsEmptyText() const;

  // Typed access. Each requires its exact kind and throws TypeMismatch otherwise.
  std::int16_t AsInteger() const;
  std::int32_t AsLong() const;
  float AsSingle() const;
  double AsDouble() const;
  double AsDate() const;
  const Text& AsString() const;
  bool AsBoolean() const;
  const ObjectRef& AsObject() const;

  // The value of a number, Boolean (-1/0), Date or Empty (0) as a double;
  // throws TypeMismatch for other kinds.
  double NumericValue() const;

  friend KIVINPUT_OLEAUT_EXPORT bool operator==(const Variant& a, const Variant& b);

 private:
  using Value = std::variant<std::monostate, std::int16_t, std::int32_t, float, double, Text, ObjectRef>;
  Variant(VarType type, Value value) : type_(type), value_(std::move(value)) {}

  VarType type_ = VarType::Empty;
  Value value_;
};

using VariantRef = Variant&;

// The runtime's comparison of two values (see the file comment). Throws
// TypeMismatch for an object.
KIVINPUT_OLEAUT_EXPORT std::partial_ordering Compare(const Variant& a, const Variant& b);

// For logs and test failure messages: "Integer 12", "String \"a\"".
KIVINPUT_OLEAUT_EXPORT std::string Describe(const Variant& v);
KIVINPUT_OLEAUT_EXPORT void PrintTo(const Variant& v, std::ostream* os);

}  // namespace kiv
