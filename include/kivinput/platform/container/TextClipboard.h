#pragma once
// A clipboard kept in memory, as the headless container offers it: the text
// last set, never failing.

#include <kivinput/platform/interfaces/Clipboard.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv {

class KIVINPUT_CONTAINER_EXPORT TextClipboard final : public IClipboard {
 public:
  Text GetText() override { return text_; }
  void SetText(const Text& text) override { text_ = text; }

 private:
  Text text_;
};

}  // namespace kiv
