#pragma once
// A reader of JSON texts of our own that builds a JsonTree straight from the
// bytes, in one pass: the JSON library's lexer took most of the time of a
// form file's load. JsonTree::Read runs it first and leaves to the library
// every text it refuses, so that what is valid JSON, and the message for a
// text that is not, stay the library's.
//
// It therefore never accepts a text that the library's reading refuses, and
// a text it accepts gives the tree the library's reading gives: numbers of
// the same kind and value, texts with the same bytes. It refuses whatever is
// not plainly so: any text that is not JSON (a byte order mark included), a
// lone surrogate, a number beyond what a double holds, a field given twice,
// nesting or a text beyond the limits.

#include <cstdint>
#include <optional>
#include <string_view>

#include <kivinput/persistence/JsonTree.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv::persistence {

class KIVINPUT_PERSISTENCE_EXPORT JsonScanner {
 public:
  // The tree of `bytes`, or nullopt when the scanner leaves them to the
  // library.
  static std::optional<JsonTree> Read(std::string_view bytes, const JsonReadLimits& limits);

 private:
  using Kind = JsonNode::Kind;
  using Span = JsonNode::Span;

  JsonScanner(std::string_view bytes, const JsonReadLimits& limits, JsonTree& tree);

  // Each reads one part of the text at next_ and moves past it; false
  // refuses the text.
  bool Value(int depth, Span key);
  bool Array(std::uint32_t index, int depth);
  bool Object(std::uint32_t index, int depth);
  bool String(Span& text);
  bool Escape();
  bool Hex4(std::uint32_t& code);
  bool Utf8Sequence();
  bool Number(std::uint32_t index);
  bool Word(std::string_view word);
  void SkipWhitespace();

  // Whether no field of the object at `index` read so far has the name `key`.
  bool NewField(std::uint32_t index, Span key) const;
  void Put(std::uint32_t code);  // one character's UTF-8, to the texts

  const char* next_;
  const char* const end_;
  const JsonReadLimits& limits_;
  JsonTree& tree_;
  char* const texts_;  // the tree's texts, sized for the longest they can be
  char* out_;          // where the next text's bytes go
};

}  // namespace kiv::persistence
