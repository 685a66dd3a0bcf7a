#pragma once
// The control's enumerations. Each is a 32-bit value; a member of one of these
// types can hold any 32-bit value (setters store what they are given), and
// each reader says what it does with a value outside the enumeration.

#include <cstdint>

namespace kiv {

enum eTypeInput : std::int32_t { ccString = 0, ccInteger = 1, ccReal = 2, ccDate = 3, ccTime = 4 };

enum eLUCase : std::int32_t { noCase = 0, toUpperCase = 1, toLowerCase = 2 };

enum eMinMaxDateVar : std::int32_t {
  vvNoVar = 0,
  vvDate = 1,
  vvBOM = 2,
  vvEOM = 3,
  vvBOY = 4,
  vvEOY = 5,
  vvDate_Mas1 = 6,
  vvDate_Menos1 = 7,
  vvBOM_Mas1 = 8,
  vvBOM_Menos1 = 9,
  vvEOM_Mas1 = 10,
  vvEOM_Menos1 = 11,
  vvBOY_Mas1 = 12,
  vvBOY_Menos1 = 13,
  vvEOY_Mas1 = 14,
  vvEOY_Menos1 = 15,
};

}  // namespace kiv
