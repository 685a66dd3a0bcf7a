#pragma once
// The modules' guard: no exception leaves a module. A failure of a call is
// kept and the call returns its type's empty value; lastError() reads it
// (and clears it), so that the page's script can throw it as its own error.
//
//   .function("tab", &Guard<&WebForm::Tab>::Call)

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

namespace kiv::web {

inline std::string& LastError() {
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

template <class Object, class Result, class... Args, Result (Object::*Member)(Args...)>
struct Guard<Member> {
  static Result Call(Object& form, Args... args) {
    return Catching<Result>([&]() -> Result { return (form.*Member)(args...); });
  }
};

template <class Object, class Result, class... Args, Result (Object::*Member)(Args...) const>
struct Guard<Member> {
  static Result Call(const Object& form, Args... args) {
    return Catching<Result>([&]() -> Result { return (form.*Member)(args...); });
  }
};

inline std::string TakeLastError() { return std::exchange(LastError(), std::string()); }

}  // namespace kiv::web
