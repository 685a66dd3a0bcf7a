#pragma once
// A window with a date field not before the first of this month (today is
// 20/02/1998), a second field and a button, for the focus and message box
// tests.

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "QtFixture.h"

namespace kivtest {

struct DateForm {
  QWidget window;
  kiv::qt::KivInputWidget* date = nullptr;
  kiv::qt::KivInputWidget* other = nullptr;
  QPushButton* button = nullptr;

  explicit DateForm(const QString& title = QStringLiteral("Alta de pacientes")) {
    using kiv::qt::KivInputWidget;
    auto* layout = new QVBoxLayout(&window);
    window.setWindowTitle(title);
    date = NewField(&window, "txtFecha");
    date->setProperty("TypeInput", KivInputWidget::ccDate);
    date->setProperty("MinDateVar", KivInputWidget::vvBOM);
    other = NewField(&window, "txtOtro");
    button = new QPushButton(QStringLiteral("Salir"), &window);
    button->setObjectName(QStringLiteral("cmdSalir"));
    layout->addWidget(date);
    layout->addWidget(other);
    layout->addWidget(button);
  }

  // Shows the window with the date field focused and types a refused date
  // into it; false when that did not come about.
  bool TypeRefused() {
    if (!ShowActive(window)) return false;
    date->setFocus();
    Settle();
    QTest::keyClicks(date, "01011990");
    return date->property("Text").toString() == QStringLiteral("01/01/1990");
  }
};

}  // namespace kivtest
