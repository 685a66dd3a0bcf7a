// Heap per shown field: the bytes and allocations that one more field keeps
// alive in a shown window once it is shown and painted, for 1,000
// KivInputWidgets (with their engine and control) beside 1,000 QLineEdits
// (plain, and with the input mask "99/99/9999"), in the same run.
// Counted by replacing malloc and its kin in this program (MallocCounter.h):
// every live block, of malloc and of operator new (which takes its memory
// from malloc) alike, at the size the allocator gave it: Qt's objects and
// private parts, and what Qt takes with malloc (QString, QList and other
// implicitly shared data), for both sides. Before counting, one field of the kind is shown and painted once, so that caches
// shared by all fields (style, font engine, palette) are not counted.
// Target: a KivInputWidget's bytes at most half a QLineEdit's.

#include <QLineEdit>
#include <memory>

#include <kivinput/qt/KivInputWidget.h>
#include "bench/MallocCounter.h"
#include "bench/qt/QtBench.h"


namespace {

using kiv::qt::KivInputWidget;

constexpr int kColumns = 20;

void ShowAndPaint(QWidget& window) {
  window.show();
  QCoreApplication::processEvents();
  window.repaint();
  QCoreApplication::processEvents();
}

// Makes state.range(0) fields with `make(window)` in a shown window, shows
// and paints them, and reports what each keeps alive.
template <class Make>
void Measure(benchmark::State& state, Make make) {
  if (!kHeapCounted) {
    state.SkipWithError("the heap is counted only in a build without the address sanitizer");
    return;
  }
  const auto count = static_cast<int>(state.range(0));
  double bytes = 0;
  double blocks = 0;
  for (auto _ : state) {
    QWidget window;
    window.resize(kColumns * 90 + 20, (count / kColumns + 1) * 24 + 20);
    make(&window)->setGeometry(0, 0, 86, 20);  // the shared caches
    ShowAndPaint(window);
    const std::size_t bytes0 = g_liveBytes;
    const std::size_t blocks0 = g_liveBlocks;
    for (int i = 1; i <= count; ++i) {
      QWidget* field = make(&window);
      field->setGeometry((i % kColumns) * 90 + 10, (i / kColumns) * 24 + 10, 86, 20);
      field->show();
    }
    window.repaint();
    QCoreApplication::processEvents();
    bytes = static_cast<double>(g_liveBytes - bytes0) / count;
    blocks = static_cast<double>(g_liveBlocks - blocks0) / count;
  }
  state.counters["bytes_per_field"] = bytes;
  state.counters["allocations_per_field"] = blocks;
}

void BM_KivInputWidget(benchmark::State& state) {
  Measure(state, [](QWidget* window) -> QWidget* {
    return new KivInputWidget(window, KivInputWidget::Creation::NewControl, kivbench::SpanishPlatform());
  });
}

void BM_KivInputWidgetDate(benchmark::State& state) {
  Measure(state, [](QWidget* window) -> QWidget* {
    auto* w = new KivInputWidget(window, KivInputWidget::Creation::NewControl, kivbench::SpanishPlatform());
    w->control().PutTypeInput(kiv::ccDate);
    return w;
  });
}

void BM_LineEdit(benchmark::State& state) {
  Measure(state, [](QWidget* window) -> QWidget* { return new QLineEdit(window); });
}

void BM_LineEditDateMask(benchmark::State& state) {
  Measure(state, [](QWidget* window) -> QWidget* {
    auto* w = new QLineEdit(window);
    w->setInputMask(QStringLiteral("99/99/9999"));
    return w;
  });
}

// The floor: a bare QWidget, what every widget of the window keeps.
void BM_BareWidget(benchmark::State& state) {
  Measure(state, [](QWidget* window) { return new QWidget(window); });
}

BENCHMARK(BM_BareWidget)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KivInputWidget)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LineEdit)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KivInputWidgetDate)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LineEditDateMask)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return kivbench::RunBenchmarks(argc, argv); }
