// The module's bindings: the page's script reaches a WebForm through these.
// No exception leaves the module (Guard.h): lastError() reads a call's failure.

#include <emscripten/bind.h>

#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/web/WebForm.h>
#include "web/module/Guard.h"

namespace kiv::web {

EMSCRIPTEN_BINDINGS(kivinput_web) {
  using emscripten::class_;
  emscripten::function("lastError", &TakeLastError);
  class_<WebForm>("WebForm")
      .constructor<>()
      .function("setHandler", &WebForm::SetHandler)
      .function("addField", &Guard<&WebForm::AddField>::Call)
      .function("fieldCount", &WebForm::FieldCount)
      .function("active", &WebForm::Active)
      .function("focusField", &Guard<&WebForm::FocusField>::Call)
      .function("tab", &Guard<&WebForm::Tab>::Call)
      .function("focusPage", &Guard<&WebForm::FocusPage>::Call)
      .function("windowActivated", &Guard<&WebForm::WindowActivated>::Call)
      .function("keyDown", &Guard<&WebForm::KeyDown>::Call)
      .function("char", &Guard<&WebForm::Char>::Call)
      .function("keyUp", &Guard<&WebForm::KeyUp>::Call)
      .function("paste", &Guard<&WebForm::Paste>::Call)
      .function("run", &Guard<&WebForm::Run>::Call)
      .function("canRun", &Guard<&WebForm::CanRun>::Call)
      .class_function("commandForKey", &WebForm::CommandForKey)
      .function("click", &Guard<&WebForm::Click>::Call)
      .function("dragTo", &Guard<&WebForm::DragTo>::Call)
      .function("text", &Guard<&WebForm::FieldText>::Call)
      .function("anchor", &Guard<&WebForm::Anchor>::Call)
      .function("caret", &Guard<&WebForm::Caret>::Call)
      .function("focused", &Guard<&WebForm::Focused>::Call)
      .function("enabled", &Guard<&WebForm::Enabled>::Call)
      .function("clipboard", &WebForm::Clipboard)
      .function("setClipboard", &WebForm::SetClipboard)
      .function("takeClipboardWritten", &WebForm::TakeClipboardWritten)
      .function("takePasteAsked", &WebForm::TakePasteAsked)
      .function("get", &Guard<&WebForm::Get>::Call)
      .function("put", &Guard<&WebForm::Put>::Call)
      .function("acceptable", &Guard<&WebForm::Acceptable>::Call)
      .function("accepts", &Guard<&WebForm::Accepts>::Call)
      .function("takeFailure", &WebForm::TakeFailure);
}

}  // namespace kiv::web
