#pragma once
// Shared pieces of the Qt tests: a pinned platform (Spanish settings, today
// 20/02/1998), a shown and active window, and finding the message box a
// field opens.

#include <QApplication>
#include <QDate>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include <kivinput/platform/oleaut/Clock.h>
#include <kivinput/platform/oleaut/Platform.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>
#include <kivinput/qt/KivInputWidget.h>

namespace kivtest {

inline const kiv::Platform& SpanishPlatform() {
  static const kiv::FixedLocaleProvider locale(kiv::RegionalSettings::ForLocale("es_ES"));
  static const kiv::FixedClock clock(static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(1998, 2, 20))));
  static const kiv::Platform platform{&locale, &clock};
  return platform;
}

inline kiv::qt::KivInputWidget* NewField(QWidget* parent, const char* name) {
  auto* field = new kiv::qt::KivInputWidget(parent, kiv::qt::KivInputWidget::Creation::NewControl, SpanishPlatform());
  field->setObjectName(QString::fromLatin1(name));
  return field;
}

// Shows the window and waits until it has the keyboard and the posted focus
// moves have run.
inline bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  const bool active = QTest::qWaitForWindowActive(&window);
  QCoreApplication::processEvents();
  return active;
}

// Runs the posted focus moves and idle calls.
inline void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The visible message box among the top-level widgets, or nullptr.
inline QMessageBox* OpenMessageBox() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) return box;
  }
  return nullptr;
}

// While a modal box runs its own loop: calls `answer` with it once it is
// shown (polling, as the box appears inside a later event).
inline void WhenMessageBoxOpens(std::function<void(QMessageBox*)> answer) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    if (QMessageBox* box = OpenMessageBox()) {
      timer->stop();
      timer->deleteLater();
      answer(box);
    }
  });
  timer->start();
}

}  // namespace kivtest
