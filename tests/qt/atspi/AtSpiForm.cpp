// A small form for the AT-SPI check (atspi_check.py): a bounded date field
// in event mode, a QLineEdit beside it for comparison, and an integer field,
// under Spanish settings with today pinned to 20/02/1998. It writes "ready"
// once the window is shown with the date field focused, and quits when its
// standard input closes (or after two minutes).

#include <QApplication>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

#include <kivinput/platform/oleaut/Clock.h>
#include <kivinput/platform/oleaut/Platform.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/qt/KivInputWidget.h>

using kiv::qt::KivInputWidget;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  static const kiv::FixedLocaleProvider locale(kiv::RegionalSettings::ForLocale("es_ES"));
  static const kiv::FixedClock clock(static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(1998, 2, 20))));
  static const kiv::Platform platform{&locale, &clock};

  QWidget window;
  window.setWindowTitle(QStringLiteral("Prueba AT-SPI"));
  auto* form = new QFormLayout(&window);
  const auto add = [&](const QString& label, QWidget* field) {
    auto* l = new QLabel(label, &window);
    l->setBuddy(field);
    form->addRow(l, field);
  };
  auto* date = new KivInputWidget(&window, KivInputWidget::Creation::NewControl, platform);
  date->setObjectName(QStringLiteral("txtVisita"));
  date->setProperty("TypeInput", KivInputWidget::ccDate);
  date->setProperty("MinDateVar", KivInputWidget::vvBOM);
  date->setProperty("MaxDateVar", KivInputWidget::vvEOM);
  date->setProperty("AllowMsgBox", false);
  add(QStringLiteral("Fecha de la &visita:"), date);
  auto* line = new QLineEdit(&window);
  line->setObjectName(QStringLiteral("lineNotas"));
  add(QStringLiteral("&Notas:"), line);
  auto* count = new KivInputWidget(&window, KivInputWidget::Creation::NewControl, platform);
  count->setObjectName(QStringLiteral("txtVisitas"));
  count->setProperty("TypeInput", KivInputWidget::ccInteger);
  count->setProperty("MaxNum", 100);  // the upper bound first: an Integer cannot hold the default one
  count->setProperty("MinNum", 1);
  add(QStringLiteral("Número de v&isitas:"), count);
  window.resize(360, window.sizeHint().height());
  window.show();
  window.activateWindow();
  date->setFocus(Qt::OtherFocusReason);

  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
    char buffer[64];
    if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) app.quit();
  });
  QTimer::singleShot(120000, &app, &QApplication::quit);
  QTimer::singleShot(200, &app, [] {
    std::printf("ready\n");
    std::fflush(stdout);
  });
  return app.exec();
}
