#include <kivinput/persistence/JsonValues.h>

#include <cmath>
#include <limits>

#include <kivinput/persistence/FormFileError.h>

namespace kiv::persistence {

namespace {

[[noreturn]] void Problem(const std::string& what) { throw FormatProblem(what); }

// A JSON value as a message shows it, cut short when it is long.
std::string Shown(const JsonNode& j) {
  std::string s = j.ToJson().dump();
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

bool HasLoneSurrogate(TextView text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        ++i;
        continue;
      }
      return true;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) return true;
  }
  return false;
}

Json EncodeReal(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
  return x;
}

double DecodeReal(const JsonNode& j) {
  if (j.IsNumber()) return j.Number();
  if (j.IsString()) {
    const std::string_view s = j.String();
    if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<double>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
  }
  Problem("expected a number, \"NaN\", \"Infinity\" or \"-Infinity\", found " + Shown(j));
}

std::int64_t DecodeWhole(const JsonNode& j, std::int64_t lo, std::int64_t hi, const char* kind) {
  if (!j.IsWhole()) Problem(std::string("expected a whole number for ") + kind + ", found " + Shown(j));
  if (j.IsUnsigned() && j.WholeUnsigned() > static_cast<std::uint64_t>(hi)) {
    Problem(std::string("the number ") + Shown(j) + " is outside the range of " + kind);
  }
  const auto v = j.Whole();
  if (v < lo || v > hi) Problem(std::string("the number ") + Shown(j) + " is outside the range of " + kind);
  return v;
}

JsonNode FontField(const JsonNode& font, const char* field) {
  const auto found = font.Find(field);
  if (!found) Problem(std::string("the font has no \"") + field + "\"");
  return *found;
}

bool DecodeFlag(const JsonNode& font, const char* field) {
  const JsonNode flag = FontField(font, field);
  if (!flag.IsBoolean()) Problem(std::string("the font's \"") + field + "\" must be true or false");
  return flag.Boolean();
}

}  // namespace

Json EncodeFont(const Font& f) {
  Json j = Json::object();
  j["name"] = EncodeText(f.Name());
  j["size"] = f.Size();
  j["bold"] = f.Bold();
  j["italic"] = f.Italic();
  j["underline"] = f.Underline();
  j["strikethrough"] = f.Strikethrough();
  j["weight"] = f.Weight();
  j["charset"] = f.Charset();
  return j;
}

FontRef DecodeFont(const JsonNode& j) {
  if (!j.IsObject()) Problem("a font must be an object, found " + Shown(j));
  static constexpr std::string_view kFields[] = {"name", "size", "bold", "italic", "underline", "strikethrough",
                                                 "weight", "charset"};
  for (const JsonNode field : j) {
    const std::string_view key = field.Key();
    bool known = false;
    for (const std::string_view f : kFields) known = known || key == f;
    if (!known) Problem("the font has an unknown field \"" + std::string(key) + "\"");
  }
  auto font = std::make_shared<Font>();
  const JsonNode name = FontField(j, "name");
  if (!name.IsString()) Problem("the font's \"name\" must be a text");
  font->SetName(DecodeText(name));
  const JsonNode size = FontField(j, "size");
  if (!size.IsNumber()) Problem("the font's \"size\" must be a number");
  const double points = size.Number();
  if (!(points > 0.0) || points > 2048.0) Problem("the font size " + Shown(size) + " is outside 0 to 2048 points");
  font->SetSize(points);
  // Weight and character set take whatever the font object holds.
  const auto weight = DecodeWhole(FontField(j, "weight"), -32768, 32767, "a font weight");
  font->SetWeight(static_cast<std::int16_t>(weight));
  const bool bold = DecodeFlag(j, "bold");
  if (bold != font->Bold()) {
    Problem(std::string("the font's \"bold\" ") + (bold ? "true" : "false") + " contradicts its weight " +
            std::to_string(weight));
  }
  font->SetItalic(DecodeFlag(j, "italic"));
  font->SetUnderline(DecodeFlag(j, "underline"));
  font->SetStrikethrough(DecodeFlag(j, "strikethrough"));
  font->SetCharset(static_cast<std::int16_t>(DecodeWhole(FontField(j, "charset"), -32768, 32767, "a character set")));
  return font;
}

