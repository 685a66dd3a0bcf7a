#include <kivinput/platform/oleaut/Variant.h>

#include <charconv>
#include <ostream>

#include <kivinput/platform/oleaut/CharConv.h>
#include <kivinput/platform/oleaut/Errors.h>

namespace kiv {

std::string_view VarTypeName(VarType t) {
  switch (t) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::Integer: return "Integer";
    case VarType::Long: return "Long";
    case VarType::Single: return "Single";
    case VarType::Double: return "Double";
    case VarType::Date: return "Date";
    case VarType::String: return "String";
    case VarType::Boolean: return "Boolean";
    case VarType::Object: return "Object";
  }
  return "?";
}

Variant Variant::Null() { return {VarType::Null, std::monostate{}}; }
Variant Variant::Integer(std::int16_t x) { return {VarType::Integer, x}; }
Variant Variant::Long(std::int32_t x) { return {VarType::Long, x}; }
Variant Variant::Single(float x) { return {VarType::Single, x}; }
Variant Variant::Double(double x) { return {VarType::Double, x}; }
Variant Variant::Date(double serial) { return {VarType::Date, serial}; }
Variant Variant::String(Text x) { return {VarType::String, std::move(x)}; }
Variant Variant::Boolean(bool x) { return {VarType::Boolean, x ? kTrue : kFalse}; }
Variant Variant::Object(ObjectRef x) { return {VarType::Object, std::move(x)}; }

bool Variant::IsNumber() const {
  switch (type_) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Boolean: return true;
    default: return false;
  }
}

bool Variant::IsEmptyText() const {
  return type_ == VarType::Empty || type_ == VarType::Null ||
         (type_ == VarType::String && std::get<Text>(value_).empty());
}

namespace {
[[noreturn]] void Mismatch() { Raise(ErrorCode::TypeMismatch); }
}  // namespace

std::int16_t Variant::AsInteger() const {
  if (type_ != VarType::Integer) Mismatch();
  return std::get<std::int16_t>(value_);
}
std::int32_t Variant::AsLong() const {
  if (type_ != VarType::Long) Mismatch();
  return std::get<std::int32_t>(value_);
}
float Variant::AsSingle() const {
  if (type_ != VarType::Single) Mismatch();
  return std::get<float>(value_);
}
double Variant::AsDouble() const {
  if (type_ != VarType::Double) Mismatch();
  return std::get<double>(value_);
}
double Variant::AsDate() const {
  if (type_ != VarType::Date) Mismatch();
  return std::get<double>(value_);
}
const Text& Variant::AsString() const {
  if (type_ != VarType::String) Mismatch();
  return std::get<Text>(value_);
}
bool Variant::AsBoolean() const {
  if (type_ != VarType::Boolean) Mismatch();
  return std::get<std::int16_t>(value_) != 0;
}
const ObjectRef& Variant::AsObject() const {
  if (type_ != VarType::Object) Mismatch();
  return std::get<ObjectRef>(value_);
}

double Variant::NumericValue() const {
  switch (type_) {
    case VarType::Empty: return 0.0;
    case VarType::Integer:
    case VarType::Boolean: return std::get<std::int16_t>(value_);
    case VarType::Long: return std::get<std::int32_t>(value_);
    case VarType::Single: return static_cast<double>(std::get<float>(value_));
    case VarType::Double:
    case VarType::Date: return std::get<double>(value_);
    default: Mismatch();
  }
}

bool operator==(const Variant& a, const Variant& b) {
  if (a.type_ != b.type_) return false;
  return a.value_ == b.value_;
}

std::partial_ordering Compare(const Variant& a, const Variant& b) {
  if (a.IsObject() || b.IsObject()) Raise(ErrorCode::TypeMismatch);
  if (a.IsNull() || b.IsNull()) return std::partial_ordering::unordered;
  const bool aText = a.IsString();
  const bool bText = b.IsString();
  if (aText && bText) {
    const Text& x = a.AsString();
    const Text& y = b.AsString();
    const int c = x.compare(y);  // code unit by code unit
    return c < 0 ? std::partial_ordering::less
                 : (c > 0 ? std::partial_ordering::greater : std::partial_ordering::equivalent);
  }
  if (aText || bText) {
    // Empty against a text is the empty text; a number is less than any text.
    const Variant& text = aText ? a : b;
    const Variant& other = aText ? b : a;
    if (other.IsEmpty() && text.AsString().empty()) return std::partial_ordering::equivalent;
    return aText ? std::partial_ordering::greater : std::partial_ordering::less;
  }
  return a.NumericValue() <=> b.NumericValue();
}

std::string Describe(const Variant& v) {
  // Built by appending: GCC 12 warns falsely about chains of operator+ at -O3.
  std::string out(VarTypeName(v.type()));
  switch (v.type()) {
    case VarType::Empty:
    case VarType::Null: break;
    case VarType::String:
      out.append(" \"").append(ToUtf8(v.AsString())).append("\"");
      break;
    case VarType::Boolean: out.append(v.AsBoolean() ? " True" : " False"); break;
    case VarType::Object:
      out.append(" ").append(v.AsObject() ? ToUtf8(v.AsObject()->ClassName()) : std::string("Nothing"));
      break;
    default: {
      char buf[64];
      auto r = kiv::ToChars(buf, buf + sizeof buf, v.NumericValue());
      out.append(" ").append(buf, r.ptr);
    }
  }
  return out;
}

void PrintTo(const Variant& v, std::ostream* os) { *os << Describe(v); }

}  // namespace kiv
