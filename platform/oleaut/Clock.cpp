/*
 * Gives the current day in the local time zone as a whole-numbered date serial, so its time of day
 * is always midnight.
 */
#include <kivinput/platform/oleaut/Clock.h>

#include <chrono>
#include <ctime>

#include <kivinput/platform/oleaut/CivilDate.h>

namespace kiv {

double SystemClock::Today() const {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<double>(oleaut::DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
}

}  // namespace kiv
