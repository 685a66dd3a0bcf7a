#include <gtest/gtest.h>

#include <kivinput/platform/oleaut/Errors.h>

namespace kiv {
namespace {

TEST(ErrorsTest, StableNumbersTextsAndResultCodes) {
  struct Row {
    ErrorCode code;
    int number;
    const char* text;
  };
  const Row rows[] = {
      {ErrorCode::Overflow, 6, "Overflow"},
      {ErrorCode::TypeMismatch, 13, "Type mismatch"},
      {ErrorCode::OutOfStackSpace, 28, "Out of stack space"},
      {ErrorCode::InvalidPropertyValue, 380, "Invalid property value"},
      {ErrorCode::ObjectRequired, 424, "Object required"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(static_cast<int>(r.code), r.number);
    EXPECT_EQ(DefaultDescription(r.code), r.text);
    EXPECT_EQ(static_cast<std::uint32_t>(ToResultCode(r.code)), 0x800A0000u + static_cast<std::uint32_t>(r.number));
    const PlatformError e(r.code);
    EXPECT_EQ(e.number(), r.number);
    EXPECT_STREQ(e.what(), r.text);
  }
}

TEST(ErrorsTest, RaiseKeepsAGivenDescription) {
  try {
    Raise(ErrorCode::Overflow, "Overflow: 40000 does not fit");
    FAIL() << "Raise returned";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.code(), ErrorCode::Overflow);
    EXPECT_EQ(e.description(), "Overflow: 40000 does not fit");
  }
}

}  // namespace
}  // namespace kiv
