// The caret of a focused field blinks at half the platform's flash time: it
// shows, then goes, then shows again; a field without the focus draws no
// caret at any time; a flash time of 0 is a caret that stays; a key brings a
// hidden caret back at once. Each case looks at the pixels of the caret's
// place in the field's grab.

#include <QApplication>
#include <QImage>
#include <QTest>
#include <memory>

#include "QtFixture.h"

using kiv::qt::KivInputWidget;

namespace {

// The field as drawn, cut to where its caret stands.
QImage CaretPixels(KivInputWidget* field) {
  const QRect at = field->caretRect().adjusted(-1, 0, 1, 0);
  return field->grab(at).toImage();
}

// Whether the caret's place shows at least one pixel of the text colour
// (the caret) rather than only the field's base colour.
bool CaretShown(KivInputWidget* field) {
  const QImage image = CaretPixels(field);
  const QColor base = field->palette().color(QPalette::Base);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - base.red()) + std::abs(c.green() - base.green()) + std::abs(c.blue() - base.blue()) > 96)
        return true;
    }
  }
  return false;
}

// Samples the caret every few milliseconds for `ms` and says whether it was
// seen shown and seen hidden.
std::pair<bool, bool> Watch(KivInputWidget* field, int ms) {
  bool shown = false, hidden = false;
  for (int waited = 0; waited < ms; waited += 10) {
    QTest::qWait(10);
    (CaretShown(field) ? shown : hidden) = true;
  }
  return {shown, hidden};
}

}  // namespace

class CaretBlinkTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QWidget> window_;
  KivInputWidget* field_ = nullptr;
  KivInputWidget* other_ = nullptr;
  int flashTime_ = 0;

  void Make(int flashTime) {
    QApplication::setCursorFlashTime(flashTime);  // read when the field is made
    window_ = std::make_unique<QWidget>();
    field_ = kivtest::NewField(window_.get(), "txtCampo");
    other_ = kivtest::NewField(window_.get(), "txtOtro");
    field_->setGeometry(10, 10, 160, 24);
    other_->setGeometry(10, 44, 160, 24);
    window_->resize(200, 80);
  }

 private slots:
  void initTestCase() { flashTime_ = QApplication::cursorFlashTime(); }
  void cleanupTestCase() { QApplication::setCursorFlashTime(flashTime_); }
  void cleanup() {
    window_.reset();
    field_ = other_ = nullptr;
  }

  void aFocusedCaretBlinksAndAnUnfocusedOneIsNeverDrawn() {
    Make(120);  // a blink every 60 ms
    QVERIFY(kivtest::ShowActive(*window_));
    field_->setFocus();
    kivtest::Settle();
    QVERIFY(field_->hasFocus());
    const auto [shown, hidden] = Watch(field_, 400);
    QVERIFY2(shown && hidden, "the focused field's caret should show and go");
    other_->setFocus();
    kivtest::Settle();
    const auto [shownAfter, hiddenAfter] = Watch(field_, 200);
    QVERIFY2(!shownAfter && hiddenAfter, "a field the focus left draws no caret");
    const auto [otherShown, otherHidden] = Watch(other_, 400);
    QVERIFY2(otherShown && otherHidden, "the caret blinks in the field the focus went to");
  }

  void aFlashTimeOfZeroIsACaretThatStays() {
    Make(0);
    QVERIFY(kivtest::ShowActive(*window_));
    field_->setFocus();
    kivtest::Settle();
    QVERIFY(field_->hasFocus());
    const auto [shown, hidden] = Watch(field_, 200);
    QVERIFY2(shown && !hidden, "with no flash time the caret stays drawn");
  }

  void aKeyShowsTheCaretAtOnce() {
    Make(2000);  // a second shown, a second hidden
    QVERIFY(kivtest::ShowActive(*window_));
    field_->setFocus();
    kivtest::Settle();
    QVERIFY(field_->hasFocus());
    // Wait, bounded, for the caret's hidden half.
    for (int waited = 0; waited < 3000 && CaretShown(field_); waited += 20) QTest::qWait(20);
    QVERIFY2(!CaretShown(field_), "the caret should have gone in its hidden half");
    QTest::keyClick(field_, Qt::Key_A);
    QVERIFY2(CaretShown(field_), "a key brings the caret back at once");
  }
};

QTEST_MAIN(CaretBlinkTest)
#include "CaretBlinkTest.moc"
