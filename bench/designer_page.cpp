// The property page Custom on one control: a load of the ten fields and an
// apply of them, each through the dispatch binding by name, with the regional
// settings fetched at every conversion. A designer opens and applies a page
// at human pace, so either should stay far below a frame (16 ms).

#include <benchmark/benchmark.h>

#include <kivinput/binding/KivInputDispatch.h>
#include <kivinput/control/KivInput.h>
#include <kivinput/designer/PropertyPageCustom.h>
#include <kivinput/platform/container/FormRuntime.h>
#include <kivinput/platform/container/PropertyPageSite.h>
#include <kivinput/platform/oleaut/Conversions.h>

namespace {

using namespace kiv;

struct Bench {
  FixedLocaleProvider locale{RegionalSettings::ForLocale("es_ES")};
  FixedClock clock{oleaut::DateSerial(1998, 2, 20)};
  Platform platform{&locale, &clock};
  FormRuntime form;
  HeadlessEditSlot& slot = form.AddEdit(u"KivInput1");
  KivInput control{slot.Box(), slot.Site(), platform};
  DispatchRef dispatch = std::make_shared<KivInputDispatch>(control);
  HeadlessPropertyPageSite site;
  designer::PropertyPageCustom page{site, locale};

  Bench() {
    control.UserControl_InitProperties();
    control.PutTypeInput(ccReal);
    control.PutMaxNum(Variant::Double(1000.5));
    control.PutMinDateVar(vvBOM);
    site.Attach(&page);
  }
};

void PageLoad(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    b.site.Select({b.dispatch});
    benchmark::DoNotOptimize(b.page.FieldText(u"txtMinNum"));
  }
}
BENCHMARK(PageLoad);

void PageApply(benchmark::State& state) {
  Bench b;
  b.site.Select({b.dispatch});
  for (auto _ : state) {
    b.site.Apply();
    b.slot.ClearLogs();
  }
}
BENCHMARK(PageApply);

}  // namespace
