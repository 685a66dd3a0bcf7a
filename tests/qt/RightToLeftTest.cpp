// Right-to-left text and layouts: the field places its text and moves its
// caret with the arrow keys as a QLineEdit beside it does, offscreen.

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "QtFixture.h"

using kiv::qt::KivInputWidget;

namespace {

const QString kArabic = QStringLiteral("\u0645\u0631\u062D\u0628\u0627");  // "marhaban"

// The columns of `w`'s picture where something other than the base colour is
// drawn, inside its frame: the text's extent.
std::pair<int, int> InkColumns(QWidget* w) {
  const QImage image = w->grab().toImage();
  const QColor base = w->palette().color(QPalette::Base);
  int first = -1;
  int last = -1;
  const int frame = 4;  // the style's frame and margins
  for (int x = frame; x < image.width() - frame; ++x) {
    for (int y = frame; y < image.height() - frame; ++y) {
      const QColor c = image.pixelColor(x, y);
      if (qAbs(c.red() - base.red()) + qAbs(c.green() - base.green()) + qAbs(c.blue() - base.blue()) > 120) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  return {first, last};
}

}  // namespace

class RightToLeftTest : public QObject {
  Q_OBJECT

 private:
  QWidget window_;
  KivInputWidget* field_ = nullptr;
  QLineEdit* line_ = nullptr;
  QPushButton* elsewhere_ = nullptr;

  void Set(Qt::LayoutDirection direction, const QString& text) {
    window_.setLayoutDirection(direction);
    field_->setProperty("Text", text);
    line_->setText(text);
    kivtest::Settle();
  }

 private slots:
  void initTestCase() {
    auto* layout = new QHBoxLayout(&window_);
    field_ = kivtest::NewField(&window_, "txtNombre");
    line_ = new QLineEdit(&window_);
    elsewhere_ = new QPushButton(QStringLiteral("Aceptar"), &window_);
    for (QWidget* w : {static_cast<QWidget*>(field_), static_cast<QWidget*>(line_)}) {
      w->setFixedSize(220, line_->sizeHint().height());
      layout->addWidget(w);
    }
    layout->addWidget(elsewhere_);
    QVERIFY(kivtest::ShowActive(window_));
  }

  // Where the text stands: by the text's own direction, as a QLineEdit
  // places it (Arabic at the right, Latin at the left also in a
  // right-to-left form), within two pixels of where the QLineEdit beside
  // draws the same text.
  void theTextStandsWhereALineEditPutsIt_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("atTheRight");
    QTest::newRow("Arabic in a left-to-right form") << int(Qt::LeftToRight) << kArabic << true;
    QTest::newRow("Latin in a right-to-left form") << int(Qt::RightToLeft) << "abc" << false;
    QTest::newRow("Arabic in a right-to-left form") << int(Qt::RightToLeft) << kArabic << true;
    QTest::newRow("Latin in a left-to-right form") << int(Qt::LeftToRight) << "abc" << false;
    QTest::newRow("Arabic after Latin: the first strong letter decides")
        << int(Qt::LeftToRight) << QStringLiteral("ab ") + kArabic << false;
  }

  void theTextStandsWhereALineEditPutsIt() {
    QFETCH(int, direction);
    QFETCH(QString, text);
    QFETCH(bool, atTheRight);
    elsewhere_->setFocus();  // no caret in either picture
    Set(static_cast<Qt::LayoutDirection>(direction), text);
    const auto [fieldFirst, fieldLast] = InkColumns(field_);
    const auto [lineFirst, lineLast] = InkColumns(line_);
    QVERIFY2(fieldFirst >= 0 && lineFirst >= 0, "no text drawn");
    const int middle = field_->width() / 2;
    QCOMPARE(fieldFirst > middle, atTheRight);  // short texts: wholly in one half
    QCOMPARE(fieldLast < middle, !atTheRight);
    QVERIFY2(qAbs(fieldFirst - lineFirst) <= 2 && qAbs(fieldLast - lineLast) <= 2,
             qPrintable(QStringLiteral("field %1..%2, line edit %3..%4")
                            .arg(fieldFirst).arg(fieldLast).arg(lineFirst).arg(lineLast)));
  }

  // The arrow keys move the caret the way they point, as in a QLineEdit.
  void theArrowsMoveTheCaretAsALineEdits_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::newRow("Left in Arabic goes on through the text") << int(Qt::LeftToRight) << kArabic << 1 << int(Qt::Key_Left);
    QTest::newRow("Right in Arabic goes back") << int(Qt::LeftToRight) << kArabic << 3 << int(Qt::Key_Right);
    QTest::newRow("Left in Arabic in a right-to-left form") << int(Qt::RightToLeft) << kArabic << 2 << int(Qt::Key_Left);
    QTest::newRow("Latin in a right-to-left form keeps its arrows")
        << int(Qt::RightToLeft) << "abc" << 2 << int(Qt::Key_Right);
    QTest::newRow("Left in Latin text stays as it was") << int(Qt::LeftToRight) << "abc" << 2 << int(Qt::Key_Left);
  }

  void theArrowsMoveTheCaretAsALineEdits() {
    QFETCH(int, direction);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, key);
    Set(static_cast<Qt::LayoutDirection>(direction), text);
    line_->setFocus();
    kivtest::Settle();
    line_->setCursorPosition(start);
    QTest::keyClick(line_, static_cast<Qt::Key>(key));
    field_->setFocus();
    kivtest::Settle();
    field_->box().Select(static_cast<std::size_t>(start), static_cast<std::size_t>(start));
    QTest::keyClick(field_, static_cast<Qt::Key>(key));
    QCOMPARE(static_cast<int>(field_->box().Caret()), line_->cursorPosition());
    QVERIFY(line_->cursorPosition() != start);  // the key moved it
  }
};

QTEST_MAIN(RightToLeftTest)
#include "RightToLeftTest.moc"
