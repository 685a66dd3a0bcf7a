#pragma once
// The command line of kivinput-form and the platform it gives the fields.
//
//   kivinput-form [--locale NAME] [--today YYYY-MM-DD] [--messages LANG]
//                 [--db FILE|postgresql://...] [FILE]
//
// --locale pins the regional settings (an ICU name: es-ES, en_US, ...) and
// --today the date the fields take as today. Without --locale the fields
// follow the locale the shown form names, else the user's environment;
// without --today, the system clock (DefaultPlatform()).
// --messages gives the language of the fields' messages (es, en, fr, de,
// pt); Spanish without it, never chosen from the environment. --db keeps
// the form's entries as records of its table (FormWindow::openRecords).

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include <kivinput/headless/FormLocale.h>
#include <kivinput/platform/oleaut/Clock.h>
#include <kivinput/platform/oleaut/Platform.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>

namespace kiv::formrunner {

struct RunnerOptions {
  QString file;                              // empty: a new form
  std::optional<RegionalSettings> locale;    // --locale
  std::optional<QDate> today;                // --today
  const IMessageCatalogue* messages = nullptr;  // --messages; nullptr: Spanish
  QString db;                                // --db; empty: no records
  bool help = false;                         // --help
  QString error;                             // what is wrong with the line; empty when it is right
};

// `args` without the program's name.
RunnerOptions ParseRunnerOptions(const QStringList& args);
QString RunnerUsage();

// The platform of the options: pinned where they say, the default elsewhere.
// It must outlive every field built with it.
class RunnerPlatform {
 public:
  explicit RunnerPlatform(const RunnerOptions& options);
  RunnerPlatform(const RunnerPlatform&) = delete;
  RunnerPlatform& operator=(const RunnerPlatform&) = delete;
  const Platform& Get() const { return platform_; }
  // Told the locale of each form shown.
  persistence::FormLocaleProvider& FormLocale() { return locale_; }

 private:
  persistence::FormLocaleProvider locale_;
  FixedClock clock_;
  Platform platform_;
};

}  // namespace kiv::formrunner
