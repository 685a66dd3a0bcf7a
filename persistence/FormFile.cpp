#include "persistence/FormFile.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <tuple>

#include "persistence/ControlName.h"
#include "persistence/FormFileError.h"
#include "persistence/JsonPlace.h"
#include "persistence/JsonValues.h"
#include "persistence/StoredProperties.h"

namespace kiv::persistence {

namespace {

// Positions and sizes beyond this many twips (some 700 m) are no form's.
constexpr double kMaxTwips = 1e9;

// What a file may hold for a position, or for a size (never negative).
bool TwipsInRange(double v, bool size) { return std::isfinite(v) && std::fabs(v) <= kMaxTwips && (!size || v >= 0); }

// A parser message made safe to show: bytes that are not UTF-8 become "?".
std::string Printable(std::string_view message) {
  if (IsValidUtf8(message)) return std::string(message);
  std::string out(message);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  }
  return out;
}

// The parser's message without its "[json.exception.parse_error.101] " tag.
std::string ParserMessage(const nlohmann::json::exception& e) {
  std::string_view m = e.what();
  if (!m.empty() && m.front() == '[') {
    auto end = m.find("] ");
    if (end != std::string_view::npos) m.remove_prefix(end + 2);
  }
  return Printable(m);
}

class DocumentReader {
 public:
  DocumentReader(const std::string& file, const FormLimits& limits) : file_(file), limits_(limits) {}

  FormDocument Read(std::string_view bytes) {
    const Json root = Parse(bytes);
    return Interpret(root);
  }

 private:
  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    throw FormFileError(ErrorCode::InvalidFileFormat, {file_, control_, property_, field}, problem);
  }

  [[noreturn]] void FailAt(const JsonPlace& place, const std::string& field, const std::string& problem) {
    control_ = Printable(place.Control());
    property_ = place.Property();
    Fail(field.empty() ? Printable(place.Field()) : field, problem);
  }

  Json Parse(std::string_view bytes) {
    if (bytes.size() > limits_.maxFileBytes) {
      Fail("", "the file is " + std::to_string(bytes.size()) + " bytes long, more than the limit of " +
                   std::to_string(limits_.maxFileBytes));
    }
    // Field names seen in each open object, to refuse a name given twice;
    // the lists of closed objects are kept for reuse.
    std::vector<std::vector<std::string>> open;
    std::size_t level = 0;
    // An error found while parsing names the control and the property as far
    // as the parser has got.
    JsonPlace place;
    auto guard = [&](int depth, Json::parse_event_t event, Json& parsed) {
      if (depth > limits_.maxDepth) {
        FailAt(place, "", "arrays and objects are nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
      }
      Follow(place, event, parsed);
      switch (event) {
        case Json::parse_event_t::object_start:
          if (level == open.size()) open.emplace_back();
          open[level++].clear();
          break;
        case Json::parse_event_t::object_end:
          if (level > 0) --level;
          break;
        case Json::parse_event_t::key: {
          const auto& key = parsed.get_ref<const std::string&>();
          if (key.size() > kMaxTextBytes) FailAt(place, "", "a field name is longer than " + std::to_string(kMaxTextBytes) + " bytes");
          if (level > 0) {
            auto& seen = open[level - 1];
            if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
              FailAt(place, Printable(key), "the field is given twice in one object");
            }
            seen.push_back(key);
          }
          break;
        }
        case Json::parse_event_t::value:
          if (parsed.is_string() && parsed.get_ref<const std::string&>().size() > kMaxTextBytes) {
            FailAt(place, "", "a text is " + std::to_string(parsed.get_ref<const std::string&>().size()) +
                         " bytes long, more than the limit of " + std::to_string(kMaxTextBytes));
          }
          break;
        default: break;
      }
      return true;
    };
    try {
      return Json::parse(bytes.begin(), bytes.end(), guard);
    } catch (const nlohmann::json::exception& e) {
      FailAt(place, "", "the file is not valid JSON: " + ParserMessage(e));
    }
  }

