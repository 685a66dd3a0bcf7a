// Fields drawn without the focus share one picture of panel and text when
// they draw alike. The picture must be the very pixels the field's own
// drawing gives, and a field must never show a picture of another look.
// - aPictureIsTheFieldsDrawing: each look drawn into a 32-bit premultiplied
//   image (where the picture is used) and into a non-premultiplied one
//   (where the field draws directly), on the same background: the two must
//   be the same pixel for pixel; also drawn scaled, turned or moved by a
//   fraction of a pixel, where it draws itself.
// - aFieldDrawsItsOwnPicture: a field drawn beside one that differs from it
//   in one thing (or changed after its first paint) against the same field
//   drawn while no other field is alive.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTransform>
#include <memory>

#include "DrawnBeside.h"

using kiv::qt::KivInputWidget;

namespace {

using Setup = kivtest::FieldSetup;

std::unique_ptr<QWidget> Window() { return kivtest::BesideWindow(); }

KivInputWidget* Field(QWidget* window, const Setup& setup) { return kivtest::BesideField(window, setup); }

void Put(KivInputWidget* field, const char* property, const QVariant& value) {
  QVERIFY2(field->setProperty(property, value), property);
}

Setup Text(const char* text) {
  return [text](KivInputWidget* f) { Put(f, "Text", QString::fromUtf8(text)); };
}

Setup Then(Setup a, Setup b) {
  return [a, b](KivInputWidget* f) {
    a(f);
    b(f);
  };
}

Setup DateMask() {
  return [](KivInputWidget* f) { Put(f, "Mask", QStringLiteral("##/##/####")); };
}

Setup Colours(int back, int fore) {
  return [=](KivInputWidget* f) {
    Put(f, "BackColor", back);
    Put(f, "ForeColor", fore);
  };
}

Setup Disabled() {
  return [](KivInputWidget* f) { f->setEnabled(false); };
}

Setup Width(int width) {
  return [width](KivInputWidget* f) { f->resize(width, f->height()); };
}

Setup Font(int points, bool bold, bool italic) {
  return [=](KivInputWidget* f) {
    QFont font = f->font();
    font.setPointSize(points);
    font.setBold(bold);
    font.setItalic(italic);
    f->setFont(font);
  };
}

// The caret at the text's end: a text longer than the field scrolls.
Setup CaretAtEnd() {
  return [](KivInputWidget* f) {
    Put(f, "SelStart", f->property("Text").toString().size());
    Put(f, "SelLength", 0);
  };
}

Setup Selected(int start, int length) {
  return [=](KivInputWidget* f) {
    Put(f, "SelStart", start);
    Put(f, "SelLength", length);
  };
}

const char* const kLong = "una entrada mucho más larga que el campo, que se desplaza hasta su final";

// The field drawn on an opaque background into an image of `format`.
QImage Rendered(KivInputWidget* field, QImage::Format format, const QTransform& transform = {}) {
  const QRect bounds = transform.mapRect(field->rect()).adjusted(-1, -1, 1, 1);
  QImage image(bounds.size(), format);
  image.fill(QColor(0x30, 0x70, 0xb0));
  QPainter p(&image);
  p.translate(-bounds.topLeft());
  p.setTransform(transform, true);
  field->render(&p, QPoint(), QRegion(), QWidget::RenderFlags());
  p.end();
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}


}  // namespace

class FieldPictureTest : public QObject {
  Q_OBJECT

