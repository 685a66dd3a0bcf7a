#pragma once
// Where the reader of a form file stands while the parser is still reading
// its JSON, so that an error the parser finds (a text that is not UTF-8, an
// escaped lone surrogate, a number too large, nesting too deep) can name the
// control, the property and the field it is in, as far as the parser has
// got: a control by its name once its "name" has been read (by its place,
// "#3", before that or when the name is no control name), a property by its
// name once read.
//
// The parser reports each event in the order of the file:
//   StartContainer(object?)  an object or an array begins (the value of the
//                            pending field, or the next element of an array)
//   EndContainer()           it ends
//   Key(name)                a field's name; its value follows
//   Value(text)              a value that is no container; its text when it
//                            is a string, nullptr otherwise

#include <string>
#include <string_view>
#include <vector>

#include <kivinput/persistence/JsonTree.h>

namespace kiv::persistence {

class KIVINPUT_PERSISTENCE_EXPORT JsonPlace final : public JsonEventObserver {
 public:
  void StartContainer(bool object) override;
  void EndContainer() override;
  void Key(std::string_view name) override;
  void Value(const std::string* text) override;

  // The control ("txtA", "#3"), the property and the field being read; each
  // empty when the parser is not inside one (or it is not known yet).
  std::string Control() const;
  std::string Property() const;
  std::string Field() const;

 private:
  struct Frame {
    bool object = false;
    std::string under;       // the field this container is the value of ("" in an array)
    std::string key;         // an object's field being read
    bool keyPending = false;
    std::size_t elements = 0;  // an array's elements begun so far
  };

  // The place of the frame at that depth in the form's layout: the list of
  // controls (root / "controls"), a control, its list of properties, one of
  // them.
  bool InControls() const { return frames_.size() >= 2 && frames_[1].under == "controls" && !frames_[1].object; }
  bool InControl() const { return InControls() && frames_.size() >= 3 && frames_[2].object; }
  bool InProperty() const {
    return InControl() && frames_.size() >= 5 && frames_[3].under == "properties" && !frames_[3].object &&
           frames_[4].object;
  }
  // Marks the pending field of the innermost object, or the next element of
  // the innermost array, as begun.
  void ValueBegins();

  std::vector<Frame> frames_;
  std::size_t control_ = 0;  // 1-based place of the control being read
  std::string controlName_;
  std::string propertyName_;
};

}  // namespace kiv::persistence