  static void Follow(JsonPlace& place, Json::parse_event_t event, const Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start: place.StartContainer(true); break;
      case Json::parse_event_t::array_start: place.StartContainer(false); break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end: place.EndContainer(); break;
      case Json::parse_event_t::key: place.Key(parsed.get_ref<const std::string&>()); break;
      case Json::parse_event_t::value:
        place.Value(parsed.is_string() ? &parsed.get_ref<const std::string&>() : nullptr);
        break;
    }
  }

  const Json& Field(const Json& object, const char* name) const {
    auto it = object.find(name);
    if (it == object.end()) Fail(name, "the field is missing");
    return *it;
  }

  void OnlyFields(const Json& object, std::initializer_list<const char*> names) const {
    for (const auto& item : object.items()) {
      const std::string& key = item.key();
      if (std::none_of(names.begin(), names.end(), [&](const char* n) { return key == n; })) {
        Fail(Printable(key), "the field is not part of the format");
      }
    }
  }

  Text TextField(const Json& object, const char* name) const {
    const Json& j = Field(object, name);
    if (!j.is_string()) Fail(name, "expected a text, found " + TypeName(j));
    try {
      return DecodeText(j);
    } catch (const FormatProblem& p) {
      Fail(name, p.what());
    }
  }

  double TwipsField(const Json& object, const char* name, bool size) const {
    const Json& j = Field(object, name);
    if (!j.is_number()) Fail(name, "expected a number of twips, found " + TypeName(j));
    const double v = j.get<double>();
    if (!TwipsInRange(v, size)) {
      Fail(name, std::string("the value ") + j.dump() + " is outside " + (size ? "0" : "-1e9") + " to 1e9 twips");
    }
    return v;
  }

  static std::string TypeName(const Json& j) {
    std::string t = j.type_name();  // "number", "string", ...
    return t == "string" ? "a text" : (t == "array" || t == "object" ? "an " + t : "a " + t);
  }

  FormDocument Interpret(const Json& root) {
    if (!root.is_object()) Fail("", "a form file holds one JSON object, found " + TypeName(root));
    const Json& format = Field(root, "format");
    if (!format.is_string() || format.get_ref<const std::string&>() != kFormFormatName) {
      Fail("format", "this is not a form file: the format is " + Printable(format.dump()) + ", expected \"" +
                         std::string(kFormFormatName) + "\"");
    }
    const Json& version = Field(root, "version");
    if (!version.is_number_integer()) Fail("version", "expected a whole number, found " + TypeName(version));
    if (version.is_number_unsigned() && version.get<std::uint64_t>() > static_cast<std::uint64_t>(kFormFormatVersion)) {
      Fail("version", "the file was written by a newer version (" + version.dump() +
                          ") of the format; this build reads versions 1 to " + std::to_string(kFormFormatVersion));
    }
    if (version.get<std::int64_t>() < 1) Fail("version", "there is no version " + version.dump() + " of the format");
    // Versions 1 and 2 share one layout; 2 adds the Label entry.
    version_ = version.get<int>();
    return ReadControls(root);
  }

  FormDocument ReadControls(const Json& root) {
    OnlyFields(root, {"format", "version", "caption", "controls"});
    FormDocument doc;
    doc.caption = TextField(root, "caption");
    const Json& controls = Field(root, "controls");
    if (!controls.is_array()) Fail("controls", "expected an array, found " + TypeName(controls));
    if (controls.size() > limits_.maxControls) {
      Fail("controls", "the form has " + std::to_string(controls.size()) + " controls, more than the limit of " +
                           std::to_string(limits_.maxControls));
    }
    doc.controls.reserve(controls.size());
    // Names may repeat: the controls of a control array share one.
    for (std::size_t i = 0; i < controls.size(); ++i) {
      control_ = "#" + std::to_string(i + 1);
      doc.controls.push_back(ReadControl(controls[i]));
    }
    control_.clear();
    return doc;
  }

  ControlRecord ReadControl(const Json& j) {
    if (!j.is_object()) Fail("", "a control must be an object, found " + TypeName(j));
    ControlRecord c;
    c.className = TextField(j, "class");
    if (c.className.empty()) Fail("class", "the class is empty");
    c.name = TextField(j, "name");
    if (c.name.empty()) Fail("name", "the name is empty");
    if (!IsControlName(c.name)) Fail("name", ControlNameProblem(c.name));
    control_ = ToUtf8(c.name);
    if (c.IsLabel()) return ReadLabel(j, std::move(c));
    c.tag = TextField(j, "tag");
    c.left = TwipsField(j, "left", false);
    c.top = TwipsField(j, "top", false);
    c.width = TwipsField(j, "width", true);
    c.height = TwipsField(j, "height", true);
    if (!c.IsKivInput()) {
      OnlyFields(j, {"class", "name", "tag", "left", "top", "width", "height"});
      return c;
    }
    OnlyFields(j, {"class", "name", "tag", "left", "top", "width", "height", "properties"});
    const Json& props = Field(j, "properties");
    if (!props.is_array()) Fail("properties", "expected an array, found " + TypeName(props));
    for (const Json& entry : props) ReadProperty(entry, c.properties);
    return c;
  }

  ControlRecord ReadLabel(const Json& j, ControlRecord c) {
    if (version_ < kFormLabelsVersion) {
      Fail("class", "a Label needs version " + std::to_string(kFormLabelsVersion) +
                        " of the format; this file is version " + std::to_string(version_));
    }
    c.caption = TextField(j, "caption");
    c.left = TwipsField(j, "left", false);
    c.top = TwipsField(j, "top", false);
    c.width = TwipsField(j, "width", true);
    c.height = TwipsField(j, "height", true);
    try {
      c.font = DecodeFont(Field(j, "font"));
    } catch (const FormatProblem& p) {
      Fail("font", p.what());
    }
    OnlyFields(j, {"class", "name", "caption", "left", "top", "width", "height", "font"});
    return c;
  }

  void ReadProperty(const Json& entry, MemoryPropertyBag& bag) {
    if (!entry.is_object()) Fail("properties", "each property must be an object, found " + TypeName(entry));
    const Text name = TextField(entry, "name");
    const StoredProperty* known = FindStoredProperty(name);
    property_ = ToUtf8(name);
    if (known == nullptr) Fail("name", "the control stores no property of this name");
    OnlyFields(entry, {"name", "kind", "value"});
    if (bag.Find(name) != nullptr) Fail("", "the property is given twice");
    Variant value;
    try {
      value = DecodeValue(entry);
    } catch (const FormatProblem& p) {
      Fail("", p.what());
    }
    if (!Contains(known->kinds, value.type()) || (value.IsObject() && KindName(value) != "Font")) {
      Fail("kind", "a value of kind " + KindName(value) + " is not allowed here (expected " +
                       DescribeKinds(known->kinds) + ")");
    }
    bag.Set(name, std::move(value));
    property_.clear();
  }

  const std::string& file_;
  const FormLimits& limits_;
  std::string control_;
  std::string property_;
  int version_ = kFormFormatVersion;
};

