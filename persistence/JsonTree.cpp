#include <kivinput/persistence/JsonTree.h>

#include <limits>
#include <stdexcept>

#include <kivinput/platform/oleaut/Text.h>
#include "persistence/JsonScanner.h"

namespace kiv::persistence {

namespace {

// The parser's message without its "[json.exception.parse_error.101] " tag,
// its excerpt of what it last read with control characters escaped.
std::string ParserMessage(const Json::exception& e) {
  std::string_view m = e.what();
  if (!m.empty() && m.front() == '[') {
    auto end = m.find("] ");
    if (end != std::string_view::npos) m.remove_prefix(end + 2);
  }
  return EscapeControls(m);
}

}  // namespace

// --- reading ----------------------------------------------------------------

// Takes the parser's events in the order of the text and appends each value
// to the tree. The depth each check sees is the number of arrays and objects
// open around the event (for the end of one, around the one that ends).
class JsonTree::Builder {
 public:
  using Kind = JsonNode::Kind;
  using Stored = JsonNode::Stored;

  Builder(JsonTree& tree, const JsonReadLimits& limits, JsonEventObserver* observer)
      : tree_(tree), limits_(limits), observer_(observer) {}

  // The library's event handlers.
  bool null() {
    Scalar(Kind::Null);
    return true;
  }
  bool boolean(bool v) {
    Scalar(Kind::Boolean).value.boolean = v;
    return true;
  }
  bool number_integer(std::int64_t v) {
    Scalar(Kind::Integer).value.integer = v;
    return true;
  }
  bool number_unsigned(std::uint64_t v) {
    Scalar(Kind::Unsigned).value.whole = v;
    return true;
  }
  bool number_float(double v, const std::string&) {
    Scalar(Kind::Real).value.real = v;
    return true;
  }
  bool string(std::string& s) {
    CheckDepth(open_.size());
    if (observer_ != nullptr) observer_->Value(&s);
    if (s.size() > limits_.maxTextBytes) {
      Refuse("", "a text is " + std::to_string(s.size()) + " bytes long, more than the limit of " +
                     std::to_string(limits_.maxTextBytes));
    }
    Add(Kind::String).value.text = Keep(s);
    return true;
  }
  bool binary(Json::binary_t&) { return true; }  // no JSON text holds one
  bool start_object(std::size_t) { return Open(Kind::Object); }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Kind::Array); }
  bool end_array() { return Close(); }
  bool key(std::string& name) {
    CheckDepth(open_.size());
    if (observer_ != nullptr) observer_->Key(name);
    if (name.size() > limits_.maxTextBytes) {
      Refuse("", "a field name is longer than " + std::to_string(limits_.maxTextBytes) + " bytes");
    }
    // The fields before this one are complete: each one's end is known.
    const auto& nodes = tree_.nodes_;
    for (std::size_t i = open_.back() + 1; i < nodes.size(); i = nodes[i].end) {
      if (tree_.TextOf(nodes[i].key) == name) Refuse(EscapeControls(name), "the field is given twice in one object");
    }
    key_ = Keep(name);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const Json::exception& e) { Fail(e); }

  [[noreturn]] static void Fail(const Json::exception& e) {
    Refuse("", "the file is not valid JSON: " + ParserMessage(e));
  }

 private:
  [[noreturn]] static void Refuse(std::string field, const std::string& problem) {
    throw JsonRefusal(std::move(field), problem);
  }

  void CheckDepth(std::size_t depth) const {
    if (depth > static_cast<std::size_t>(limits_.maxDepth)) {
      Refuse("", "arrays and objects are nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
    }
  }

  JsonNode::Span Keep(const std::string& text) {
    const auto offset = static_cast<std::uint32_t>(tree_.texts_.size());
    tree_.texts_ += text;
    return {offset, static_cast<std::uint32_t>(text.size())};
  }

  // A new value in the innermost open array or object (under the name just
  // read, in an object).
  Stored& Add(Kind kind) {
    auto& nodes = tree_.nodes_;
    const auto index = static_cast<std::uint32_t>(nodes.size());
    Stored& n = nodes.emplace_back();  // all zero: no name, no value
    n.kind = kind;
    n.end = index + 1;
    if (!open_.empty()) {
      Stored& parent = nodes[open_.back()];
      ++parent.value.count;
      if (parent.kind == Kind::Object) n.key = key_;
    }
    return n;
  }

  Stored& Scalar(Kind kind) {
    CheckDepth(open_.size());
    if (observer_ != nullptr) observer_->Value(nullptr);
    return Add(kind);
  }

  bool Open(Kind kind) {
    CheckDepth(open_.size());
    if (observer_ != nullptr) observer_->StartContainer(kind == Kind::Object);
    const auto index = static_cast<std::uint32_t>(tree_.nodes_.size());
    Add(kind);
    open_.push_back(index);
    return true;
  }

  bool Close() {
    CheckDepth(open_.size() - 1);
    if (observer_ != nullptr) observer_->EndContainer();
    tree_.nodes_[open_.back()].end = static_cast<std::uint32_t>(tree_.nodes_.size());
    open_.pop_back();
    return true;
  }

  JsonTree& tree_;
  const JsonReadLimits& limits_;
  std::vector<std::uint32_t> open_;  // the open arrays and objects, outermost first
  JsonNode::Span key_{0, 0};         // the name of the field whose value comes next
  JsonEventObserver* observer_;
};

