// The property sheet on a real field: what it shows when it opens, what Apply,
// OK and Cancel write through the field's public properties, a refused value,
// the Apply button's state, and the colour and font pages.

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include <kivinput/designer/PropertyPageCustom.h>
#include <kivinput/qt/PropertySheet.h>
#include "QtFixture.h"
#include "qt/ColorPage.h"
#include "qt/CustomPageView.h"
#include "qt/FontPage.h"

using kiv::qt::KivInputWidget;
using kiv::qt::PropertySheet;

class PropertySheetTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QWidget> window_;
  KivInputWidget* field_ = nullptr;
  std::unique_ptr<PropertySheet> sheet_;

  // A fresh field of `type` on a shown window.
  void NewField(KivInputWidget::eTypeInput type) {
    sheet_.reset();
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    field_ = kivtest::NewField(window_.get(), "txtCampo");
    layout->addWidget(field_);
    field_->setProperty("TypeInput", type);
  }
  PropertySheet& Open() {
    sheet_ = std::make_unique<PropertySheet>(*field_);
    sheet_->show();
    kivtest::Settle();
    return *sheet_;
  }
  QLineEdit* Edit(const char* name) { return qobject_cast<QLineEdit*>(sheet_->customPage()->field(QLatin1String(name))); }
  QCheckBox* Check(const char* name) {
    return qobject_cast<QCheckBox*>(sheet_->customPage()->field(QLatin1String(name)));
  }
  // The widget that Tab moves to from `w`.
  static QWidget* NextTabStop(QWidget* w) {
    QWidget* next = w->nextInFocusChain();
    while (next != w && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
    return next;
  }
  QString Text(const char* name) { return Edit(name)->text(); }
  // Replaces a text box's text as the user does: select all, then type.
  void Type(const char* name, const QString& text) {
    QLineEdit* edit = Edit(name);
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty()) {
      QTest::keyClick(edit, Qt::Key_Delete);
    } else {
      QTest::keyClicks(edit, text);
    }
  }

 private slots:
  void cleanup() {
    sheet_.reset();
    window_.reset();
  }

  void tabsInTheOrderTheControlNamesItsPages() {
    NewField(KivInputWidget::ccString);
    PropertySheet& sheet = Open();
    QCOMPARE(sheet.tabs()->count(), 3);
    QCOMPARE(sheet.tabs()->tabText(0), QStringLiteral("Custom"));
    QCOMPARE(sheet.tabs()->widget(0)->objectName(), QStringLiteral("Custom"));
    QCOMPARE(sheet.tabs()->widget(1)->objectName(), QStringLiteral("StandardColor"));
    QCOMPARE(sheet.tabs()->widget(2)->objectName(), QStringLiteral("StandardFont"));
  }

  void customPageFieldsAtTheModelsPlacesAndInItsTabOrder() {
    NewField(KivInputWidget::ccString);
    PropertySheet& sheet = Open();
    kiv::qt::CustomPageView* page = sheet.customPage();
    const double sx = page->logicalDpiX() / 1440.0, sy = page->logicalDpiY() / 1440.0;
    QWidget* previous = nullptr;
    for (const kiv::designer::PageField& f : kiv::designer::PropertyPageCustom::Form().fields) {
      const QString name = QString::fromUtf16(f.name.data(), static_cast<qsizetype>(f.name.size()));
      QWidget* w = page->field(name);
      QVERIFY2(w != nullptr, qPrintable(name));
      QCOMPARE(w->geometry(), QRect(qRound(f.left * sx), qRound(f.top * sy), qRound(f.width * sx),
                                    qRound(f.height * sy)));
      if (!f.caption.empty()) {
        const QString caption = QString::fromUtf16(f.caption.data(), static_cast<qsizetype>(f.caption.size()));
        if (auto* label = qobject_cast<QLabel*>(w)) QCOMPARE(label->text(), caption);
        if (auto* check = qobject_cast<QCheckBox*>(w)) QCOMPARE(check->text(), caption);
      }
      if (f.kind == kiv::designer::FieldKind::Label) continue;
      // Tab moves from each field to the next one of the model's order.
      if (previous != nullptr) QCOMPARE(NextTabStop(previous), w);
      previous = w;
    }
    // The page is laid out so that nothing of it is cut off.
    QVERIFY(page->width() >= qRound(5925 * sx));
    QVERIFY(page->height() >= qRound(3495 * sy));
  }

  void opensShowingTheFieldsValues() {
    NewField(KivInputWidget::ccDate);
    field_->setProperty("MinDateVar", KivInputWidget::vvBOM);
    field_->setProperty("MaxDate", QDate(1998, 12, 31));
    field_->setProperty("AllowMsgBox", false);
    field_->setProperty("MaxLength", 10);
    Open();
    QCOMPARE(Text("txtMinDate"), QStringLiteral("01/02/1998"));  // the relative bound resolved today
    QCOMPARE(Text("txtMaxDate"), QStringLiteral("31/12/1998"));
    QCOMPARE(Text("txtMaxLength"), QStringLiteral("10"));
    QCOMPARE(Text("txtMask"), field_->property("Mask").toString());
    QVERIFY(!Check("chkAllowMsgBox")->isChecked());
    QCOMPARE(Check("chkSelectWhenFocus")->isChecked(), field_->property("SelectWhenFocus").toBool());

    NewField(KivInputWidget::ccReal);
    field_->setProperty("MinNum", 1.5);
    field_->setProperty("Dec", 2);
    Open();
    QCOMPARE(Text("txtMinNum"), QStringLiteral("1,5"));  // the locale's separator
    QCOMPARE(Text("txtDec"), QStringLiteral("2"));
    QCOMPARE(sheet_->failure(), QString());

    // A new integer field's upper bound does not fit its type: the load stops
    // there, named in the sheet; the fields before it show their values, the
    // one after it keeps its text.
    NewField(KivInputWidget::ccInteger);
    field_->setProperty("MaxLength", 4);
    Open();
    QVERIFY2(sheet_->failure().startsWith(QStringLiteral("MaxNum: ")), qPrintable(sheet_->failure()));
    QCOMPARE(Text("txtMaxLength"), QStringLiteral("4"));
    QCOMPARE(Text("txtMinNum"), QString());
    QVERIFY(!sheet_->applyButton()->isEnabled());
  }

  void applyWritesThroughThePublicProperties() {
    // A relative bound applied becomes the absolute date it resolves to, and
    // stays relative through MinDateVar.
    NewField(KivInputWidget::ccDate);
    field_->setProperty("MinDateVar", KivInputWidget::vvBOM);
    Open();
    Type("txtMaxDate", QStringLiteral("31/12/1998"));
    sheet_->applyButton()->click();
    QCOMPARE(sheet_->failure(), QString());
    QCOMPARE(field_->property("MinDate").toDate(), QDate(1998, 2, 1));
    QCOMPARE(field_->property("MaxDate").toDate(), QDate(1998, 12, 31));
    QCOMPARE(field_->property("MinDateVar").toInt(), int(KivInputWidget::vvBOM));

    // 50 and 10: MaxNum is written first, then MinNum's setter keeps the
    // pair in order by moving MaxNum up to 50.
    NewField(KivInputWidget::ccInteger);
    Open();
    Type("txtMinNum", QStringLiteral("50"));
    Type("txtMaxNum", QStringLiteral("10"));
    sheet_->applyButton()->click();
    QCOMPARE(field_->property("MinNum").toInt(), 50);
    QCOMPARE(field_->property("MaxNum").toInt(), 50);

    // A range above the old one: the upper bound must be in place before the
    // lower one moves, or MinNum would drag MaxNum to 200.
    NewField(KivInputWidget::ccInteger);
    field_->setProperty("MaxNum", 10);  // in the Integer range first, then the lower bound
    field_->setProperty("MinNum", 0);
    Open();
    Type("txtMinNum", QStringLiteral("200"));
    Type("txtMaxNum", QStringLiteral("300"));
    sheet_->okButton()->click();
    QVERIFY(!sheet_->isVisible());
    QCOMPARE(sheet_->result(), int(QDialog::Accepted));
    QCOMPARE(field_->property("MinNum").toInt(), 200);
    QCOMPARE(field_->property("MaxNum").toInt(), 300);

    // Check boxes and the plain texts.
    NewField(KivInputWidget::ccString);
    Open();
    QVERIFY(Check("chkAllowMsgBox")->isChecked());
    QTest::mouseClick(Check("chkAllowMsgBox"), Qt::LeftButton, {}, QPoint(6, Check("chkAllowMsgBox")->height() / 2));
    Type("txtMask", QStringLiteral("###-###"));
    Type("txtMaxLength", QStringLiteral("7"));
    sheet_->applyButton()->click();
    QCOMPARE(field_->property("AllowMsgBox").toBool(), false);
    QCOMPARE(field_->property("Mask").toString(), QStringLiteral("###-###"));
  }

  void cancelChangesNothing() {
    NewField(KivInputWidget::ccInteger);
    field_->setProperty("MaxNum", 10);
    Open();
    QSignalSpy announced(field_, &KivInputWidget::propertyChanged);
    Type("txtMaxNum", QStringLiteral("99"));
    Type("txtMask", QStringLiteral("##"));
    QTest::mouseClick(Check("chkAllowEmpty"), Qt::LeftButton, {}, QPoint(6, Check("chkAllowEmpty")->height() / 2));
    sheet_->colorPage()->pick(kiv::Rgb(0, 0, 128));
    sheet_->cancelButton()->click();
    QCOMPARE(sheet_->result(), int(QDialog::Rejected));
    QCOMPARE(announced.count(), 0);
    QCOMPARE(field_->property("MaxNum").toInt(), 10);
    QCOMPARE(field_->property("BackColor").toUInt(), kiv::kSysColorWindowBackground);
  }

  void aRefusedValueNamesThePropertyAndEndsTheApply() {
    NewField(KivInputWidget::ccString);
    const int dec = field_->property("Dec").toInt();
    QVERIFY(dec != 3);
    Open();
    Type("txtMask", QStringLiteral("##"));
    Type("txtMaxLength", QString());  // an empty text is no 16-bit integer
    Type("txtDec", QStringLiteral("3"));
    sheet_->okButton()->click();
    // The sheet stays open, names the property and puts the focus on its field.
    QVERIFY(sheet_->isVisible());
    QVERIFY2(sheet_->failure().startsWith(QStringLiteral("MaxLength: ")), qPrintable(sheet_->failure()));
    QVERIFY(sheet_->findChild<QLabel*>(QStringLiteral("lblFailure"))->isVisible());
    QCOMPARE(QApplication::focusWidget(), Edit("txtMaxLength"));
    QVERIFY(sheet_->applyButton()->isEnabled());
    // Written before the failure: Mask; after it: nothing.
    QCOMPARE(field_->property("Mask").toString(), QStringLiteral("##"));
    QCOMPARE(field_->property("Dec").toInt(), dec);
    // Corrected and applied again, the sheet closes.
    Type("txtMaxLength", QStringLiteral("2"));
    sheet_->okButton()->click();
    QVERIFY(!sheet_->isVisible());
    QCOMPARE(field_->property("Dec").toInt(), 3);
    QCOMPARE(field_->property("MaxLength").toInt(), 2);
  }

  void applyIsEnabledOnlyAfterAnEdit() {
    NewField(KivInputWidget::ccDate);
    field_->setProperty("MinDateVar", KivInputWidget::vvBOM);  // the load fills fields
    Open();
    QVERIFY(!sheet_->applyButton()->isEnabled());
    QTest::keyClicks(Edit("txtMaxDate"), QStringLiteral("3"));
    QVERIFY(sheet_->applyButton()->isEnabled());
    Type("txtMaxDate", QString());
    sheet_->applyButton()->click();
    QVERIFY(!sheet_->applyButton()->isEnabled());
    // The other pages' edits count too.
    sheet_->colorPage()->pick(kiv::Rgb(255, 255, 0));
    QVERIFY(sheet_->applyButton()->isEnabled());
    sheet_->applyButton()->click();
    QVERIFY(!sheet_->applyButton()->isEnabled());
    sheet_->fontPage()->findChild<QCheckBox*>(QStringLiteral("chkItalic"))->click();
    QVERIFY(sheet_->applyButton()->isEnabled());
  }

  void colourPageSetsBackColorAndForeColor() {
    NewField(KivInputWidget::ccString);
    Open();
    kiv::qt::ColorPage* page = sheet_->colorPage();
    sheet_->tabs()->setCurrentWidget(page);
    QCOMPARE(page->value(QStringLiteral("BackColor")), kiv::kSysColorWindowBackground);
    // A palette colour clicked in the list for BackColor, a system colour for
    // ForeColor.
    auto* list = page->findChild<QListWidget*>(QStringLiteral("lstColors"));
    QListWidgetItem* navy = list->findItems(QStringLiteral("Navy"), Qt::MatchExactly).value(0);
    QVERIFY(navy != nullptr);
    list->setCurrentItem(navy);
    page->setCurrentProperty(QStringLiteral("ForeColor"));
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Window Text"));  // the loaded ForeColor
    QListWidgetItem* highlight = list->findItems(QStringLiteral("Highlight"), Qt::MatchExactly).value(0);
    list->setCurrentItem(highlight);
    sheet_->okButton()->click();
    QCOMPARE(field_->property("BackColor").toUInt(), kiv::Rgb(0, 0, 128));
    QCOMPARE(field_->property("ForeColor").toUInt(), 0x8000000Du);  // Highlight, a system colour

    // Any colour through the colour dialog; cancelling that dialog picks none.
    Open();
    page = sheet_->colorPage();
    const auto chooseInDialog = [](const QColor& colour, bool accept) {
      QTimer::singleShot(0, [colour, accept] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
          auto* dialog = qobject_cast<QColorDialog*>(w);
          if (dialog == nullptr || !dialog->isVisible()) continue;
          dialog->setCurrentColor(colour);
          accept ? dialog->accept() : dialog->reject();
        }
      });
    };
    auto* custom = page->findChild<QPushButton*>(QStringLiteral("cmdCustom"));
    chooseInDialog(QColor(10, 20, 30), false);
    custom->click();
    QVERIFY(!sheet_->applyButton()->isEnabled());
    chooseInDialog(QColor(10, 20, 30), true);
    custom->click();
    QCOMPARE(page->value(QStringLiteral("BackColor")), kiv::Rgb(10, 20, 30));
    QCOMPARE(page->findChild<QListWidget*>(QStringLiteral("lstColors"))->currentItem()->text(),
             QStringLiteral("Custom &H001E140A&"));
    QSignalSpy foreAnnounced(field_, &KivInputWidget::ForeColorChanged);
    sheet_->applyButton()->click();
    QCOMPARE(field_->property("BackColor").toUInt(), kiv::Rgb(10, 20, 30));
    QCOMPARE(foreAnnounced.count(), 0);  // not picked: not written
  }

  // The form runner's way in: modal, on the field's window, gone after it.
  void editPropertiesRunsTheSheetModally() {
    NewField(KivInputWidget::ccString);
    window_->show();
    bool modal = false, onTheWindow = false;
    QTimer::singleShot(0, this, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* sheet = qobject_cast<PropertySheet*>(w);
        if (sheet == nullptr || !sheet->isVisible()) continue;
        modal = sheet->isModal();
        onTheWindow = sheet->parentWidget() == window_.get();
        auto* mask = qobject_cast<QLineEdit*>(sheet->customPage()->field(QStringLiteral("txtMask")));
        mask->selectAll();
        QTest::keyClicks(mask, QStringLiteral("AAA"));
        sheet->okButton()->click();
      }
    });
    QCOMPARE(PropertySheet::editProperties(*field_), int(QDialog::Accepted));
    QVERIFY(modal);
    QVERIFY(onTheWindow);
    QCOMPARE(field_->property("Mask").toString(), QStringLiteral("AAA"));
    QVERIFY(window_->findChild<PropertySheet*>() == nullptr);

    // The field's window closes while the sheet is open.
    QTimer::singleShot(0, this, [this] { window_.reset(); });
    QCOMPARE(PropertySheet::editProperties(*field_), int(QDialog::Rejected));
  }

  void fontPageSetsTheFont() {
    NewField(KivInputWidget::ccString);
    Open();
    kiv::qt::FontPage* page = sheet_->fontPage();
    const QString face = field_->font().family();
    auto* size = page->findChild<QComboBox*>(QStringLiteral("cboSize"));
    size->setCurrentText(QStringLiteral("14"));
    page->findChild<QCheckBox*>(QStringLiteral("chkBold"))->click();
    page->findChild<QCheckBox*>(QStringLiteral("chkUnderline"))->click();
    page->findChild<QCheckBox*>(QStringLiteral("chkStrikethrough"))->click();
    QVERIFY(page->findChild<QLabel*>(QStringLiteral("lblSample"))->font().bold());
    QVERIFY(!field_->font().bold());  // nothing before Apply
    sheet_->applyButton()->click();
    QCOMPARE(sheet_->failure(), QString());
    const kiv::FontRef font = field_->control().GetFont();
    QCOMPARE(font->Size(), 14.0);
    QVERIFY(font->Bold());
    QVERIFY(font->Underline());
    QVERIFY(font->Strikethrough());
    QVERIFY(!font->Italic());
    // The widget draws with the control's font.
    QVERIFY(field_->font().bold());
    QCOMPARE(field_->font().pointSizeF(), 14.0);
    QCOMPARE(field_->font().family(), face);
  }
};

QTEST_MAIN(PropertySheetTest)
#include "PropertySheetTest.moc"