// The file's text: one line for each control's own fields and one for each
// stored value, which keeps files short, quick to read and easy to compare.
std::string Layout(const Json& root) {
  auto compact = [](const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::strict); };
  std::string out = "{\n";
  for (const char* field : {"format", "version", "caption"}) {
    out += "  \"" + std::string(field) + "\": " + compact(root.at(field)) + ",\n";
  }
  out += "  \"controls\": [";
  const Json& controls = root.at("controls");
  for (std::size_t i = 0; i < controls.size(); ++i) {
    out += i == 0 ? "\n    " : ",\n    ";
    const Json& control = controls[i];
    auto props = control.find("properties");
    if (props == control.end()) {
      out += compact(control);
      continue;
    }
    Json head = Json::object();
    for (const auto& item : control.items()) {
      if (item.key() != "properties") head[item.key()] = item.value();
    }
    std::string line = compact(head);
    line.pop_back();  // the closing brace: the properties follow
    out += line + ",\"properties\":[";
    for (std::size_t k = 0; k < props->size(); ++k) {
      out += (k == 0 ? "\n      " : ",\n      ") + compact((*props)[k]);
    }
    out += props->empty() ? "]}" : "\n    ]}";
  }
  out += controls.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace

FormDocument ReadFormDocument(std::string_view bytes, const std::string& fileLabel, const FormLimits& limits) {
  return DocumentReader(fileLabel, limits).Read(bytes);
}

