#include "values/DateOrderText.h"

namespace kiv::values {

Text DateOrderText(DateOrder order) {
  switch (order) {
    case DateOrder::DMY: return u"día/mes/año";
    case DateOrder::MDY: return u"mes/día/año";
    case DateOrder::YMD: return u"año/mes/día";
  }
  return u"día/mes/año";
}

Text DateOrderText(const RegionalSettings& settings) { return DateOrderText(settings.dateOrder); }

}  // namespace kiv::values
