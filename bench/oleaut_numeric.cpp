// The numeric test plus the conversion of a short typed text, with the
// regional settings fetched from the user's environment at every call, as the
// control does for every check.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>

namespace {

void NumericTestAndConversion(benchmark::State& state, const char* lang) {
  setenv("LANG", lang, 1);
  unsetenv("LC_ALL");
  unsetenv("LC_NUMERIC");
  unsetenv("LC_TIME");
  unsetenv("LC_CTYPE");
  const kiv::EnvironmentLocaleProvider provider;
  const kiv::Variant typed(u"1234,5");
  for (auto _ : state) {
    const kiv::RegionalSettings rs = provider.Current();
    double value = 0.0;
    if (kiv::oleaut::IsNumeric(typed, rs)) value = kiv::oleaut::ToDouble(typed, rs);
    benchmark::DoNotOptimize(value);
  }
}

void SettingsOnly(benchmark::State& state) {
  setenv("LANG", "es_ES.UTF-8", 1);
  const kiv::EnvironmentLocaleProvider provider;
  for (auto _ : state) benchmark::DoNotOptimize(provider.Current());
}

void ConversionOnly(benchmark::State& state) {
  const kiv::RegionalSettings rs = kiv::RegionalSettings::ForLocale("es_ES");
  const kiv::Variant typed(u"1234,5");
  for (auto _ : state) {
    double value = 0.0;
    if (kiv::oleaut::IsNumeric(typed, rs)) value = kiv::oleaut::ToDouble(typed, rs);
    benchmark::DoNotOptimize(value);
  }
}

}  // namespace

BENCHMARK_CAPTURE(NumericTestAndConversion, decimal_comma, "es_ES.UTF-8");
// Under a decimal point "1234,5" is no number: the test refuses it and no conversion runs.
BENCHMARK_CAPTURE(NumericTestAndConversion, decimal_point, "en_US.UTF-8");
BENCHMARK(SettingsOnly);
BENCHMARK(ConversionOnly);