std::string WriteFormDocument(const FormDocument& form, const std::string& fileLabel) {
  FormFileLocation where{fileLabel, "", "", ""};
  auto fail = [&](const std::string& problem) -> void {
    throw FormFileError(ErrorCode::InvalidFileFormat, where, problem);
  };
  const FormLimits limits;
  if (form.controls.size() > limits.maxControls) {
    fail("the form has " + std::to_string(form.controls.size()) + " controls, more than a form file holds (" +
         std::to_string(limits.maxControls) + ")");
  }
  Json root = Json::object();
  root["format"] = kFormFormatName;
  root["version"] = kFormFormatVersion;
  try {
    where.field = "caption";
    root["caption"] = EncodeText(form.caption);
    where.field.clear();
    Json controls = Json::array();
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
      const ControlRecord& c = form.controls[i];
      // What the reader refuses is not written either.
      where.control = IsControlName(c.name) ? ToUtf8(c.name) : "#" + std::to_string(i + 1);
      if (c.name.empty()) fail("a control without a name cannot be stored");
      if (!IsControlName(c.name)) fail(ControlNameProblem(c.name));
      if (c.className.empty()) fail("a control without a class cannot be stored");
      Json j = Json::object();
      j["class"] = EncodeText(c.className);
      j["name"] = EncodeText(c.name);
      if (c.IsLabel()) {
        if (!c.tag.empty()) fail("a Label has no tag; this one holds \"" + ToUtf8(c.tag) + "\"");
        if (c.font == nullptr) fail("a Label without a font cannot be stored");
        where.field = "caption";
        j["caption"] = EncodeText(c.caption);
        where.field.clear();
      } else {
        j["tag"] = EncodeText(c.tag);
      }
      for (auto [field, v, size] : {std::tuple{"left", c.left, false}, std::tuple{"top", c.top, false},
                                    std::tuple{"width", c.width, true}, std::tuple{"height", c.height, true}}) {
        if (!TwipsInRange(v, size)) {
          where.field = field;
          fail("the value " + std::to_string(v) + " cannot be stored as a " + (size ? "size" : "position"));
        }
        j[field] = v;
      }
      where.field.clear();
      if (c.IsLabel()) j["font"] = EncodeFont(*c.font);
      if (c.IsKivInput()) {
        Json props = Json::array();
        for (const auto& [name, value] : c.properties.Entries()) {
          where.property = ToUtf8(name);
          const StoredProperty* known = FindStoredProperty(name);
          if (known == nullptr) fail("the control does not store a property of this name");
          if (!Contains(known->kinds, value.type())) {
            fail("a value of kind " + KindName(value) + " cannot be stored here (expected " +
                 DescribeKinds(known->kinds) + ")");
          }
          Json entry = Json::object();
          entry["name"] = EncodeText(name);
          EncodeValue(value, entry);
          props.push_back(std::move(entry));
        }
        where.property.clear();
        j["properties"] = std::move(props);
      }
      controls.push_back(std::move(j));
    }
    root["controls"] = std::move(controls);
  } catch (const FormatProblem& p) {
    fail(p.what());
  }
  std::string text = Layout(root);
  if (text.size() > limits.maxFileBytes) {
    where = {fileLabel, "", "", ""};
    fail("the form takes " + std::to_string(text.size()) + " bytes, more than a form file holds (" +
         std::to_string(limits.maxFileBytes) + ")");
  }
  return text;
}

}  // namespace kiv::persistence
