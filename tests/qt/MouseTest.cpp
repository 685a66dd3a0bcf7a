// The mouse on a real field: where a click puts the caret, what a drag and a
// double click select, and that the selection is drawn.

#include <QImage>
#include <QTest>
#include <QVBoxLayout>

#include "QtFixture.h"
#include "support/ClickCases.h"

using kiv::qt::KivInputWidget;

class MouseTest : public QObject {
  Q_OBJECT

 private:
  QWidget window_;
  KivInputWidget* field_ = nullptr;

  // The point of the caret gap before character `index`, as the field draws
  // it (it moves the caret: take the points before clicking).
  QPoint GapBefore(int index) {
    field_->box().Select(static_cast<std::size_t>(index), static_cast<std::size_t>(index));
    const QRect caret = field_->caretRect();
    field_->box().Select(0, 0);
    return {caret.x(), caret.center().y()};
  }

  // A window with one field and room beside it, the mouse there at first.
  struct HoverWindow {
    QWidget window;
    KivInputWidget* field = kivtest::NewField(&window, "txtPuntero");
    bool Show() {
      window.resize(300, 100);
      field->setGeometry(10, 10, 150, 24);
      if (!kivtest::ShowActive(window)) return false;
      QTest::mouseMove(window.windowHandle(), QPoint(250, 80));
      kivtest::Settle();
      return !field->underMouse();
    }
    // The mouse moves onto the field.
    bool Enter() {
      QTest::mouseMove(window.windowHandle(), QPoint(60, 20));
      kivtest::Settle();
      return field->underMouse();
    }
  };

  void Prepare(const QString& mask, const QString& text) {
    field_->setProperty("Mask", mask);
    field_->setProperty("Text", text);
    field_->setFocus();
    kivtest::Settle();
  }

 private slots:
  void initTestCase() {
    auto* layout = new QVBoxLayout(&window_);
    field_ = kivtest::NewField(&window_, "txtCampo");
    layout->addWidget(field_);
    window_.resize(240, 60);
    QVERIFY(kivtest::ShowActive(window_));
  }

