// Fields drawn without the focus share the layout of a text they show alike
// (same text, font and direction). Each case draws a field beside another
// that was drawn first, and compares the picture with the same field drawn
// while no other field is alive: a layout shared by mistake (another font,
// another text, a text changed since) shows as different pixels.

#include <QFont>
#include <QTest>

#include "DrawnBeside.h"

using kiv::qt::KivInputWidget;

namespace {

using Setup = kivtest::FieldSetup;

void Text(KivInputWidget* field, const char* text) { field->setProperty("Text", QString::fromUtf8(text)); }

Setup WithText(const char* text) {
  return [text](KivInputWidget* f) { Text(f, text); };
}

Setup WithTextAndFont(const char* text, int points, bool bold) {
  return [=](KivInputWidget* f) {
    QFont font = f->font();
    font.setPointSize(points);
    font.setBold(bold);
    f->setFont(font);
    Text(f, text);
  };
}

}  // namespace

class SharedTextTest : public QObject {
  Q_OBJECT

 private slots:
  void aFieldDrawsItsOwnText_data() {
    QTest::addColumn<Setup>("first");
    QTest::addColumn<Setup>("second");
    // What the second field changes after it was drawn once (nothing: null).
    QTest::addColumn<Setup>("then");
    QTest::newRow("the same text in another font")
        << WithTextAndFont("12/03/1998", 9, false) << WithTextAndFont("12/03/1998", 14, true) << Setup();
    QTest::newRow("another text in the same font")
        << WithText("12/03/1998") << WithText("13/03/1998") << Setup();
    QTest::newRow("a text changed after it was drawn")
        << WithText("ABCDE") << WithText("ABCDE") << WithText("ABCDX");
    QTest::newRow("a right-to-left text beside a left-to-right one")
        << WithText("abc") << WithText("\xd7\x90\xd7\x91\xd7\x92") << Setup();
  }
  void aFieldDrawsItsOwnText() {
    QFETCH(Setup, first);
    QFETCH(Setup, second);
    QFETCH(Setup, then);
    kivtest::CheckDrawnBeside(first, second, then);
  }
};

QTEST_MAIN(SharedTextTest)
#include "SharedTextTest.moc"
