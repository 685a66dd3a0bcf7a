#pragma once
// Objects a Variant can refer to, the font object, and OLE colours.

#include <cstdint>
#include <memory>
#include <string_view>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv {

// Base of every object a Variant can hold a reference to.
class KIVINPUT_OLEAUT_EXPORT Object {
 public:
  virtual ~Object() = default;
  virtual std::u16string_view ClassName() const = 0;
};
using ObjectRef = std::shared_ptr<Object>;

// OLE_COLOR: 0x00BBGGRR for an RGB colour; with the high bit set, the low
// byte is a system colour index.
using OleColor = std::uint32_t;
inline constexpr OleColor kSysColorWindowBackground = 0x80000005u;  // index 5
inline constexpr OleColor kSysColorWindowText = 0x80000008u;        // index 8
inline constexpr OleColor Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<OleColor>(r) | (static_cast<OleColor>(g) << 8) | (static_cast<OleColor>(b) << 16);
}

// The standard font object. It is shared by reference: a control that is
// given a font keeps that very object, and a change made through one holder is
// seen by every other.
class KIVINPUT_OLEAUT_EXPORT Font final : public Object {
 public:
  Font() = default;
  Font(Text name, double size, bool bold = false, bool italic = false);

  std::u16string_view ClassName() const override { return u"Font"; }

  const Text& Name() const { return name_; }
  void SetName(Text name) { name_ = std::move(name); }
  // Points, kept as the runtime keeps them: a fixed-point value with four
  // decimals (8.25 stays 8.25).
  double Size() const { return size_; }
  void SetSize(double points);
  bool Bold() const { return weight_ >= 600; }
  void SetBold(bool bold) { weight_ = bold ? 700 : 400; }
  bool Italic() const { return italic_; }
  void SetItalic(bool v) { italic_ = v; }
  bool Underline() const { return underline_; }
  void SetUnderline(bool v) { underline_ = v; }
  bool Strikethrough() const { return strikethrough_; }
  void SetStrikethrough(bool v) { strikethrough_ = v; }
  std::int16_t Weight() const { return weight_; }
  void SetWeight(std::int16_t w) { weight_ = w; }
  std::int16_t Charset() const { return charset_; }
  void SetCharset(std::int16_t c) { charset_ = c; }

  std::shared_ptr<Font> Clone() const { return std::make_shared<Font>(*this); }
  bool SameAs(const Font& other) const;  // equal in every attribute

 private:
  Text name_ = u"Tahoma";
  double size_ = 8.25;
  bool italic_ = false;
  bool underline_ = false;
  bool strikethrough_ = false;
  std::int16_t weight_ = 400;
  std::int16_t charset_ = 0;
};
using FontRef = std::shared_ptr<Font>;

// Tahoma 8.25 pt regular, the face an edit box starts with.
KIVINPUT_OLEAUT_EXPORT FontRef MakeDefaultFont();

}  // namespace kiv
