// A 1,000-field form file opened as a window, built and shown once, beside
// QUiLoader loading and showing a .ui file of 1,000 QLineEdits with the input
// mask "99/99/9999", in the same run. Both files hold 20 columns of 50 date
// fields at the same places, and are written once before the run.
// - BM_FormFileWindow: the form file read and parsed (ReadFormFile), each
//   field a KivInputWidget placed at its twips as pixels with its settings
//   read (UserControl_ReadProperties), the window shown and painted;
// - BM_UiLoaderWindow: QUiLoader::load of the .ui file, the window shown and
//   painted.
// - BM_RunnerWindow: the form runner's own load (ReadFormFile, then the
//   runner's FormView: its fields on layers of 256, the tab order, the
//   fields watched for edits), shown and painted;
// - BM_BareWidgetsWindow: 1,000 plain QWidgets at the same places, shown:
//   what Qt itself takes for as many widgets, the floor of both sides.
// Showing is show(), the wait until the window is exposed and the events it
// posts: the expose paints every widget once (on xcb it comes from the X
// server, after the window manager mapped the window). Deleting the window
// is not timed.
// Target: the form file's window at most 0.35x QUiLoader's.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUiLoader>
#include <memory>
#include <string>

#include "bench/qt/QtBench.h"
#ifdef KIVINPUT_BENCH_RUNNER
#include "apps/form/FormView.h"
#endif
#include <kivinput/headless/FormStorage.h>
#include <kivinput/platform/container/FormRuntime.h>
#include <kivinput/qt/KivInputWidget.h>
#include <kivinput/qt/QtConversions.h>

namespace {

using namespace kiv;
using kiv::qt::KivInputWidget;

constexpr int kColumns = 20;
constexpr int kRows = 50;
// Twips of one field and of the step between fields; 15 twips a pixel at 96 dpi.
constexpr double kWidth = 1290, kHeight = 300, kStepX = 1400, kStepY = 360, kMargin = 120;

struct Files {
  QTemporaryDir dir;
  std::string form;
  QString ui;
};

const Files& TheFiles() {
  // Destroyed at exit, which removes the scratch folder.
  static const std::unique_ptr<Files> files = [] {
    auto f = std::make_unique<Files>();
    f->form = QDir(f->dir.path()).filePath(QStringLiteral("mil.json")).toStdString();
    f->ui = QDir(f->dir.path()).filePath(QStringLiteral("mil.ui"));

    // One date field's settings, written by the field, for every record.
    FormRuntime form;
    HeadlessEditSlot& slot = form.AddEdit(u"txtFecha");
    KivInput field(slot.Box(), slot.Site(), kivbench::SpanishPlatform());
    field.UserControl_InitProperties();
    field.PutTypeInput(ccDate);
    persistence::ControlRecord date;
    date.className = Text(persistence::kKivInputClass);
    date.width = kWidth;
    date.height = kHeight;
    persistence::SaveFieldSettings(field, date, f->form);

    persistence::FormDocument doc;
    doc.caption = u"Mil fechas";
    QString ui = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>Form</class>\n"
        " <widget class=\"QWidget\" name=\"Form\">\n"
        "  <property name=\"windowTitle\"><string>Mil fechas</string></property>\n");
    for (int i = 0; i < kColumns * kRows; ++i) {
      persistence::ControlRecord r = date;
      const QString name = QStringLiteral("txtFecha%1").arg(i);
      r.name = qt::FromQString(name);
      r.left = kMargin + (i % kColumns) * kStepX;
      r.top = kMargin + (i / kColumns) * kStepY;
      doc.controls.push_back(std::move(r));
      ui += QStringLiteral(
                "  <widget class=\"QLineEdit\" name=\"%1\">\n"
                "   <property name=\"geometry\"><rect><x>%2</x><y>%3</y><width>%4</width><height>%5</height></rect>"
                "</property>\n"
                "   <property name=\"inputMask\"><string>99/99/9999</string></property>\n  </widget>\n")
              .arg(name)
              .arg(qRound((kMargin + (i % kColumns) * kStepX) / 15))
              .arg(qRound((kMargin + (i / kColumns) * kStepY) / 15))
              .arg(qRound(kWidth / 15))
              .arg(qRound(kHeight / 15));
    }
    ui += QStringLiteral(" </widget>\n</ui>\n");
    persistence::WriteFormFile(doc, f->form);
    QFile out(f->ui);
    if (!out.open(QIODevice::WriteOnly) || out.write(ui.toUtf8()) < 0) qFatal("cannot write %s", qPrintable(f->ui));
    return f;
  }();
  return *files;
}

