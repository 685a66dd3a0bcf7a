#pragma once
// What a view of an edit box is told: after each outermost operation that
// changed something it must draw (an edit, a key, a put by the host or the
// control), one call with every kind of change the operation made.

#include <cstdint>

#include <kivinput/platform/oleaut/Export.h>

namespace kiv {

// A set of kinds of change, one bit each.
class KIVINPUT_MASKEDIT_EXPORT EditChanges {
 public:
  static const EditChanges Text;
  static const EditChanges Selection;   // the caret or the anchor moved
  static const EditChanges Mask;
  static const EditChanges Appearance;  // colours, font, mouse pointer
  static const EditChanges Enabled;

  constexpr EditChanges() = default;

  // Whether every kind in `o` is in the set.
  constexpr bool Has(EditChanges o) const { return (bits_ & o.bits_) == o.bits_ && o.bits_ != 0; }
  constexpr bool Any() const { return bits_ != 0; }
  constexpr std::uint8_t Bits() const { return bits_; }
  constexpr EditChanges& operator|=(EditChanges o) {
    bits_ = static_cast<std::uint8_t>(bits_ | o.bits_);
    return *this;
  }
  friend constexpr EditChanges operator|(EditChanges a, EditChanges b) { return a |= b; }
  friend constexpr bool operator==(EditChanges a, EditChanges b) = default;

 private:
  constexpr explicit EditChanges(std::uint8_t bits) : bits_(bits) {}
  std::uint8_t bits_ = 0;
};

inline constexpr EditChanges EditChanges::Text{1};
inline constexpr EditChanges EditChanges::Selection{2};
inline constexpr EditChanges EditChanges::Mask{4};
inline constexpr EditChanges EditChanges::Appearance{8};
inline constexpr EditChanges EditChanges::Enabled{16};

class KIVINPUT_MASKEDIT_EXPORT IEditObserver {
 public:
  virtual ~IEditObserver() = default;
  // Called after the operation, with its new state in place; must not fail
  // (it also runs while a failure leaves the operation) and must not edit the
  // box.
  virtual void EditChanged(EditChanges what) noexcept = 0;
};

}  // namespace kiv
