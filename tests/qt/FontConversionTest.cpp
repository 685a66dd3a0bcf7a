// The field's font as a QFont and back. ToQFont keeps the last font it made
// for the next like it (the fields of a form share one), and so does
// SharedFont the other way: each case converts a font and then one that
// differs from it in a single attribute, which must come out with that
// attribute, not as a copy of the first.

#include <QFont>
#include <QTest>
#include <functional>

#include <kivinput/platform/oleaut/Font.h>
#include <kivinput/qt/KivInputWidget.h>
#include <kivinput/qt/QtConversions.h>

using kiv::Font;

namespace {

using Change = std::function<void(Font&)>;

Font Tahoma() { return Font(u"Tahoma", 8.25); }

}  // namespace

class FontConversionTest : public QObject {
  Q_OBJECT

 private slots:
  void aFontAfterAnotherKeepsItsOwnAttributes_data() {
    QTest::addColumn<Change>("change");
    QTest::newRow("name") << Change([](Font& f) { f = Font(u"Courier New", 8.25); });
    QTest::newRow("size") << Change([](Font& f) { f = Font(u"Tahoma", 12); });
    QTest::newRow("weight") << Change([](Font& f) { f.SetWeight(700); });
    QTest::newRow("italic") << Change([](Font& f) { f.SetItalic(true); });
    QTest::newRow("underline") << Change([](Font& f) { f.SetUnderline(true); });
    QTest::newRow("strikethrough") << Change([](Font& f) { f.SetStrikethrough(true); });
  }
  void aFontAfterAnotherKeepsItsOwnAttributes() {
    QFETCH(Change, change);
    const Font first = Tahoma();
    Font second = Tahoma();
    change(second);
    const QFont a = kiv::qt::ToQFont(first);
    const QFont b = kiv::qt::ToQFont(second);
    QVERIFY(kiv::qt::FromQFont(a).SameAs(first));
    QVERIFY(kiv::qt::FromQFont(b).SameAs(second));
    QVERIFY(a != b);
    // And back to the first: not the second's QFont.
    QVERIFY(kiv::qt::FromQFont(kiv::qt::ToQFont(first)).SameAs(first));
  }

  void aSharedFontAfterAnotherIsItsOwn_data() { aFontAfterAnotherKeepsItsOwnAttributes_data(); }
  void aSharedFontAfterAnotherIsItsOwn() {
    QFETCH(Change, change);
    const Font first = Tahoma();
    Font second = Tahoma();
    change(second);
    const kiv::FontRef a = kiv::qt::SharedFont(kiv::qt::ToQFont(first));
    QCOMPARE(kiv::qt::SharedFont(kiv::qt::ToQFont(first)), a);  // the same font: the same object
    const kiv::FontRef b = kiv::qt::SharedFont(kiv::qt::ToQFont(second));
    QVERIFY(a->SameAs(first));
    QVERIFY(b->SameAs(second));
    QVERIFY(b != a);
  }

  // The fields of a window share their font object, but the Font each one
  // gives out is its own: made bold through one, that field alone is bold.
  void aFieldsFontChangesThatFieldAlone() {
    QWidget window;
    auto* one = new kiv::qt::KivInputWidget(&window);
    auto* two = new kiv::qt::KivInputWidget(&window);
    QVERIFY(one->box().ShownFont().SameAs(two->box().ShownFont()));
    const kiv::FontRef font = one->control().GetFont();
    QVERIFY(font != two->control().GetFont());
    font->SetBold(true);
    one->control().PutRefFont(font);
    QVERIFY(one->font().bold());
    QVERIFY(!two->font().bold());
    QVERIFY(!two->control().GetFont()->Bold());
    QVERIFY(!kiv::qt::SharedFont(two->font())->Bold());
  }
};

QTEST_MAIN(FontConversionTest)
#include "FontConversionTest.moc"
