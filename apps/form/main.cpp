// kivinput-form: opens a form file as a window (FormWindow.h).
#include <QApplication>
#include <cstdio>

#include "apps/form/FormWindow.h"
#include "apps/form/RunnerOptions.h"

int main(int argc, char** argv) {
  // The runner's own options are read before Qt starts, so that --help and a
  // wrong line need no display.
  QStringList args;
  for (int i = 1; i < argc; ++i) args.push_back(QString::fromLocal8Bit(argv[i]));
  const kiv::formrunner::RunnerOptions options = kiv::formrunner::ParseRunnerOptions(args);
  if (options.help) {
    std::fputs(kiv::formrunner::RunnerUsage().toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (!options.error.isEmpty()) {
    std::fprintf(stderr, "kivinput-form: %s\n%s", kiv::formrunner::Escaped(options.error).toLocal8Bit().constData(),
                 kiv::formrunner::RunnerUsage().toLocal8Bit().constData());
    return 2;
  }
  QApplication app(argc, argv);
  kiv::formrunner::RunnerPlatform platform(options);
  kiv::formrunner::FormWindow window(platform);
  window.show();
  if (!options.file.isEmpty()) window.openFile(options.file);
  // Entries that could not be stored would be lost: without the store the
  // runner does not go on.
  if (!options.db.isEmpty() && !window.openRecords(options.db)) return 1;
  return QApplication::exec();
}
