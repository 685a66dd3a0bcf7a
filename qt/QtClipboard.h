#pragma once
// The system clipboard (QGuiApplication::clipboard) as the engine's
// clipboard: plain text in and out.

#include "platform/Clipboard.h"

namespace kiv::qt {

class QtClipboard final : public IClipboard {
 public:
  Text GetText() override;
  void SetText(const Text& text) override;
};

}  // namespace kiv::qt
