#pragma once
// The clipboard as a front end offers it to an edit box: plain text in and
// out. Either call may fail with a PlatformError, which goes to the caller of
// the edit that used it.

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv {

class KIVINPUT_INTERFACE IClipboard {
 public:
  virtual ~IClipboard() = default;
  // The text on the clipboard; empty when it holds none.
  virtual Text GetText() = 0;
  virtual void SetText(const Text& text) = 0;
};

}  // namespace kiv
