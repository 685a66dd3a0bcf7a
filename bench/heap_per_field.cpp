// Heap per field: the bytes and allocations that one KivInput with its box
// keeps alive once its creation defaults have run, counted two ways:
// - BM_FieldAndBox: the control and its masked edit box alone, as every
//   front end holds them (the front end's own widget comes on top);
// - BM_HeapPerField: placed on a headless form, with the headless container's
//   record of the control (its logs and host handlers, kept for tests and
//   scripts) included.
// Counted by replacing the global allocation functions in this program: every
// live block is counted at the size asked for (the allocator's own overhead
// comes on top). Target: at most 1 KiB a field.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <kivinput/control/KivInput.h>
#include <kivinput/platform/container/FormRuntime.h>
#include "bench/HeapCounter.h"

namespace {

using namespace kiv;

// Makes `state.range(0)` fields with `place(i)` (after `setup()` made what
// they are placed on) and reports what each keeps alive.
template <class Setup, class Place>
void Measure(benchmark::State& state, Setup setup, Place place) {
  const auto count = static_cast<std::size_t>(state.range(0));
  double bytes = 0;
  double blocks = 0;
  for (auto _ : state) {
    auto held = setup(count);
    const std::size_t bytes0 = g_liveBytes;
    const std::size_t blocks0 = g_liveBlocks;
    for (std::size_t i = 0; i < count; ++i) place(held);
    bytes = static_cast<double>(g_liveBytes - bytes0) / static_cast<double>(count);
    blocks = static_cast<double>(g_liveBlocks - blocks0) / static_cast<double>(count);
    benchmark::DoNotOptimize(held);
  }
  state.counters["bytes_per_field"] = bytes;
  state.counters["allocations_per_field"] = blocks;
}

struct Settings {
  FixedLocaleProvider locale{RegionalSettings::ForLocale("es_ES")};
  FixedClock clock{35846.0};
  Platform platform{&locale, &clock};
};

// On a headless form: the form's record of each control included.
void BM_HeapPerField(benchmark::State& state) {
  Settings s;
  struct Held {
    std::unique_ptr<FormRuntime> form = std::make_unique<FormRuntime>();
    std::vector<std::unique_ptr<KivInput>> fields;
  };
  Measure(
      state,
      [](std::size_t count) {
        Held h;
        h.fields.reserve(count);
        return h;
      },
      [&s](Held& h) {
        HeadlessEditSlot& slot = h.form->AddEdit(u"txtCampo");
        h.fields.push_back(std::make_unique<KivInput>(slot.Box(), slot.Site(), s.platform));
        h.fields.back()->UserControl_InitProperties();
      });
}

// A field with its box, in one block as a front end's widget would hold them.
struct FieldAndBox {
  explicit FieldAndBox(const Platform& platform) : field(box, ControlSite{}, platform) {
    field.UserControl_InitProperties();  // touches no container service
  }
  MaskedEditBox box;
  KivInput field;
};

void BM_FieldAndBox(benchmark::State& state) {
  Settings s;
  using Held = std::vector<std::unique_ptr<FieldAndBox>>;
  Measure(
      state,
      [](std::size_t count) {
        Held h;
        h.reserve(count);
        return h;
      },
      [&s](Held& h) { h.push_back(std::make_unique<FieldAndBox>(s.platform)); });
}

BENCHMARK(BM_FieldAndBox)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeapPerField)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
