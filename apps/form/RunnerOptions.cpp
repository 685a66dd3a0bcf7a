#include "apps/form/RunnerOptions.h"

#include <kivinput/messages/Catalogue.h>
#include <kivinput/platform/oleaut/Conversions.h>

namespace kiv::formrunner {

QString RunnerUsage() {
  return QStringLiteral(
      "usage: kivinput-form [--locale NAME] [--today YYYY-MM-DD] [--messages LANG]\n"
      "                     [--db FILE|postgresql://...] [FILE]\n"
      "Opens a KivInput form file (version 1 to 3) as a window.\n"
      "  --locale NAME        regional settings of the fields (es-ES, en-US, de-DE, ...)\n"
      "  --today YYYY-MM-DD   the date the fields take as today\n"
      "  --messages LANG      the language of the fields' messages (es, en, fr, de, pt; es by default)\n"
      "  --db FILE|URI        keep the form's entries in its table: a SQLite file or postgresql://...\n"
      "                       (F9 or the submit button stores, PgUp/PgDown browse, F8 deletes)\n"
      "  --help               this text\n"
      "Without --locale the fields follow the form's locale, else the environment (LANG, LC_*);\n"
      "without --today, the clock.\n");
}

RunnerOptions ParseRunnerOptions(const QStringList& args) {
  RunnerOptions o;
  for (qsizetype i = 0; i < args.size() && o.error.isEmpty(); ++i) {
    const QString& a = args[i];
    const auto value = [&](const char* option) -> QString {
      if (i + 1 >= args.size()) {
        o.error = QStringLiteral("%1 needs a value").arg(QLatin1String(option));
        return {};
      }
      return args[++i];
    };
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      o.help = true;
    } else if (a == QLatin1String("--locale")) {
      const QString name = value("--locale");
      if (!o.error.isEmpty()) break;
      RegionalSettings rs = RegionalSettings::ForLocale(name.toStdString());
      const bool root = name.compare(QLatin1String("root"), Qt::CaseInsensitive) == 0;
      if ((rs.localeName.empty() || rs.localeName == "root") && !root) {
        o.error = QStringLiteral("unknown locale \"%1\"").arg(name);
      } else {
        o.locale = rs;
      }
    } else if (a == QLatin1String("--today")) {
      const QString text = value("--today");
      if (!o.error.isEmpty()) break;
      const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
      if (!d.isValid()) {
        o.error = QStringLiteral("not a date (YYYY-MM-DD): %1").arg(text);
      } else {
        o.today = d;
      }
    } else if (a == QLatin1String("--messages")) {
      const QString code = value("--messages");
      if (!o.error.isEmpty()) break;
      o.messages = messages::BuiltInMessages(code.toStdString());
      if (o.messages == nullptr) o.error = QStringLiteral("no messages in \"%1\"").arg(code);
    } else if (a == QLatin1String("--db")) {
      o.db = value("--db");
      if (o.error.isEmpty() && o.db.isEmpty()) o.error = QStringLiteral("--db needs a file or a postgresql:// URI");
    } else if (a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
      o.error = QStringLiteral("unknown option %1").arg(a);
    } else if (!o.file.isEmpty()) {
      o.error = QStringLiteral("one form file at a time: %1").arg(a);
    } else {
      o.file = a;
    }
  }
  return o;
}

RunnerPlatform::RunnerPlatform(const RunnerOptions& options)
    : locale_(options.locale, *DefaultPlatform().locale), clock_(0), platform_(DefaultPlatform()) {
  platform_.locale = &locale_;
  if (options.messages != nullptr) platform_.messages = options.messages;
  if (options.today) {
    clock_.Set(oleaut::DateSerial(options.today->year(), options.today->month(), options.today->day()));
    platform_.clock = &clock_;
  }
}

}  // namespace kiv::formrunner
