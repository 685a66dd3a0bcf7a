// What a field accepts, in words: the description screen readers hear on
// every front end.

#include <kivinput/control/EntryDescription.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "tests/control/FieldFixture.h"

namespace kiv::testing {
namespace {

struct DescriptionCase {
  const char* why;
  const char* locale;
  std::function<void(KivInput&)> set;
  const char* described;
};

void PrintTo(const DescriptionCase& c, std::ostream* os) { *os << c.why; }

class EntryDescription : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(EntryDescription, SaysWhatTheFieldAccepts) {
  const DescriptionCase& c = GetParam();
  FixedLocaleProvider locale(RegionalSettings::ForLocale(c.locale));
  FixedClock clock{oleaut::DateSerial(1998, 2, 20)};
  const Platform platform{&locale, &clock};
  FormRuntime form;
  HeadlessEditSlot& slot = form.AddEdit(u"txtCampo");
  KivInput field(slot.Box(), slot.Site(), platform);
  field.UserControl_InitProperties();
  c.set(field);
  EXPECT_EQ(ToUtf8(DescribeEntry(field)), c.described);
}

const DescriptionCase kCases[] = {
    {"a text field by default", "es_ES", [](KivInput&) {}, "Texto"},
    {"a text field in capitals, required", "es_ES",
     [](KivInput& k) {
       k.PutLUCase(toUpperCase);
       k.PutAllowEmpty(false);
     },
     "Texto en mayúsculas, obligatorio"},
    {"an integer field with both bounds", "es_ES",
     [](KivInput& k) {
       k.PutTypeInput(ccInteger);
       k.PutMaxNum(Variant::Long(100));
       k.PutMinNum(Variant::Long(1));
     },
     "Número entero desde 1 hasta 100"},
    {"a real field: its places, the default lower bound 0, and a bound written with '.' in a decimal-comma locale", "es_ES",
     [](KivInput& k) {
       k.PutTypeInput(ccReal);
       k.PutDec(2);
       k.PutMaxNum(Variant::Double(12.5));
     },
     "Número con hasta 2 decimales desde 0 hasta 12.5"},
    {"a date field names the order in force (day first in Spain)", "es_ES",
     [](KivInput& k) { k.PutTypeInput(ccDate); }, "Fecha, día/mes/año"},
    {"the same field month first in the United States, with its bounds", "en_US",
     [](KivInput& k) {
       k.PutTypeInput(ccDate);
       k.PutMaxDate(Variant::Date(oleaut::DateSerial(1998, 2, 28)));
       k.PutMinDate(Variant::Date(oleaut::DateSerial(1998, 2, 1)));
     },
     "Fecha, mes/día/año, desde 02/01/1998 hasta 02/28/1998"},
    {"a time field, required", "es_ES",
     [](KivInput& k) {
       k.PutTypeInput(ccTime);
       k.PutAllowEmpty(false);
     },
     "Hora, horas:minutos, obligatorio"},
};

INSTANTIATE_TEST_SUITE_P(Fields, EntryDescription, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace kiv::testing
