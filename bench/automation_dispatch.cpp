// Property access through the dispatch binding: by name (lookup and invoke,
// as a late-bound host or the property page does it) and by DISPID.

#include <benchmark/benchmark.h>

#include <kivinput/binding/KivInputDispatch.h>
#include <kivinput/control/KivInput.h>
#include <kivinput/platform/automation/DispatchCalls.h>
#include <kivinput/platform/container/FormRuntime.h>

namespace {

struct Fixture {
  kiv::FixedLocaleProvider locale{kiv::RegionalSettings::ForLocale("es_ES")};
  kiv::FixedClock clock{35846};
  kiv::Platform platform{&locale, &clock};
  kiv::FormRuntime form;
  kiv::HeadlessEditSlot& slot = form.AddEdit(u"txtImporte");
  kiv::KivInput control{slot.Box(), slot.Site(), platform};
  kiv::KivInputDispatch disp{control};

  Fixture() {
    control.UserControl_InitProperties();
    control.PutTypeInput(kiv::ccReal);
  }
};

constexpr std::int32_t kDispidDec = 0x6803000B;
constexpr std::int32_t kDispidMaxNum = 0x68030012;

void BM_GetByDispid(benchmark::State& state) {
  Fixture f;
  kiv::Variant result;
  kiv::ExcepInfo excep;
  for (auto _ : state) {
    kiv::HResult h = f.disp.Invoke(kDispidDec, kiv::dispatch::PropertyGet, {}, &result, &excep);
    benchmark::DoNotOptimize(h);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_GetByDispid);

void BM_PutByDispid(benchmark::State& state) {
  Fixture f;
  kiv::ExcepInfo excep;
  std::int16_t n = 1;
  for (auto _ : state) {
    kiv::Variant arg = kiv::Variant::Integer(n);
    n = static_cast<std::int16_t>(n % 9 + 1);
    kiv::HResult h = f.disp.Invoke(kDispidDec, kiv::dispatch::PropertyPut, std::span<kiv::Variant>(&arg, 1), nullptr,
                                   &excep);
    benchmark::DoNotOptimize(h);
    if (f.slot.Notifications().size() > 100000) f.slot.ClearLogs();
  }
}
BENCHMARK(BM_PutByDispid);

void BM_GetByName(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    kiv::Variant v = kiv::GetProperty(f.disp, u"Dec");
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_GetByName);

void BM_PutByName(benchmark::State& state) {
  Fixture f;
  std::int16_t n = 1;
  for (auto _ : state) {
    kiv::PutProperty(f.disp, u"dec", kiv::Variant::Integer(n));
    n = static_cast<std::int16_t>(n % 9 + 1);
    if (f.slot.Notifications().size() > 100000) f.slot.ClearLogs();
  }
}
BENCHMARK(BM_PutByName);

// A bound: the put converts and compares both bounds, the get converts the
// stored text under the regional settings.
void BM_PutGetBoundByDispid(benchmark::State& state) {
  Fixture f;
  kiv::Variant result;
  kiv::ExcepInfo excep;
  for (auto _ : state) {
    kiv::Variant arg = kiv::Variant::String(u"1000,5");
    f.disp.Invoke(kDispidMaxNum, kiv::dispatch::PropertyPut, std::span<kiv::Variant>(&arg, 1), nullptr, &excep);
    f.disp.Invoke(kDispidMaxNum, kiv::dispatch::PropertyGet, {}, &result, &excep);
    benchmark::DoNotOptimize(result);
    if (f.slot.Notifications().size() > 100000) f.slot.ClearLogs();
  }
}
BENCHMARK(BM_PutGetBoundByDispid);

void BM_PutGetBoundByName(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    kiv::PutProperty(f.disp, u"MaxNum", kiv::Variant::String(u"1000,5"));
    kiv::Variant v = kiv::GetProperty(f.disp, u"MaxNum");
    benchmark::DoNotOptimize(v);
    if (f.slot.Notifications().size() > 100000) f.slot.ClearLogs();
  }
}
BENCHMARK(BM_PutGetBoundByName);

}  // namespace