 private slots:
  void aPictureIsTheFieldsDrawing_data() {
    QTest::addColumn<Setup>("look");
    QTest::newRow("a new field") << Setup();
    QTest::newRow("an empty date mask") << DateMask();
    QTest::newRow("a date") << Then(DateMask(), Text("12/03/1998"));
    QTest::newRow("a text longer than the field, scrolled to its end") << Then(Text(kLong), CaretAtEnd());
    QTest::newRow("disabled") << Then(Text("12/03/1998"), Disabled());
    QTest::newRow("back and fore colours") << Then(Text("Rojo sobre amarillo"), Colours(0x00ffff, 0x0000ff));
    QTest::newRow("a bold italic font of 14 points") << Then(Font(14, true, true), Text("Grande"));
    QTest::newRow("a right-to-left text") << Text("\xd7\x90\xd7\x91\xd7\x92 123");
    QTest::newRow("a selection the focus has left") << Then(Text("seleccionado"), Selected(2, 5));
  }
  void aPictureIsTheFieldsDrawing() {
    QFETCH(Setup, look);
    const auto window = Window();
    KivInputWidget* field = Field(window.get(), look);
    // A look drawn the first time draws itself; the second time makes its
    // picture, the third draws the kept one.
    const QImage first = Rendered(field, QImage::Format_ARGB32_Premultiplied);
    const QImage picture = Rendered(field, QImage::Format_ARGB32_Premultiplied);
    const QImage direct = Rendered(field, QImage::Format_ARGB32);
    QCOMPARE(first, direct);
    QCOMPARE(picture, direct);
    QCOMPARE(Rendered(field, QImage::Format_ARGB32_Premultiplied), direct);
  }

  // Scaled, turned or moved by a fraction of a pixel, a picture would not
  // give the pixels of the field's drawing: the field draws itself.
  void aTransformedFieldDrawsItself_data() {
    QTest::addColumn<QTransform>("transform");
    QTest::newRow("scaled twice") << QTransform::fromScale(2, 2);
    QTest::newRow("scaled by 1.5") << QTransform::fromScale(1.5, 1.5);
    QTest::newRow("moved by half a pixel") << QTransform::fromTranslate(0.5, 0.25);
    QTest::newRow("turned") << QTransform().rotate(10);
  }
  void aTransformedFieldDrawsItself() {
    QFETCH(QTransform, transform);
    const auto window = Window();
    KivInputWidget* field = Field(window.get(), Then(DateMask(), Text("12/03/1998")));
    // The picture of its look made first, untransformed.
    (void)Rendered(field, QImage::Format_ARGB32_Premultiplied);
    (void)Rendered(field, QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(Rendered(field, QImage::Format_ARGB32_Premultiplied, transform),
             Rendered(field, QImage::Format_ARGB32, transform));
  }

  void aFieldDrawsItsOwnPicture_data() {
    QTest::addColumn<Setup>("first");
    QTest::addColumn<Setup>("second");
    // What the second field changes after it was drawn once (nothing: null).
    QTest::addColumn<Setup>("then");
    const Setup date = Then(DateMask(), Text("12/03/1998"));
    QTest::newRow("another text") << date << Then(DateMask(), Text("13/03/1998")) << Setup();
    QTest::newRow("a text changed after it was drawn") << date << date << Text("13/03/1998");
    QTest::newRow("another fore colour") << date << Then(date, Colours(0x80000005, 0x0000ff)) << Setup();
    QTest::newRow("another back colour") << date << Then(date, Colours(0x00ffff, 0x80000008)) << Setup();
    QTest::newRow("a colour changed after it was drawn") << date << date << Colours(0x00ffff, 0x0000ff);
    QTest::newRow("disabled") << date << Then(date, Disabled()) << Setup();
    QTest::newRow("disabled after it was drawn") << date << date << Disabled();
    QTest::newRow("another width") << date << Then(date, Width(150)) << Setup();
    QTest::newRow("another font") << date << Then(date, Font(12, true, false)) << Setup();
    QTest::newRow("the same text scrolled elsewhere")
        << Then(Text(kLong), Selected(0, 0)) << Then(Text(kLong), CaretAtEnd()) << Setup();
    QTest::newRow("scrolled after it was drawn") << Text(kLong) << Then(Text(kLong), Selected(0, 0)) << CaretAtEnd();
  }
  void aFieldDrawsItsOwnPicture() {
    QFETCH(Setup, first);
    QFETCH(Setup, second);
    QFETCH(Setup, then);
    kivtest::CheckDrawnBeside(first, second, then);
  }
};

QTEST_MAIN(FieldPictureTest)
#include "FieldPictureTest.moc"
