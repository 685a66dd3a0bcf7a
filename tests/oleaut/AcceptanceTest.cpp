// Conversions used where a program sets up its constants: a date computed
// while the program starts is the same date as one computed later.

#include <gtest/gtest.h>

#include <kivinput/platform/oleaut/Conversions.h>

namespace kiv::oleaut {
namespace {

// Computed during static initialisation, in whatever order the program's
// files are initialised.
const double kDayAtStartup = DateSerial(1998, 5, 12);
const double kFirstSerialAtStartup = DateSerial(1899, 12, 30);

TEST(DatesAtStartup, ADateSerialComputedAtStartupIsTheSameDay) {
  EXPECT_EQ(kFirstSerialAtStartup, 0.0) << "30/12/1899 is day 0";
  EXPECT_EQ(kDayAtStartup, 35927.0) << "12/05/1998";
  EXPECT_EQ(kDayAtStartup, DateSerial(1998, 5, 12));
}

}  // namespace
}  // namespace kiv::oleaut