  // The table every front end runs (tests/support/ClickCases.h).
  void clickPlacesTheCaret_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("caret");
    for (const kivtest::ClickCase& c : kivtest::kClickCases) {
      QTest::newRow(c.what) << QString::fromUtf16(c.mask) << QString::fromUtf16(c.text) << static_cast<int>(c.at)
                            << static_cast<int>(c.caret);
    }
  }
  void clickPlacesTheCaret() {
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QFETCH(int, gap);
    QFETCH(int, caret);
    Prepare(mask, text);
    const QPoint at = GapBefore(gap);
    QTest::mouseClick(field_, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(static_cast<int>(field_->box().Caret()), caret);
    QCOMPARE(static_cast<int>(field_->box().Anchor()), caret);
  }

  void typingAfterAClickOnALiteralFillsTheNextPosition() {
    Prepare("##/##/####", "12/05/1998");
    QTest::mouseClick(field_, Qt::LeftButton, Qt::NoModifier, GapBefore(2));
    QTest::keyClick(field_, Qt::Key_7, Qt::NoModifier);
    QCOMPARE(field_->property("Text").toString(), QStringLiteral("12/75/1998"));
  }

  void dragSelects_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::newRow("to the right: the anchor stays at the press") << 1 << 4 << 1 << 3;
    QTest::newRow("to the left") << 4 << 1 << 1 << 3;
  }
  void dragSelects() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    Prepare("", "abcdefgh");
    const QPoint start = GapBefore(from);
    const QPoint end = GapBefore(to);
    QTest::mousePress(field_, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(field_, end);
    // QTest's move carries no button state on every platform; send one that does.
    QMouseEvent move(QEvent::MouseMove, QPointF(end), field_->mapToGlobal(QPointF(end)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field_, &move);
    QTest::mouseRelease(field_, Qt::LeftButton, Qt::NoModifier, end);
    QCOMPARE(static_cast<int>(field_->box().Anchor()), from);
    QCOMPARE(static_cast<int>(field_->box().Caret()), to);
    QCOMPARE(field_->property("SelStart").toInt(), selStart);
    QCOMPARE(field_->property("SelLength").toInt(), selLength);
    QCOMPARE(field_->property("SelText").toString(), QStringLiteral("abcdefgh").mid(selStart, selLength));
  }

  void shiftClickExtendsFromTheAnchor() {
    Prepare("", "abcdefgh");
    const QPoint from = GapBefore(2);
    const QPoint to = GapBefore(6);
    QTest::mouseClick(field_, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseClick(field_, Qt::LeftButton, Qt::ShiftModifier, to);
    QCOMPARE(field_->property("SelStart").toInt(), 2);
    QCOMPARE(field_->property("SelLength").toInt(), 4);
  }

  void doubleClickSelectsAll() {
    Prepare("##/##/####", "12/05/1998");
    QTest::mouseClick(field_, Qt::LeftButton, Qt::NoModifier, GapBefore(4));
    QTest::mouseDClick(field_, Qt::LeftButton, Qt::NoModifier, GapBefore(4));
    QCOMPARE(field_->property("SelStart").toInt(), 0);
    QCOMPARE(field_->property("SelLength").toInt(), 10);
  }

  // A text wider than the field scrolls so that the caret stays in view, and
  // a click maps to the character shown there.
  void theCaretStaysInViewInALongText() {
    QWidget narrow;
    auto* layout = new QVBoxLayout(&narrow);
    KivInputWidget* field = kivtest::NewField(&narrow, "txtLargo");
    layout->addWidget(field);
    narrow.setFixedWidth(90);
    QVERIFY(kivtest::ShowActive(narrow));
    field->setProperty("Text", QString(60, QLatin1Char('x')));
    field->setFocus();
    kivtest::Settle();
    const auto inView = [&] {
      const QRect caret = field->caretRect();
      return caret.left() >= 0 && caret.right() < field->width();
    };
    field->box().Select(60, 60);
    QVERIFY(inView());
    const QPoint rightEdge(field->caretRect().x(), field->height() / 2);
    field->grab();  // drawn scrolled
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, rightEdge);
    QCOMPARE(static_cast<int>(field->box().Caret()), 60);
    field->box().Select(0, 0);
    QVERIFY(inView());
    QVERIFY(field->caretRect().x() < field->width() / 4);  // scrolled back to the start
  }

  // The pointer over the field is the one its MousePointer asks for. A field
  // takes it when the mouse first enters it (until then it keeps no cursor
  // of its own, which would cost each field of a form Qt's extra data); a
  // change while the mouse is over it shows at once.
  void thePointerIsTheMousePointers_data() {
    QTest::addColumn<int>("mousePointer");
    QTest::addColumn<int>("shape");
    QTest::newRow("0, the default: an edit field's I-beam") << 0 << int(Qt::IBeamCursor);
    QTest::newRow("1: the arrow") << 1 << int(Qt::ArrowCursor);
    QTest::newRow("2: the cross") << 2 << int(Qt::CrossCursor);
    QTest::newRow("3: the I-beam") << 3 << int(Qt::IBeamCursor);
    QTest::newRow("11: the hourglass") << 11 << int(Qt::WaitCursor);
    QTest::newRow("12: no drop") << 12 << int(Qt::ForbiddenCursor);
    QTest::newRow("13: the arrow and hourglass") << 13 << int(Qt::BusyCursor);
  }
  void thePointerIsTheMousePointers() {
    QFETCH(int, mousePointer);
    QFETCH(int, shape);
    HoverWindow hover;
    QVERIFY(hover.Show());
    KivInputWidget* field = hover.field;
    field->setProperty("MousePointer", mousePointer);
    kivtest::Settle();
    QVERIFY(!field->testAttribute(Qt::WA_SetCursor));

    QVERIFY(hover.Enter());
    QVERIFY(field->testAttribute(Qt::WA_SetCursor));
    QCOMPARE(int(field->cursor().shape()), shape);

    // Changed under the mouse: at once.
    const int other = mousePointer == 1 ? 0 : 1;
    field->setProperty("MousePointer", other);
    QCOMPARE(int(field->cursor().shape()), other == 1 ? int(Qt::ArrowCursor) : int(Qt::IBeamCursor));
  }

  // A cursor the program sets on the field stays when the mouse enters it.
  void aCursorSetByTheProgramStays() {
    HoverWindow hover;
    QVERIFY(hover.Show());
    hover.field->setCursor(Qt::PointingHandCursor);
    QVERIFY(hover.Enter());
    QCOMPARE(hover.field->cursor().shape(), Qt::PointingHandCursor);
  }

  // The highlight colour appears in the picture exactly when text is selected.
  void theSelectionIsDrawn() {
    Prepare("", "WWWWWW");
    const QColor highlight = field_->palette().color(QPalette::Active, QPalette::Highlight);
    const auto highlighted = [&] {
      const QImage image = field_->grab().toImage();
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          if (image.pixelColor(x, y) == highlight) return true;
        }
      }
      return false;
    };
    field_->box().Select(0, 0);
    QVERIFY(!highlighted());
    field_->box().Select(1, 4);
    QVERIFY(highlighted());
  }
};

QTEST_MAIN(MouseTest)
#include "MouseTest.moc"
