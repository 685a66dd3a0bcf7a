// Links the installed libraries and uses the public headers as a client would.
#include <cstdio>

#include "control/Enums.h"
#include "platform/oleaut/Variant.h"

int main() {
  const kiv::Variant v = kiv::Variant::Long(2147483647);
  if (v.type() != kiv::VarType::Long || kiv::ccTime != 4) return 1;
  std::puts(kiv::Describe(v).c_str());
  return 0;
}