JsonTree JsonTree::Read(std::string_view bytes, const JsonReadLimits& limits, JsonEventObserver* observer) {
  if (auto tree = JsonScanner::Read(bytes, limits)) return std::move(*tree);
  return ReadWithLibrary(bytes, limits, observer);
}

JsonTree JsonTree::ReadWithLibrary(std::string_view bytes, const JsonReadLimits& limits,
                                   JsonEventObserver* observer) {
  // Indexes and offsets are 32 bits: no value or text can lie beyond them.
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("a JSON text of more than 4 GiB cannot be read");
  }
  JsonTree tree;
  // No text comes out longer than it is written, and a form file spends
  // some eight bytes on each value.
  tree.texts_.reserve(bytes.size());
  tree.nodes_.reserve(bytes.size() / 8 + 1);
  Builder builder(tree, limits, observer);
  try {
    Json::sax_parse(bytes.begin(), bytes.end(), &builder);
  } catch (const Json::exception& e) {
    Builder::Fail(e);
  }
  return tree;
}

// --- the nodes --------------------------------------------------------------

double JsonNode::Number() const {
  switch (kind()) {
    case Kind::Integer: return static_cast<double>(At().value.integer);
    case Kind::Unsigned: return static_cast<double>(At().value.whole);
    default: return At().value.real;
  }
}

std::int64_t JsonNode::Whole() const {
  switch (kind()) {
    case Kind::Integer: return At().value.integer;
    case Kind::Unsigned: return static_cast<std::int64_t>(At().value.whole);
    default: return static_cast<std::int64_t>(At().value.real);
  }
}

std::uint64_t JsonNode::WholeUnsigned() const {
  switch (kind()) {
    case Kind::Integer: return static_cast<std::uint64_t>(At().value.integer);
    case Kind::Unsigned: return At().value.whole;
    default: return static_cast<std::uint64_t>(At().value.real);
  }
}

std::optional<JsonNode> JsonNode::Find(std::string_view name) const {
  for (JsonNode field : *this) {
    if (field.Key() == name) return field;
  }
  return std::nullopt;
}

const char* JsonNode::TypeName() const {
  switch (kind()) {
    case Kind::Null: return "null";
    case Kind::Boolean: return "boolean";
    case Kind::Integer:
    case Kind::Unsigned:
    case Kind::Real: return "number";
    case Kind::String: return "string";
    case Kind::Array: return "array";
    case Kind::Object: return "object";
  }
  return "null";
}

Json JsonNode::ToJson() const {
  switch (kind()) {
    case Kind::Null: return nullptr;
    case Kind::Boolean: return Boolean();
    case Kind::Integer: return At().value.integer;
    case Kind::Unsigned: return At().value.whole;
    case Kind::Real: return At().value.real;
    case Kind::String: return std::string(String());
    case Kind::Array: {
      Json j = Json::array();
      for (JsonNode element : *this) j.push_back(element.ToJson());
      return j;
    }
    case Kind::Object: {
      Json j = Json::object();
      for (JsonNode field : *this) j[std::string(field.Key())] = field.ToJson();
      return j;
    }
  }
  return nullptr;
}

}  // namespace kiv::persistence
