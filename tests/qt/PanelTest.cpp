// The field's frame as the style draws it: the panel comes from a picture
// kept for each look, so a change of look after a paint (disabled, a back
// colour, a size, a palette) must show the new look, not the kept picture of
// the old one. Each case paints the field once in its old look, changes it,
// and compares the frame (the ring outside the text area) with the style's
// own drawing.

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <functional>

#include "QtFixture.h"

using kiv::qt::KivInputWidget;

class PanelTest : public QObject {
  Q_OBJECT

 private:
  QWidget window_;
  KivInputWidget* field_ = nullptr;
  QWidget* other_ = nullptr;

  // The style's line-edit panel for the field as it stands, on the
  // background grab() gives it.
  QImage StyleDrawing(QColor base) const {
    QImage image(field_->size() * field_->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(field_->devicePixelRatio());
    image.fill(field_->palette().color(field_->backgroundRole()));
    QPainter p(&image);
    QStyleOptionFrame opt;
    opt.initFrom(field_);
    opt.rect = field_->rect();
    opt.lineWidth = field_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, field_);
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    opt.features = QStyleOptionFrame::None;
    if (base.isValid()) opt.palette.setColor(QPalette::Base, base);
    field_->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, field_);
    return image;
  }

  // Pixels of the outer `ring` that differ by more than compositing rounding.
  static int FrameDifferences(const QImage& a, const QImage& b, int ring) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        if (x >= ring && y >= ring && x < a.width() - ring && y < a.height() - ring) continue;
        const QRgb p = a.pixel(x, y);
        const QRgb q = b.pixel(x, y);
        const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        if (d > 2) ++count;
      }
    }
    return count;
  }

 private slots:
  void init() {
    field_ = kivtest::NewField(&window_, "txtCampo");
    other_ = kivtest::NewField(&window_, "txtOtro");
    field_->setGeometry(10, 10, 160, 24);
    other_->setGeometry(10, 44, 160, 24);
    window_.resize(200, 80);
    QVERIFY(kivtest::ShowActive(window_));
    other_->setFocus();
    kivtest::Settle();
  }
  void cleanup() {
    delete field_;
    delete other_;
  }

  void aChangedLookIsDrawn_data() {
    QTest::addColumn<std::function<void(KivInputWidget*)>>("change");
    QTest::addColumn<QColor>("base");
    QTest::newRow("disabled") << std::function<void(KivInputWidget*)>([](KivInputWidget* f) {
      f->setEnabled(false);
    }) << QColor();
    // 0x00BBGGRR: a light blue.
    QTest::newRow("a back colour of its own") << std::function<void(KivInputWidget*)>([](KivInputWidget* f) {
      f->setProperty("BackColor", 0x00FFCC99);
    }) << QColor(0x99, 0xCC, 0xFF);
    QTest::newRow("wider") << std::function<void(KivInputWidget*)>([](KivInputWidget* f) {
      f->resize(200, 24);
    }) << QColor();
    QTest::newRow("a darker palette") << std::function<void(KivInputWidget*)>([](KivInputWidget* f) {
      QPalette dark = f->palette();
      dark.setColor(QPalette::Base, QColor(30, 30, 30));
      dark.setColor(QPalette::Window, QColor(50, 50, 50));
      f->setPalette(dark);
    }) << QColor();
  }
  void aChangedLookIsDrawn() {
    QFETCH(std::function<void(KivInputWidget*)>, change);
    QFETCH(QColor, base);
    (void)field_->grab();  // the old look is drawn (and kept) first
    change(field_);
    const QImage drawn = field_->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int ring = field_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field_) + 1;
    QCOMPARE(FrameDifferences(drawn, StyleDrawing(base), ring), 0);
  }
};

QTEST_MAIN(PanelTest)
#include "PanelTest.moc"
