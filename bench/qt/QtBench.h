#pragma once
// Shared pieces of the Qt benchmarks: the program's main (Qt's offscreen
// platform unless QT_QPA_PLATFORM names another, such as xcb under Xvfb; one
// QApplication for every benchmark), a pinned platform
// (Spanish settings, today 20/02/1998) and a shown, active window.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <kivinput/platform/oleaut/Clock.h>
#include <kivinput/platform/oleaut/Platform.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>

namespace kivbench {

inline const kiv::Platform& SpanishPlatform() {
  static const kiv::FixedLocaleProvider locale(kiv::RegionalSettings::ForLocale("es_ES"));
  static const kiv::FixedClock clock(35846.0);  // 20/02/1998
  static const kiv::Platform platform{&locale, &clock};
  return platform;
}

// Shows the window and waits until it is active and its posted events ran.
inline bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  const bool active = QTest::qWaitForWindowActive(&window);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  return active;
}

// In place of benchmark_main: the QApplication lives as long as the run.
inline int RunBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace kivbench
