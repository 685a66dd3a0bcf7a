#include <kivinput/persistence/FormFile.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <tuple>

#include <kivinput/persistence/ControlName.h>
#include <kivinput/persistence/FormFileError.h>
#include <kivinput/persistence/JsonTree.h>
#include <kivinput/persistence/JsonValues.h>
#include <kivinput/persistence/StoredProperties.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/platform/oleaut/Text.h>
#include "persistence/JsonPlace.h"

namespace kiv::persistence {

namespace {

// Positions and sizes beyond this many twips (some 700 m) are no form's.
constexpr double kMaxTwips = 1e9;

// What a file may hold for a position, or for a size (never negative).
bool TwipsInRange(double v, bool size) { return std::isfinite(v) && std::fabs(v) <= kMaxTwips && (!size || v >= 0); }

// What a form may not hold in its locale or its record, for the reader and
// the writer alike: the field of the file and the problem.
struct FormProblem {
  std::string field;
  std::string problem;
};

std::string Quoted(TextView text) { return "\"" + EscapeControls(ToUtf8(text)) + "\""; }

std::optional<FormProblem> LocaleProblem(const Text& locale) {
  if (locale.empty() || RegionalSettings::IsKnown(ToUtf8(locale))) return std::nullopt;
  return FormProblem{"locale", "ICU knows no locale " + Quoted(locale) + " (expected a tag such as \"es-ES\")"};
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool SameIdentifier(TextView a, TextView b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

// The record against the form's controls. Every entry is checked, also one
// that gives a field its own name.
std::optional<FormProblem> RecordProblem(const FormRecordSpec& record, const std::vector<ControlRecord>& controls) {
  if (!IsRecordName(record.table)) return FormProblem{"record.table", RecordNameProblem(record.table)};
  auto count = [&](const Text& name, std::u16string_view className) {
    return std::count_if(controls.begin(), controls.end(),
                         [&](const ControlRecord& c) { return c.name == name && c.className == className; });
  };
  if (!record.submitButton.empty()) {
    const auto buttons = count(record.submitButton, kCommandButtonClass);
    if (buttons != 1) {
      return FormProblem{"record.submit", buttons == 0 ? Quoted(record.submitButton) + " is no CommandButton of the form"
                                                       : Quoted(record.submitButton) + " names " +
                                                             std::to_string(buttons) +
                                                             " CommandButtons (a control array); the submit button "
                                                             "is one button"};
    }
  }
  for (std::size_t i = 0; i < record.columns.size(); ++i) {
    const RecordColumn& entry = record.columns[i];
    const std::string which = "entry " + std::to_string(i + 1) + ": ";
    if (count(entry.control, kKivInputClass) == 0) {
      return FormProblem{"record.columns", which + Quoted(entry.control) + " is no KivInput of the form"};
    }
    if (!IsRecordName(entry.column)) {
      return FormProblem{"record.columns", which + "column " + Quoted(entry.column) + ": " +
                                               RecordNameProblem(entry.column)};
    }
    for (std::size_t k = 0; k < i; ++k) {
      if (record.columns[k].control == entry.control) {
        return FormProblem{"record.columns", which + "the column of " + Quoted(entry.control) +
                                                 " is given twice (also in entry " + std::to_string(k + 1) + ")"};
      }
    }
  }
  // Each field has a name of its own and a column of its own.
  std::vector<const ControlRecord*> fields;
  for (const ControlRecord& c : controls) {
    if (!c.IsKivInput()) continue;
    const Text column = RecordColumnOf(record, c.name);
    for (const ControlRecord* other : fields) {
      if (other->name == c.name) {
        return FormProblem{"record", "the fields named " + Quoted(c.name) +
                                         " are a control array; a form with a record gives each field a name of "
                                         "its own"};
      }
      if (SameIdentifier(RecordColumnOf(record, other->name), column)) {
        return FormProblem{"record.columns", "the fields " + Quoted(other->name) + " and " + Quoted(c.name) +
                                                 " both end in the column " + Quoted(column)};
      }
    }
    fields.push_back(&c);
  }
  return std::nullopt;
}

// The entries that give a field a column other than its own name.
std::vector<RecordColumn> OwnColumns(const std::vector<RecordColumn>& columns) {
  std::vector<RecordColumn> kept;
  for (const RecordColumn& entry : columns) {
    if (entry.column != entry.control) kept.push_back(entry);
  }
  return kept;
}

class DocumentReader {
 public:
  DocumentReader(const std::string& file, const FormLimits& limits) : file_(file), limits_(limits) {}

  FormDocument Read(std::string_view bytes) {
    FormDocument doc;
    {
      const JsonTree tree = Parse(bytes);
      doc = Interpret(tree.Root());
    }
    WritesBack(doc, bytes.size());
    return doc;
  }

 private:
  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    const std::string where = section_.empty() ? field : field.empty() ? section_ : section_ + "." + field;
    throw FormFileError(ErrorCode::InvalidFileFormat, {file_, control_, property_, where}, entry_ + problem);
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

  // What the reader takes, the writer writes back. The writer's layout is
  // longer than the shortest text of the same form (a line and an indent
  // for each control and stored value, a decimal point in every number of
  // twips), but by less than half of that text for any control or value, so
  // a file of at most half the writer's limit always fits; of a longer one,
  // the writer is asked.
  void WritesBack(const FormDocument& doc, std::size_t size) const {
    if (size <= limits_.maxFileBytes / 2) return;
    try {
      (void)WriteFormDocument(doc, file_, limits_);
    } catch (const FormFileError& e) {
      throw FormFileError(ErrorCode::InvalidFileFormat, e.where(),
                          e.problem() + "; a form file is read only when it can be written back");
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
    // The versions share one layout; 2 adds the Label entry, 3 the locale
    // and the record.
    version_ = static_cast<int>(version.Whole());
    FormDocument doc = ReadControls(root);
    ReadLocaleAndRecord(root, doc);
    return doc;
  }

  void NeedsRecordVersion(const char* field) const {
    if (version_ < kFormRecordVersion) {
      Fail(field, std::string("\"") + field + "\" needs version " + std::to_string(kFormRecordVersion) +
                      " of the format; this file is version " + std::to_string(version_));
    }
  }

  void Refuse(const std::optional<FormProblem>& found) const {
    if (found) Fail(found->field, found->problem);
  }

  void ReadLocaleAndRecord(const JsonNode& root, FormDocument& doc) {
    if (root.Find("locale")) {
      NeedsRecordVersion("locale");
      doc.locale = TextField(root, "locale");
      if (doc.locale.empty()) Fail("locale", "the locale is empty (leave the field out for none)");
      Refuse(LocaleProblem(doc.locale));
    }
    if (const auto record = root.Find("record")) {
      NeedsRecordVersion("record");
      doc.record = ReadRecord(*record);
      Refuse(RecordProblem(*doc.record, doc.controls));
      doc.record->columns = OwnColumns(doc.record->columns);
    }
  }

  FormRecordSpec ReadRecord(const JsonNode& j) {
    if (!j.IsObject()) Fail("record", "expected an object, found " + TypeName(j));
    section_ = "record";
    OnlyFields(j, {"table", "submit", "columns"});
    FormRecordSpec record;
    record.table = TextField(j, "table");
    if (j.Find("submit")) {
      record.submitButton = TextField(j, "submit");
      if (record.submitButton.empty()) Fail("submit", "the submit button is empty (leave the field out for none)");
    }
    if (const auto columns = j.Find("columns")) {
      if (!columns->IsArray()) Fail("columns", "expected an array, found " + TypeName(*columns));
      section_ = "record.columns";
      std::size_t place = 0;
      for (const JsonNode entry : *columns) {
        entry_ = "entry " + std::to_string(++place) + ": ";
        if (!entry.IsObject()) Fail("", "expected an object, found " + TypeName(entry));
        OnlyFields(entry, {"control", "column"});
        record.columns.push_back({TextField(entry, "control"), TextField(entry, "column")});
      }
      entry_.clear();
    }
    section_.clear();
    return record;
  }

  FormDocument ReadControls(const JsonNode& root) {
    OnlyFields(root, {"format", "version", "caption", "locale", "record", "controls"});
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
  std::string section_;  // the object a field belongs to ("record"); empty: the form's own
  std::string entry_;    // "entry 2: " while an entry of an array is read
  int version_ = kFormFormatVersion;
};

// The file's text: one line for each control's own fields and one for each
// stored value, which keeps files short, quick to read and easy to compare.
// It is laid out a control at a time, so that a large form is never held as
// a whole JSON tree besides its text; past `maxBytes` only the length is
// counted.
class Layout {
 public:
  explicit Layout(std::size_t maxBytes) : maxBytes_(maxBytes) {}

  // The form's own fields, in this order, each that `head` holds.
  void Head(const Json& head) {
    Put("{\n");
    for (const char* field : {"format", "version", "caption", "locale", "record"}) {
      if (head.contains(field)) Put("  \"" + std::string(field) + "\": " + Compact(head.at(field)) + ",\n");
    }
    Put("  \"controls\": [");
  }

  void Control(const Json& control) {
    Put(controls_++ == 0 ? "\n    " : ",\n    ");
    const auto props = control.find("properties");
    if (props == control.end()) {
      Put(Compact(control));
      return;
    }
    Json head = Json::object();
    for (const auto& item : control.items()) {
      if (item.key() != "properties") head[item.key()] = item.value();
    }
    std::string line = Compact(head);
    line.pop_back();  // the closing brace: the properties follow
    Put(line + ",\"properties\":[");
    for (std::size_t k = 0; k < props->size(); ++k) Put((k == 0 ? "\n      " : ",\n      ") + Compact((*props)[k]));
    Put(props->empty() ? "]}" : "\n    ]}");
  }

  void End() { Put(controls_ == 0 ? "]\n}\n" : "\n  ]\n}\n"); }

  // The whole length, also past the limit.
  std::size_t Size() const { return size_; }
  std::string Take() { return std::move(text_); }

 private:
  static std::string Compact(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::strict); }

  void Put(const std::string& part) {
    size_ += part.size();
    if (size_ <= maxBytes_) text_ += part;
  }

  std::size_t maxBytes_;
  std::size_t size_ = 0;
  std::size_t controls_ = 0;
  std::string text_;
};

}  // namespace

Text RecordColumnOf(const FormRecordSpec& record, const Text& control) {
  for (const RecordColumn& entry : record.columns) {
    if (entry.control == control) return entry.column;
  }
  return control;
}

FormDocument ReadFormDocument(std::string_view bytes, const std::string& fileLabel, const FormLimits& limits) {
  return DocumentReader(fileLabel, limits).Read(bytes);
}

std::string WriteFormDocument(const FormDocument& form, const std::string& fileLabel, const FormLimits& limits) {
  FormFileLocation where{fileLabel, "", "", ""};
  auto fail = [&](const std::string& problem) -> void {
    throw FormFileError(ErrorCode::InvalidFileFormat, where, problem);
  };
  if (form.controls.size() > limits.maxControls) {
    fail("the form has " + std::to_string(form.controls.size()) + " controls, more than a form file holds (" +
         std::to_string(limits.maxControls) + ")");
  }
  for (const auto& found : {LocaleProblem(form.locale),
                            form.record ? RecordProblem(*form.record, form.controls) : std::nullopt}) {
    if (found) {
      where.field = found->field;
      fail(found->problem);
    }
  }
  Json head = Json::object();
  head["format"] = kFormFormatName;
  // A form without a locale and a record is written as before.
  head["version"] = form.locale.empty() && !form.record ? kFormLabelsVersion : kFormRecordVersion;
  Layout out(limits.maxFileBytes);
  try {
    where.field = "caption";
    head["caption"] = EncodeText(form.caption);
    where.field.clear();
    if (!form.locale.empty()) head["locale"] = EncodeText(form.locale);
    if (form.record) {
      Json record = Json::object();
      record["table"] = EncodeText(form.record->table);
      if (!form.record->submitButton.empty()) record["submit"] = EncodeText(form.record->submitButton);
      const std::vector<RecordColumn> columns = OwnColumns(form.record->columns);
      if (!columns.empty()) {
        Json entries = Json::array();
        for (const RecordColumn& entry : columns) {
          entries.push_back(Json{{"control", EncodeText(entry.control)}, {"column", EncodeText(entry.column)}});
        }
        record["columns"] = std::move(entries);
      }
      head["record"] = std::move(record);
    }
    out.Head(head);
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
      out.Control(j);
    }
    out.End();
  } catch (const FormatProblem& p) {
    fail(p.what());
  }
  if (out.Size() > limits.maxFileBytes) {
    where = {fileLabel, "", "", ""};
    fail("the form takes " + std::to_string(out.Size()) + " bytes, more than a form file holds (" +
         std::to_string(limits.maxFileBytes) + ")");
  }
  return out.Take();
}

}  // namespace kiv::persistence
