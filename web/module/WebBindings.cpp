// The module's bindings: the page's script reaches a WebForm through these.
// No exception leaves the module: a failure of a call is kept and the call
// returns its type's empty value; lastError() reads it (and clears it), so
// that the page's script can throw it as its own error.

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include <emscripten/bind.h>

#include "platform/oleaut/Errors.h"
#include "web/WebForm.h"

namespace kiv::web {
namespace {

std::string& LastError() {
  static std::string error;
  return error;
}

// Runs a call of the form; a failure is kept for lastError().
template <class Result, class Call>
Result Catching(Call&& call) {
  try {
    return call();
  } catch (const std::exception& e) {
    LastError() = e.what();
    if constexpr (!std::is_void_v<Result>) return Result{};
  }
}

template <auto Member>
struct Guard;

template <class Result, class... Args, Result (WebForm::*Member)(Args...)>
struct Guard<Member> {
  static Result Call(WebForm& form, Args... args) {
    return Catching<Result>([&]() -> Result { return (form.*Member)(args...); });
  }
};

template <class Result, class... Args, Result (WebForm::*Member)(Args...) const>
struct Guard<Member> {
  static Result Call(const WebForm& form, Args... args) {
    return Catching<Result>([&]() -> Result { return (form.*Member)(args...); });
  }
};

std::string TakeLastError() { return std::exchange(LastError(), std::string()); }

}  // namespace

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