int Pixels(double twips, int dpi) { return qRound(twips * dpi / 1440.0); }

// The window of a form file's fields (a form runner's window, without its
// menus and status bar).
std::unique_ptr<QWidget> OpenFormWindow(const std::string& file) {
  const persistence::FormDocument doc = persistence::ReadFormFile(file);
  auto window = std::make_unique<QWidget>();
  window->setWindowTitle(qt::ToQString(doc.caption));
  const int dpiX = window->logicalDpiX();
  const int dpiY = window->logicalDpiY();
  int right = 0;
  int bottom = 0;
  for (const persistence::ControlRecord& r : doc.controls) {
    if (!r.IsKivInput()) continue;
    auto* w = new KivInputWidget(window.get(), KivInputWidget::Creation::Loading, kivbench::SpanishPlatform());
    w->setObjectName(qt::ToQString(r.name));
    if (!r.tag.empty()) w->setProperty("tag", qt::ToQString(r.tag));
    persistence::LoadFieldSettings(w->control(), r, file);
    w->setGeometry(Pixels(r.left, dpiX), Pixels(r.top, dpiY), Pixels(r.width, dpiX), Pixels(r.height, dpiY));
    right = std::max(right, w->geometry().right());
    bottom = std::max(bottom, w->geometry().bottom());
  }
  window->resize(right + Pixels(kMargin, dpiX), bottom + Pixels(kMargin, dpiY));
  return window;
}

// Shown, exposed and painted: on xcb the X server tells the window it is
// exposed some time after show(), and Qt paints the window then; without
// the wait a run would measure a window not painted yet.
bool ShowAndPaint(QWidget& window) {
  window.show();
  const bool exposed = QTest::qWaitForWindowExposed(&window);
  QCoreApplication::processEvents();
  return exposed;
}

template <class Open>
void Measure(benchmark::State& state, Open open) {
  int fields = 0;
  for (auto _ : state) {
    std::unique_ptr<QWidget> window = open();
    const bool exposed = ShowAndPaint(*window);
    state.PauseTiming();
    if (!exposed) {
      state.SkipWithError("the window was not exposed");
      state.ResumeTiming();
      break;
    }
    // The widgets with none of their own: the fields (the runner's layers hold them).
    fields = 0;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
      if (w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) ++fields;
    }
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  if (fields != kColumns * kRows) state.SkipWithError("the window does not hold every field");
  state.counters["fields"] = fields;
}

void BM_FormFileWindow(benchmark::State& state) {
  const std::string& file = TheFiles().form;
  Measure(state, [&file] { return OpenFormWindow(file); });
}

void BM_UiLoaderWindow(benchmark::State& state) {
  const QString& file = TheFiles().ui;
  Measure(state, [&file] {
    QUiLoader loader;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(file));
    return std::unique_ptr<QWidget>(loader.load(&in));
  });
}

#ifdef KIVINPUT_BENCH_RUNNER
void BM_RunnerWindow(benchmark::State& state) {
  const std::string& file = TheFiles().form;
  Measure(state, [&file]() -> std::unique_ptr<QWidget> {
    const persistence::FormDocument doc = persistence::ReadFormFile(file);
    auto view = std::make_unique<formrunner::FormView>(doc, kivbench::SpanishPlatform(), file, nullptr);
    view->resize(view->sizeHint());
    return view;
  });
}
BENCHMARK(BM_RunnerWindow)->Unit(benchmark::kMillisecond);
#endif

void BM_BareWidgetsWindow(benchmark::State& state) {
  Measure(state, [] {
    auto window = std::make_unique<QWidget>();
    for (int i = 0; i < kColumns * kRows; ++i) {
      auto* w = new QWidget(window.get());
      w->setGeometry(Pixels(kMargin + (i % kColumns) * kStepX, 96), Pixels(kMargin + (i / kColumns) * kStepY, 96),
                     Pixels(kWidth, 96), Pixels(kHeight, 96));
    }
    window->resize(Pixels(2 * kMargin + kColumns * kStepX, 96), Pixels(2 * kMargin + kRows * kStepY, 96));
    return window;
  });
}

BENCHMARK(BM_BareWidgetsWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormFileWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiLoaderWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return kivbench::RunBenchmarks(argc, argv); }
