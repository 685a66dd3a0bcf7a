// kivinput-tui: a form file in the terminal, with the same fields and rules
// as every other front end.
//
//   kivinput-tui [FILE] [--locale NAME] [--today YYYY-MM-DD] [--messages LANG]
//                [--db FILE|postgresql://...]
//
// FILE is a form file (version 1 to 3); without one a small sample form is
// shown, which cannot be saved. --locale gives the regional settings
// ("es-ES"; otherwise the form's own, when it names them, else the
// environment's), --today the date the fields take
// for today (the system's otherwise), --messages the language of the fields'
// messages (es, en, fr, de, pt; Spanish otherwise, never from the
// environment). --db keeps what is entered as records of the form's table
// (its record section names it) in a SQLite file or a PostgreSQL server: F9
// or the submit button stores, PageUp and PageDown browse, F8 deletes.
//
// Exit status: 0 done, 1 the form cannot be opened or the terminal used,
// 2 bad arguments.

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include <kivinput/headless/FormLocale.h>
#include <kivinput/headless/FormStorage.h>
#include <kivinput/headless/FormStorage.h>
#include <kivinput/messages/Catalogue.h>
#include <kivinput/platform/oleaut/CivilDate.h>
#include <kivinput/platform/oleaut/Clock.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/platform/oleaut/Text.h>
#include <kivinput/tui/TerminalApp.h>
#include <kivinput/tui/TerminalSession.h>

namespace {

constexpr const char* kUsage =
    "usage: kivinput-tui [FILE] [--locale NAME] [--today YYYY-MM-DD] [--messages LANG]\n"
    "                    [--db FILE|postgresql://...]\n";

std::optional<double> ParseDay(const std::string& s) {
  int y = 0, m = 0, d = 0;
  char dash1 = 0, dash2 = 0;
  int used = 0;
  if (std::sscanf(s.c_str(), "%4d%c%2d%c%2d%n", &y, &dash1, &m, &dash2, &d, &used) != 5 || dash1 != '-' ||
      dash2 != '-' || static_cast<std::size_t>(used) != s.size() || !kiv::oleaut::IsValidDay(y, m, d) || y < kiv::oleaut::kMinYear) {
    return std::nullopt;
  }
  return static_cast<double>(kiv::oleaut::DaysFromCivil(y, m, d));
}

// The form shown without a file: a name, a date not before today with a
// message box, a quantity from 1 to 99 reported as Error events.
void AddSampleFields(kiv::tui::TerminalForm& form) {
  using kiv::tui::TwipsRect;
  form.AddLabel(u"lblNombre", u"Nombre", {240, 240, 1800, 300});
  kiv::KivInput& nombre = form.AddField(u"txtNombre", {2160, 240, 3000, 300}).Field();
  nombre.PutLUCase(kiv::toUpperCase);
  form.AddLabel(u"lblFecha", u"Fecha", {240, 660, 1800, 300});
  kiv::KivInput& fecha = form.AddField(u"txtFecha", {2160, 660, 1290, 300}).Field();
  fecha.PutTypeInput(kiv::ccDate);
  fecha.PutMinDateVar(kiv::vvDate);
  form.AddLabel(u"lblCantidad", u"Cantidad", {240, 1080, 1800, 300});
  kiv::KivInput& cantidad = form.AddField(u"txtCantidad", {2160, 1080, 1290, 300}).Field();
  cantidad.PutTypeInput(kiv::ccInteger);
  cantidad.PutMinNum(kiv::Variant::Long(1));
  cantidad.PutMaxNum(kiv::Variant::Long(99));
  cantidad.PutAllowMsgBox(false);
  form.AddButton(u"cmdAceptar", {2160, 1620, 1215, 375}, u"canfocus");
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> file, localeName, today, language, db;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-h" || a == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if ((a == "--locale" || a == "--today") && i + 1 < argc) {
      (a == "--locale" ? localeName : today) = argv[++i];
    } else if (a == "--messages" && i + 1 < argc) {
      language = argv[++i];
    } else if (a == "--db" && i + 1 < argc) {
      db = argv[++i];
    } else if (!a.empty() && a[0] != '-' && !file) {
      file = a;
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }

  kiv::EnvironmentLocaleProvider environment;
  std::optional<kiv::RegionalSettings> asked;
  if (localeName) {
    kiv::RegionalSettings rs = kiv::RegionalSettings::ForLocale(*localeName);
    if (rs.localeName.empty() || rs.localeName == "root") {
      std::cerr << "kivinput-tui: unknown locale \"" << kiv::EscapeControls(*localeName) << "\"\n";
      return 2;
    }
    asked = rs;
  }
  kiv::persistence::FormLocaleProvider locale(asked, environment);
  kiv::SystemClock systemClock;
  std::optional<kiv::FixedClock> fixedClock;
  if (today) {
    const std::optional<double> day = ParseDay(*today);
    if (!day) {
      std::cerr << "kivinput-tui: not a date (YYYY-MM-DD): " << kiv::EscapeControls(*today) << '\n';
      return 2;
    }
    fixedClock.emplace(*day);
  }
  const kiv::IMessageCatalogue* messages = nullptr;  // Spanish
  if (language) {
    messages = kiv::messages::BuiltInMessages(*language);
    if (messages == nullptr) {
      std::cerr << "kivinput-tui: no messages in \"" << kiv::EscapeControls(*language) << "\" (";
      for (const std::string_view code : kiv::messages::BuiltInLanguages()) std::cerr << ' ' << code;
      std::cerr << " )\n";
      return 2;
    }
  }
  const kiv::Platform platform{&locale, fixedClock ? static_cast<const kiv::IClock*>(&*fixedClock) : &systemClock,
                               messages};

  if (isatty(0) == 0 || isatty(1) == 0) {
    std::cerr << "kivinput-tui: standard input and output must be a terminal\n";
    return 1;
  }
  try {
    kiv::tui::TerminalApp app(file ? std::optional<std::filesystem::path>(*file) : std::nullopt);
    // The sample form keeps its records in a table of its own.
    std::optional<kiv::persistence::FormRecordSpec> record =
        kiv::persistence::FormRecordSpec{u"muestra", {}, u"cmdAceptar"};
    if (file) {
      const kiv::persistence::FormDocument doc = kiv::persistence::ReadFormFile(*file);
      locale.ShowForm(doc.locale);  // before its fields are built
      app.SetForm(kiv::tui::TerminalForm::Load(doc, *file, platform, app));
      record = doc.record;
    } else {
      auto form = std::make_unique<kiv::tui::TerminalForm>(platform, app, u"KivInput");
      AddSampleFields(*form);
      form->ClearChanged();
      app.SetForm(std::move(form));
    }
    if (db) {
      if (!record) {
        std::cerr << "kivinput-tui: " << *file
                  << " has no record section: --db needs a form file (version 3) that names its table\n";
        return 1;
      }
      app.OpenRecords(*db, *record);
    }
    kiv::tui::TerminalSession session;
    app.Run();
  } catch (const std::exception& e) {
    // The session, if it was started, has restored the terminal by now. The
    // message may quote the file: its control characters go out escaped.
    std::cerr << "kivinput-tui: " << kiv::EscapeControls(e.what()) << '\n';
    return 1;
  }
  return 0;
}
