#pragma once
// A JSON text read once into a compact tree that can only be read: every
// value in one array, in the order of the text, and every text and field name
// in one buffer. The form file reader works on it: the library's own tree,
// with a string and a vector for every field, took longer to build than the
// parse itself.
//
// What is valid JSON, the kind of each number and the message for a text
// that is not JSON are the JSON library's. While it reads, the tree refuses
// what no form file may hold, at the first place it occurs: nesting deeper
// than the limit, a text or a field name longer than the limit, a field given
// twice in one object. A scanner of our own (JsonScanner.h) reads first and
// builds the same tree several times faster; it leaves to the library every
// text it is not sure of, errors included.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include <kivinput/persistence/FormFileError.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv::persistence {

// The library's values, for writing. Objects keep their fields in the order
// written, so files read like the documentation of the format.
using Json = nlohmann::ordered_json;

// A text the tree refuses: the field concerned ("" when none) and why.
class KIVINPUT_PERSISTENCE_EXPORT JsonRefusal : public FormatProblem {
 public:
  JsonRefusal(std::string field, const std::string& problem) : FormatProblem(problem), field_(std::move(field)) {}
  const std::string& field() const noexcept { return field_; }

 private:
  std::string field_;
};

// What the library's parse reports as it goes, in the order of the text, to
// whoever wants to know where it stands when it refuses the text:
//   StartContainer(object?)  an object or an array begins
//   EndContainer()           it ends
//   Key(name)                a field's name; its value follows
//   Value(text)              a value that is no container; its text when it
//                            is a string, nullptr otherwise
class KIVINPUT_PERSISTENCE_EXPORT JsonEventObserver {
 public:
  virtual ~JsonEventObserver() = default;
  virtual void StartContainer(bool object) = 0;
  virtual void EndContainer() = 0;
  virtual void Key(std::string_view name) = 0;
  virtual void Value(const std::string* text) = 0;
};

struct KIVINPUT_PERSISTENCE_EXPORT JsonReadLimits {
  int maxDepth;              // arrays and objects open at once
  std::size_t maxTextBytes;  // the longest text or field name, in UTF-8 bytes
};

class JsonTree;

// One value in a tree, valid while the tree lives; cheap to copy. The
// accessors of a kind are for a value of that kind only.
class KIVINPUT_PERSISTENCE_EXPORT JsonNode {
 public:
  enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Real, String, Array, Object };

  Kind kind() const;
  bool IsBoolean() const { return kind() == Kind::Boolean; }
  bool IsNumber() const { return IsWhole() || kind() == Kind::Real; }
  // A number written without fraction or exponent; Unsigned when it is not
  // negative (as the library tells them apart).
  bool IsWhole() const { return kind() == Kind::Integer || kind() == Kind::Unsigned; }
  bool IsUnsigned() const { return kind() == Kind::Unsigned; }
  bool IsString() const { return kind() == Kind::String; }
  bool IsArray() const { return kind() == Kind::Array; }
  bool IsObject() const { return kind() == Kind::Object; }

  bool Boolean() const;
  // A number converted as the library converts it (a plain cast).
  double Number() const;
  std::int64_t Whole() const;
  std::uint64_t WholeUnsigned() const;
  std::string_view String() const;

  // The elements of an array or the fields of an object.
  std::size_t Size() const;
  // The value of the object's field `name`; nullopt when it has none.
  std::optional<JsonNode> Find(std::string_view name) const;
  // The name of the field this value is in, when its parent is an object.
  std::string_view Key() const;

  // The elements of an array, or the values of an object's fields in the
  // order written (Key() gives each one's name).
  class Iterator {
   public:
    JsonNode operator*() const { return {tree_, index_}; }
    Iterator& operator++();
    bool operator!=(const Iterator& other) const { return index_ != other.index_; }

   private:
    friend class JsonNode;
    Iterator(const JsonTree* tree, std::uint32_t index) : tree_(tree), index_(index) {}
    const JsonTree* tree_;
    std::uint32_t index_;
  };
  Iterator begin() const { return {tree_, index_ + 1}; }
  Iterator end() const;

  // "null", "boolean", "number", "string", "array" or "object", as the
  // library names them.
  const char* TypeName() const;
  // The value as a library value, for messages that show it as the library
  // writes it (dump()).
  Json ToJson() const;

 private:
  friend class JsonTree;
  friend class JsonScanner;
  struct Span {
    std::uint32_t offset, size;
  };
  struct Stored {
    Kind kind;
    std::uint32_t end;  // the index after this value and all it holds
    Span key;           // its field's name, when its parent is an object
    union {
      bool boolean;
      std::int64_t integer;
      std::uint64_t whole;
      double real;
      Span text;
      std::uint32_t count;  // elements or fields
    } value;
  };

  JsonNode(const JsonTree* tree, std::uint32_t index) : tree_(tree), index_(index) {}
  const Stored& At() const;

  const JsonTree* tree_ = nullptr;
  std::uint32_t index_ = 0;
};

class KIVINPUT_PERSISTENCE_EXPORT JsonTree {
 public:
  // Reads one JSON text. Throws JsonRefusal for a text that is not JSON
  // ("the file is not valid JSON: " and the library's message) and for what
  // the limits refuse. `observer`, when given, hears the events of the
  // library's parse, the one that finds what is wrong with a refused text.
  static JsonTree Read(std::string_view bytes, const JsonReadLimits& limits, JsonEventObserver* observer = nullptr);
  // Read by the library's parser alone: what Read does when the scanner
  // refuses the text.
  static JsonTree ReadWithLibrary(std::string_view bytes, const JsonReadLimits& limits,
                                  JsonEventObserver* observer = nullptr);

  JsonNode Root() const { return {this, 0}; }

 private:
  friend class JsonNode;
  friend class JsonScanner;
  class Builder;

  std::string_view TextOf(JsonNode::Span span) const { return {texts_.data() + span.offset, span.size}; }

  std::vector<JsonNode::Stored> nodes_;
  std::string texts_;
};

// The accessors that every lookup runs, here so that they inline.
inline const JsonNode::Stored& JsonNode::At() const { return tree_->nodes_[index_]; }
inline JsonNode::Kind JsonNode::kind() const { return At().kind; }
inline bool JsonNode::Boolean() const { return At().value.boolean; }
inline std::size_t JsonNode::Size() const { return At().value.count; }
inline std::string_view JsonNode::String() const { return tree_->TextOf(At().value.text); }
inline std::string_view JsonNode::Key() const { return tree_->TextOf(At().key); }
inline JsonNode::Iterator JsonNode::end() const { return {tree_, At().end}; }
inline JsonNode::Iterator& JsonNode::Iterator::operator++() {
  index_ = tree_->nodes_[index_].end;
  return *this;
}

}  // namespace kiv::persistence