std::string KindName(const Variant& value) {
  if (value.IsObject()) {
    const ObjectRef& o = value.AsObject();
    if (o && dynamic_cast<const Font*>(o.get()) != nullptr) return "Font";
    return o ? "Object " + ToUtf8(o->ClassName()) : "Object Nothing";
  }
  return std::string(VarTypeName(value.type()));
}

Json EncodeText(TextView text) {
  if (HasLoneSurrogate(text)) Problem("the text holds a lone surrogate half, which UTF-8 cannot carry");
  std::string utf8 = ToUtf8(text);
  if (utf8.size() > kMaxTextBytes) {
    Problem("the text is " + std::to_string(utf8.size()) + " bytes long, more than the " +
            std::to_string(kMaxTextBytes) + " a form file holds");
  }
  return utf8;
}

std::string_view DecodeUtf8(const JsonNode& j) {
  if (!j.IsString()) Problem("expected a text, found " + Shown(j));
  const std::string_view s = j.String();
  if (s.size() > kMaxTextBytes) {
    Problem("the text is " + std::to_string(s.size()) + " bytes long, more than the limit of " +
            std::to_string(kMaxTextBytes));
  }
  if (!IsValidUtf8(s)) Problem("the text is not valid UTF-8");
  return s;
}

Text DecodeText(const JsonNode& j) { return FromUtf8(DecodeUtf8(j)); }

void EncodeValue(const Variant& value, Json& entry) {
  entry["kind"] = KindName(value);
  switch (value.type()) {
    case VarType::Empty:
    case VarType::Null: return;
    case VarType::Integer: entry["value"] = value.AsInteger(); return;
    case VarType::Long: entry["value"] = value.AsLong(); return;
    case VarType::Single: entry["value"] = EncodeReal(static_cast<double>(value.AsSingle())); return;
    case VarType::Double: entry["value"] = EncodeReal(value.AsDouble()); return;
    case VarType::Date: entry["value"] = EncodeReal(value.AsDate()); return;
    case VarType::String: entry["value"] = EncodeText(value.AsString()); return;
    case VarType::Boolean: entry["value"] = value.AsBoolean(); return;
    case VarType::Object: {
      const auto* font = dynamic_cast<const Font*>(value.AsObject().get());
      if (font == nullptr) Problem("a value of kind " + KindName(value) + " cannot be stored in a form file");
      entry["value"] = EncodeFont(*font);
      return;
    }
  }
  Problem("a value of an unknown kind cannot be stored");
}

Variant DecodeValue(const JsonNode& entry) {
  const auto kindField = entry.Find("kind");
  if (!kindField) Problem("the value has no \"kind\"");
  if (!kindField->IsString()) Problem("the \"kind\" must be a text, found " + Shown(*kindField));
  const std::string_view kind = kindField->String();
  const auto valueField = entry.Find("value");
  const bool valueless = kind == "Empty" || kind == "Null";
  if (valueless) {
    if (valueField) Problem("a value of kind " + std::string(kind) + " has no \"value\"");
    return kind == "Empty" ? Variant() : Variant::Null();
  }
  if (!valueField) Problem("the value of kind " + std::string(kind) + " has no \"value\"");
  const JsonNode v = *valueField;
  if (kind == "Integer") return Variant::Integer(static_cast<std::int16_t>(DecodeWhole(v, -32768, 32767, "an Integer")));
  if (kind == "Long") {
    return Variant::Long(static_cast<std::int32_t>(DecodeWhole(v, -2147483648LL, 2147483647LL, "a Long")));
  }
  if (kind == "Single") {
    const double x = DecodeReal(v);
    if (std::isfinite(x) && std::fabs(x) > static_cast<double>(std::numeric_limits<float>::max())) {
      Problem("the number " + Shown(v) + " is outside the range of a Single");
    }
    return Variant::Single(static_cast<float>(x));
  }
  if (kind == "Double") return Variant::Double(DecodeReal(v));
  if (kind == "Date") return Variant::Date(DecodeReal(v));
  if (kind == "String") return Variant::String(DecodeText(v));
  if (kind == "Boolean") {
    if (!v.IsBoolean()) Problem("expected true or false for a Boolean, found " + Shown(v));
    return Variant::Boolean(v.Boolean());
  }
  if (kind == "Font") return Variant::Object(DecodeFont(v));
  Problem("unknown kind \"" + std::string(kind) + "\"");
}

}  // namespace kiv::persistence
