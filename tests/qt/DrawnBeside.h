#pragma once
// A field drawn beside another that was drawn first, against the same field
// drawn while no other field is alive: what fields share when they draw alike
// (a laid-out text, a picture) shows as different pixels when it is shared by
// mistake.

#include <QImage>
#include <QTest>
#include <functional>
#include <memory>

#include "QtFixture.h"

namespace kivtest {

using FieldSetup = std::function<void(kiv::qt::KivInputWidget*)>;

inline QImage Drawn(kiv::qt::KivInputWidget* field) {
  return field->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

inline std::unique_ptr<QWidget> BesideWindow() {
  auto window = std::make_unique<QWidget>();
  window->resize(220, 40);
  return window;
}

inline kiv::qt::KivInputWidget* BesideField(QWidget* window, const FieldSetup& setup) {
  kiv::qt::KivInputWidget* field = NewField(window, "txtCampo");
  field->setGeometry(10, 8, 200, 24);
  if (setup) setup(field);
  return field;
}

// The second field set up by `second` is drawn after the first, then changed
// by `then` (when given) and drawn again: it must draw as it does alone, and
// the first must still draw as it did.
inline void CheckDrawnBeside(const FieldSetup& first, const FieldSetup& second, const FieldSetup& then) {
  QImage alone;
  {
    const auto window = BesideWindow();
    kiv::qt::KivInputWidget* f = BesideField(window.get(), second);
    if (then) then(f);
    alone = Drawn(f);
  }

  const auto window = BesideWindow();
  kiv::qt::KivInputWidget* a = BesideField(window.get(), first);
  const QImage drawnA = Drawn(a);
  kiv::qt::KivInputWidget* b = BesideField(window.get(), second);
  (void)Drawn(b);
  if (then) then(b);
  const QImage drawnB = Drawn(b);
  if (drawnB.size() == drawnA.size()) {
    QVERIFY2(drawnB != drawnA, "both fields draw the same picture: the case shows nothing");
  }
  QCOMPARE(drawnB, alone);
  // The first field still shows its own.
  QCOMPARE(Drawn(a), drawnA);
}

}  // namespace kivtest
