#include <kivinput/platform/oleaut/Font.h>

#include <cmath>

#include <kivinput/platform/oleaut/Errors.h>

namespace kiv {

Font::Font(Text name, double size, bool bold, bool italic) : name_(std::move(name)), italic_(italic) {
  SetSize(size);
  SetBold(bold);
}

void Font::SetSize(double points) {
  if (!(points > 0.0) || points > 2048.0) Raise(ErrorCode::InvalidPropertyValue);
  size_ = std::round(points * 10000.0) / 10000.0;
}

bool Font::SameAs(const Font& o) const {
  return name_ == o.name_ && size_ == o.size_ && italic_ == o.italic_ && underline_ == o.underline_ &&
         strikethrough_ == o.strikethrough_ && weight_ == o.weight_ && charset_ == o.charset_;
}

FontRef MakeDefaultFont() { return std::make_shared<Font>(u"Tahoma", 8.25); }

}  // namespace kiv
