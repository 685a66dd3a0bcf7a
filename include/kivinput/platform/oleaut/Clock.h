#pragma once

#include <kivinput/platform/oleaut/Export.h>
// The current date, as the runtime gives it: a Date serial with no time part.

namespace kiv {

class KIVINPUT_OLEAUT_EXPORT IClock {
 public:
  virtual ~IClock() = default;
  // Today, local time, at 00:00 (a whole number of days since 30/12/1899).
  virtual double Today() const = 0;
};

class KIVINPUT_OLEAUT_EXPORT SystemClock final : public IClock {
 public:
  double Today() const override;
};

// A clock pinned to a date that tests and hosts set.
class KIVINPUT_OLEAUT_EXPORT FixedClock final : public IClock {
 public:
  explicit FixedClock(double today) : today_(today) {}
  double Today() const override { return today_; }
  void Set(double today) { today_ = today; }

 private:
  double today_;
};

}  // namespace kiv
