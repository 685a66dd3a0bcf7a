#include <kivinput/values/DateOrder.h>

namespace kiv::values {

Text DateOrderWords(const RegionalSettings& rs) {
  const Text day = u"día", month = u"mes", year = u"año";
  const Text sep(1, rs.dateSeparator);
  switch (rs.dateOrder) {
    case DateOrder::DMY: return day + sep + month + sep + year;
    case DateOrder::MDY: return month + sep + day + sep + year;
    case DateOrder::YMD: return year + sep + month + sep + day;
  }
  return day + sep + month + sep + year;
}

}  // namespace kiv::values
