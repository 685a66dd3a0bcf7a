// Saving and loading a form of 1,000 KivInput fields (targets: a load in
// 12 ms, a save in under 50 ms). The save includes flushing the file to the
// disk. The reading of the JSON alone is measured too, by our scanner (what
// a load runs) and by the library (what runs when the scanner refuses a file).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include <kivinput/headless/FormStorage.h>
#include <kivinput/persistence/JsonValues.h>
#include <kivinput/platform/oleaut/Text.h>
#include "persistence/JsonScanner.h"

namespace {

using namespace kiv;
using namespace kiv::persistence;

constexpr int kFields = 1000;

struct Setup {
  FixedLocaleProvider locale{RegionalSettings::ForLocale("es_ES")};
  FixedClock clock{35846.0};
  Platform platform{&locale, &clock};
  std::filesystem::path file = std::filesystem::temp_directory_path() / "kivinput-bench-form.json";

  std::unique_ptr<PlacedForm> MakeForm() {
    auto form = std::make_unique<PlacedForm>(platform, u"Mil campos");
    for (int i = 0; i < kFields; ++i) {
      PlacedControl& c = form->AddKivInput(u"txtCampo" + FromUtf8(std::to_string(i)), u"", 120, 120 + 330.0 * i);
      KivInput& f = *c.field;
      switch (i % 4) {
        case 0:
          f.PutTypeInput(ccDate);
          f.PutMinDateVar(vvBOM);
          f.PutText(u"10/03/1998");
          break;
        case 1:
          f.PutTypeInput(ccInteger);
          f.PutMaxNum(Variant::Integer(500));
          f.PutMinNum(Variant::Integer(1));
          f.PutText(u"42");
          break;
        case 2:
          f.PutTypeInput(ccReal);
          f.PutMinNum(Variant(u"0,01"));
          f.PutDec(3);
          f.PutText(u"12,5");
          break;
        default:
          f.PutLUCase(toUpperCase);
          f.PutText(u"Señora Núñez");
          break;
      }
    }
    return form;
  }
};

void BM_SaveForm(benchmark::State& state) {
  Setup s;
  const auto form = s.MakeForm();
  for (auto _ : state) SaveForm(*form, s.file);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(s.file));
  std::filesystem::remove(s.file);
}
BENCHMARK(BM_SaveForm)->Unit(benchmark::kMillisecond);

void BM_SaveFormWithoutDisk(benchmark::State& state) {
  Setup s;
  const auto form = s.MakeForm();
  for (auto _ : state) benchmark::DoNotOptimize(WriteFormDocument(CaptureForm(*form, "bench"), "bench"));
}
BENCHMARK(BM_SaveFormWithoutDisk)->Unit(benchmark::kMillisecond);

void BM_LoadForm(benchmark::State& state) {
  Setup s;
  SaveForm(*s.MakeForm(), s.file);
  for (auto _ : state) benchmark::DoNotOptimize(LoadForm(s.file, s.platform));
  std::filesystem::remove(s.file);
}
BENCHMARK(BM_LoadForm)->Unit(benchmark::kMillisecond);

// The share of the file's parsing and checking in a load.
void BM_ReadFormDocumentOnly(benchmark::State& state) {
  Setup s;
  const std::string text = WriteFormDocument(CaptureForm(*s.MakeForm(), "bench"), "bench");
  for (auto _ : state) benchmark::DoNotOptimize(ReadFormDocument(text, "bench"));
}
BENCHMARK(BM_ReadFormDocumentOnly)->Unit(benchmark::kMillisecond);

// The building of the form from a document already read: the rest of a load.
void BM_BuildFormOnly(benchmark::State& state) {
  Setup s;
  const FormDocument doc = ReadFormDocument(WriteFormDocument(CaptureForm(*s.MakeForm(), "bench"), "bench"), "bench");
  for (auto _ : state) benchmark::DoNotOptimize(BuildForm(doc, s.platform));
}
BENCHMARK(BM_BuildFormOnly)->Unit(benchmark::kMillisecond);

// What the JSON library alone costs on the same bytes: a tree of the kind the
// reader used to build (fields in the order written), and a pass of the
// library's lexer and parser that builds nothing.
void BM_JsonParseTreeOnly(benchmark::State& state) {
  Setup s;
  const std::string text = WriteFormDocument(CaptureForm(*s.MakeForm(), "bench"), "bench");
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
}
BENCHMARK(BM_JsonParseTreeOnly)->Unit(benchmark::kMillisecond);

void BM_JsonParseEventsOnly(benchmark::State& state) {
  Setup s;
  const std::string text = WriteFormDocument(CaptureForm(*s.MakeForm(), "bench"), "bench");
  nlohmann::detail::json_sax_acceptor<nlohmann::json> nothing;
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::sax_parse(text, &nothing));
}
BENCHMARK(BM_JsonParseEventsOnly)->Unit(benchmark::kMillisecond);

// The tree the reader reads, built by our own scanner (what a load runs) and
// by the library's parser (what it runs when the scanner refuses a file).
void BM_JsonScanTreeOnly(benchmark::State& state) {
  Setup s;
  const std::string text = WriteFormDocument(CaptureForm(*s.MakeForm(), "bench"), "bench");
  const JsonReadLimits limits{FormLimits{}.maxDepth, kMaxTextBytes};
  if (!JsonScanner::Read(text, limits)) state.SkipWithError("the scanner refuses the form");
  for (auto _ : state) benchmark::DoNotOptimize(JsonScanner::Read(text, limits));
}
BENCHMARK(BM_JsonScanTreeOnly)->Unit(benchmark::kMillisecond);

void BM_JsonLibraryTreeOnly(benchmark::State& state) {
  Setup s;
  const std::string text = WriteFormDocument(CaptureForm(*s.MakeForm(), "bench"), "bench");
  const JsonReadLimits limits{FormLimits{}.maxDepth, kMaxTextBytes};
  for (auto _ : state) benchmark::DoNotOptimize(JsonTree::ReadWithLibrary(text, limits));
}
BENCHMARK(BM_JsonLibraryTreeOnly)->Unit(benchmark::kMillisecond);

}  // namespace
