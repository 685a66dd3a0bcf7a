#pragma once
// The system clipboard (QGuiApplication::clipboard) as the engine's
// clipboard: plain text in and out.

#include <kivinput/platform/interfaces/Clipboard.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv::qt {

class KIVINPUT_QT_EXPORT QtClipboard final : public IClipboard {
 public:
  Text GetText() override;
  void SetText(const Text& text) override;
};

}  // namespace kiv::qt
