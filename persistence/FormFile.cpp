#include "persistence/FormFile.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <tuple>

#include "persistence/ControlName.h"
#include "persistence/FormFileError.h"
#include "persistence/JsonTree.h"
#include "persistence/JsonPlace.h"
#include "persistence/JsonValues.h"
#include "platform/oleaut/Text.h"
#include "persistence/StoredProperties.h"

namespace kiv::persistence {

namespace {

// Positions and sizes beyond this many twips (some 700 m) are no form's.
constexpr double kMaxTwips = 1e9;

// What a file may hold for a position, or for a size (never negative).
bool TwipsInRange(double v, bool size) { return std::isfinite(v) && std::fabs(v) <= kMaxTwips && (!size || v >= 0); }

class DocumentReader {
 public:
  DocumentReader(const std::string& file, const FormLimits& limits) : file_(file), limits_(limits) {}

  FormDocument Read(std::string_view bytes) {
    const JsonTree tree = Parse(bytes);
    return Interpret(tree.Root());
  }

 private:
  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    throw FormFileError(ErrorCode::InvalidFileFormat, {file_, control_, property_, field}, problem);
  }

  [[noreturn]] void FailAt(const JsonPlace& place, const std::string& field, const std::string& problem) {
    control_ = EscapeControls(place.Control());
    property_ = place.Property();
    Fail(field.empty() ? EscapeControls(place.Field()) : field, problem);
  }

  JsonTree Parse(std::string_view bytes) {
    if (bytes.size() > limits_.maxFileBytes) {
      Fail("", "the file is " + std::to_string(bytes.size()) + " bytes long, more than the limit of " +
                   std::to_string(limits_.maxFileBytes));
    }
    // An error the parser finds names the control and the property as far
    // as it has got.
    JsonPlace place;
    try {
      return JsonTree::Read(bytes, {limits_.maxDepth, kMaxTextBytes}, &place);
    } catch (const JsonRefusal& r) {
      FailAt(place, r.field(), r.what());
    }
  }

  JsonNode Field(const JsonNode& object, const char* name) const {
    const auto found = object.Find(name);
    if (!found) Fail(name, "the field is missing");
    return *found;
  }

  void OnlyFields(const JsonNode& object, std::initializer_list<std::string_view> names) const {
    for (const JsonNode field : object) {
      const std::string_view key = field.Key();
      if (std::find(names.begin(), names.end(), key) == names.end()) {
        Fail(EscapeControls(key), "the field is not part of the format");
      }
    }
  }

  // The UTF-8 of a text field, checked as a text.
  std::string_view Utf8Field(const JsonNode& object, const char* name) const {
    const JsonNode j = Field(object, name);
    if (!j.IsString()) Fail(name, "expected a text, found " + TypeName(j));
    try {
      return DecodeUtf8(j);
    } catch (const FormatProblem& p) {
      Fail(name, p.what());
    }
  }

  Text TextField(const JsonNode& object, const char* name) const { return FromUtf8(Utf8Field(object, name)); }

  double TwipsField(const JsonNode& object, const char* name, bool size) const {
    const JsonNode j = Field(object, name);
    if (!j.IsNumber()) Fail(name, "expected a number of twips, found " + TypeName(j));
    const double v = j.Number();
    if (!TwipsInRange(v, size)) {
      Fail(name, std::string("the value ") + j.ToJson().dump() + " is outside " + (size ? "0" : "-1e9") +
                     " to 1e9 twips");
    }
    return v;
  }

  static std::string TypeName(const JsonNode& j) {
    const std::string t = j.TypeName();  // "number", "string", ...
    return t == "string" ? "a text" : (t == "array" || t == "object" ? "an " + t : "a " + t);
  }

  FormDocument Interpret(const JsonNode& root) {
    if (!root.IsObject()) Fail("", "a form file holds one JSON object, found " + TypeName(root));
    const JsonNode format = Field(root, "format");
    if (!format.IsString() || format.String() != kFormFormatName) {
      Fail("format", "this is not a form file: the format is " + EscapeControls(format.ToJson().dump()) +
                         ", expected \"" + std::string(kFormFormatName) + "\"");
    }
    const JsonNode version = Field(root, "version");
    if (!version.IsWhole()) Fail("version", "expected a whole number, found " + TypeName(version));
    if (version.IsUnsigned() && version.WholeUnsigned() > static_cast<std::uint64_t>(kFormFormatVersion)) {
      Fail("version", "the file was written by a newer version (" + version.ToJson().dump() +
                          ") of the format; this build reads versions 1 to " + std::to_string(kFormFormatVersion));
    }
    if (version.Whole() < 1) Fail("version", "there is no version " + version.ToJson().dump() + " of the format");
    // Versions 1 and 2 share one layout; 2 adds the Label entry.
    version_ = static_cast<int>(version.Whole());
    return ReadControls(root);
  }

  FormDocument ReadControls(const JsonNode& root) {
    OnlyFields(root, {"format", "version", "caption", "controls"});
    FormDocument doc;
    doc.caption = TextField(root, "caption");
    const JsonNode controls = Field(root, "controls");
    if (!controls.IsArray()) Fail("controls", "expected an array, found " + TypeName(controls));
    if (controls.Size() > limits_.maxControls) {
      Fail("controls", "the form has " + std::to_string(controls.Size()) + " controls, more than the limit of " +
                           std::to_string(limits_.maxControls));
    }
    doc.controls.reserve(controls.Size());
    // Names may repeat: the controls of a control array share one.
    std::size_t place = 0;
    for (const JsonNode control : controls) {
      control_ = "#" + std::to_string(++place);
      doc.controls.push_back(ReadControl(control));
    }
    control_.clear();
    return doc;
  }

  ControlRecord ReadControl(const JsonNode& j) {
    if (!j.IsObject()) Fail("", "a control must be an object, found " + TypeName(j));
    ControlRecord c;
    c.className = TextField(j, "class");
    if (c.className.empty()) Fail("class", "the class is empty");
    const std::string_view name = Utf8Field(j, "name");
    if (name.empty()) Fail("name", "the name is empty");
    c.name = FromUtf8(name);
    if (!IsControlName(c.name)) Fail("name", ControlNameProblem(c.name));
    control_ = name;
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
    const JsonNode props = Field(j, "properties");
    if (!props.IsArray()) Fail("properties", "expected an array, found " + TypeName(props));
    c.properties.Reserve(props.Size());
    for (const JsonNode entry : props) ReadProperty(entry, c.properties);
    return c;
  }

  ControlRecord ReadLabel(const JsonNode& j, ControlRecord c) {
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

  void ReadProperty(const JsonNode& entry, MemoryPropertyBag& bag) {
    if (!entry.IsObject()) Fail("properties", "each property must be an object, found " + TypeName(entry));
    const std::string_view name = Utf8Field(entry, "name");
    const StoredProperty* known = FindStoredProperty(name);
    property_ = name;
    if (known == nullptr) Fail("name", "the control stores no property of this name");
    OnlyFields(entry, {"name", "kind", "value"});
    if (bag.Contains(known->name)) Fail("", "the property is given twice");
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
    bag.Set(known->name, std::move(value));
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
