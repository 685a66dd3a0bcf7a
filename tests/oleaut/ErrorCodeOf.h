#pragma once
// The code of the PlatformError a call throws; a test failure when it throws none.

#include <gtest/gtest.h>

#include <functional>

#include <kivinput/platform/oleaut/Errors.h>

namespace kiv::testing_oleaut {

inline ErrorCode CodeOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const PlatformError& e) {
    return e.code();
  }
  ADD_FAILURE() << "no PlatformError was thrown";
  return ErrorCode::AutomationError;
}

}  // namespace kiv::testing_oleaut
