// The scripted host's page module (kivinput-host-web.js): the page's script
// and the driver reach a HostSession through these. No exception leaves the
// module (Guard.h): lastError() reads a call's failure.

#include <emscripten/bind.h>

#include "web/host/HostSession.h"
#include "web/module/Guard.h"

namespace kiv::web {

EMSCRIPTEN_BINDINGS(kivinput_host_web) {
  using emscripten::class_;
  emscripten::function("lastError", &TakeLastError);
  class_<HostSession>("HostSession")
      .constructor<>()
      .function("runLine", &Guard<&HostSession::RunLine>::Call)
      .function("pending", &HostSession::Pending)
      .function("finish", &Guard<&HostSession::Finish>::Call)
      .function("takeOutput", &HostSession::TakeOutput)
      .function("takeStructureChanged", &HostSession::TakeStructureChanged)
      .function("fileArgument", &Guard<&HostSession::FileArgument>::Call)
      .function("setWorkingFolder", &Guard<&HostSession::SetWorkingFolder>::Call)
      .function("setHandler", &HostSession::SetHandler)
      .function("fieldCount", &Guard<&HostSession::FieldCount>::Call)
      .function("fieldName", &Guard<&HostSession::FieldName>::Call)
      .function("active", &Guard<&HostSession::Active>::Call)
      .function("focusField", &Guard<&HostSession::FocusField>::Call)
      .function("tab", &Guard<&HostSession::Tab>::Call)
      .function("activateWindow", &Guard<&HostSession::ActivateWindow>::Call)
      .function("pressKey", &Guard<&HostSession::PressKey>::Call)
      .function("paste", &Guard<&HostSession::Paste>::Call)
      .function("run", &Guard<&HostSession::Run>::Call)
      .function("canRun", &Guard<&HostSession::CanRun>::Call)
      .function("click", &Guard<&HostSession::Click>::Call)
      .function("dragTo", &Guard<&HostSession::DragTo>::Call)
      .function("text", &Guard<&HostSession::FieldText>::Call)
      .function("anchor", &Guard<&HostSession::Anchor>::Call)
      .function("caret", &Guard<&HostSession::Caret>::Call)
      .function("focused", &Guard<&HostSession::Focused>::Call)
      .function("enabled", &Guard<&HostSession::Enabled>::Call)
      .function("clipboard", &Guard<&HostSession::Clipboard>::Call)
      .function("setClipboard", &Guard<&HostSession::SetClipboard>::Call)
      .function("get", &Guard<&HostSession::Get>::Call)
      .function("put", &Guard<&HostSession::Put>::Call)
      .function("acceptable", &Guard<&HostSession::Acceptable>::Call)
      .function("accepts", &Guard<&HostSession::Accepts>::Call)
      .function("takeClipboardWritten", &HostSession::TakeClipboardWritten)
      .function("takePasteAsked", &HostSession::TakePasteAsked)
      .function("takeFailure", &HostSession::TakeFailure)
      .function("caption", &Guard<&HostSession::Caption>::Call)
      .function("layout", &Guard<&HostSession::Layout>::Call)
      .function("pressButton", &Guard<&HostSession::PressButton>::Call);
}

}  // namespace kiv::web
