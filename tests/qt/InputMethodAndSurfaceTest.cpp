// What an input method sees of the field and what reaches the engine from
// it, and the field's Qt surface: properties with their NOTIFY signals,
// enumerations, and failures that end as reports, never as exceptions.

#include <QInputMethodEvent>
#include <QMetaEnum>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <kivinput/platform/oleaut/Variant.h>
#include <kivinput/qt/QtConversions.h>
#include "QtFixture.h"

using kiv::qt::KivInputWidget;

class InputMethodAndSurfaceTest : public QObject {
  Q_OBJECT

 private:
  QWidget window_;
  KivInputWidget* field_ = nullptr;
  int keyPresses_ = 0;

  void Reset(KivInputWidget::eTypeInput type) {
    field_->setProperty("TypeInput", type);
    field_->setProperty("Text", QString());
    field_->setFocus();
    kivtest::Settle();
    keyPresses_ = 0;
  }

  static void Send(QWidget* w, const QString& preedit, const QString& commit) {
    QList<QInputMethodEvent::Attribute> attributes;
    attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, static_cast<int>(preedit.size()), 1);
    QInputMethodEvent e(preedit, attributes);
    e.setCommitString(commit);
    QApplication::sendEvent(w, &e);
  }

 private slots:
  void initTestCase() {
    auto* layout = new QVBoxLayout(&window_);
    field_ = kivtest::NewField(&window_, "txtNombre");
    layout->addWidget(field_);
    connect(field_, &KivInputWidget::keyPress, this, [this] { ++keyPresses_; });
    QVERIFY(kivtest::ShowActive(window_));
  }

  void theCommitStringIsTyped() {
    Reset(KivInputWidget::ccString);
    field_->setProperty("LUCase", KivInputWidget::toUpperCase);
    Send(field_, QString(), QStringLiteral("día"));
    field_->setProperty("LUCase", KivInputWidget::noCase);
    QCOMPARE(keyPresses_, 3);
    QCOMPARE(field_->property("Text").toString(), QStringLiteral("DÍA"));  // through the filter
  }

  void thePreeditIsDrawnAndNeverReachesTheEngine() {
    Reset(KivInputWidget::ccString);
    const QImage before = field_->grab().toImage();
    Send(field_, QStringLiteral("ni"), QString());
    QCOMPARE(keyPresses_, 0);
    QCOMPARE(field_->property("Text").toString(), QString());
    QCOMPARE(field_->inputMethodQuery(Qt::ImSurroundingText).toString(), QString());
    QVERIFY(field_->grab().toImage() != before);  // drawn
    Send(field_, QString(), QStringLiteral("ñ"));
    QCOMPARE(field_->property("Text").toString(), QStringLiteral("ñ"));
    QCOMPARE(keyPresses_, 1);
  }

  void hintsFollowTheType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("hint");
    QTest::newRow("integer: digits only") << int(KivInputWidget::ccInteger) << int(Qt::ImhDigitsOnly);
    QTest::newRow("real: a number") << int(KivInputWidget::ccReal) << int(Qt::ImhFormattedNumbersOnly);
    QTest::newRow("date") << int(KivInputWidget::ccDate) << int(Qt::ImhDate);
    QTest::newRow("time") << int(KivInputWidget::ccTime) << int(Qt::ImhTime);
  }
  void hintsFollowTheType() {
    QFETCH(int, type);
    QFETCH(int, hint);
    Reset(KivInputWidget::eTypeInput(type));
    const int hints = field_->inputMethodQuery(Qt::ImHints).toInt();
    QCOMPARE(hints & hint, hint);
    const int others = (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly | Qt::ImhDate | Qt::ImhTime) & ~hint;
    QCOMPARE(hints & others, 0);
  }

  void surroundingTextCursorAndAnchor() {
    Reset(KivInputWidget::ccDate);
    QTest::keyClicks(field_, "1003");
    field_->box().Select(1, 4);
    QCOMPARE(field_->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("10/03/____"));
    QCOMPARE(field_->inputMethodQuery(Qt::ImCursorPosition).toInt(), 4);
    QCOMPARE(field_->inputMethodQuery(Qt::ImAnchorPosition).toInt(), 1);
    QCOMPARE(field_->inputMethodQuery(Qt::ImCurrentSelection).toString(), QStringLiteral("0/0"));
    QCOMPARE(field_->inputMethodQuery(Qt::ImCursorRectangle).toRect(), field_->caretRect());
  }

  // Each announced property emits its own NOTIFY signal: TypeInput also
  // sets Mask (and so Text), and every announcement is propertyChanged too.
  void announcementsAreNotifySignals() {
    Reset(KivInputWidget::ccString);
    QSignalSpy typeInput(field_, &KivInputWidget::TypeInputChanged);
    QSignalSpy mask(field_, &KivInputWidget::MaskChanged);
    QSignalSpy dec(field_, &KivInputWidget::DecChanged);
    QSignalSpy names(field_, &KivInputWidget::propertyChanged);
    field_->setProperty("TypeInput", QStringLiteral("ccDate"));
    QCOMPARE(typeInput.count(), 1);
    QCOMPARE(mask.count(), 1);
    QCOMPARE(dec.count(), 0);
    QVERIFY(names.count() >= 2);
    QCOMPARE(names.first().first().toString(), QStringLiteral("TypeInput"));
    QCOMPARE(field_->property("Mask").toString(), QStringLiteral("##/##/####"));
    QCOMPARE(field_->property("TypeInput").value<KivInputWidget::eTypeInput>(), KivInputWidget::ccDate);
  }

  void enumerationsAndBoundsAsQtValues_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QVariant>("read");
    QTest::newRow("an enumeration by name")
        << QByteArray("MinDateVar") << QVariant(QStringLiteral("vvEOM_Mas1"))
        << QVariant::fromValue(KivInputWidget::vvEOM_Mas1);
    QTest::newRow("an enumeration by number")
        << QByteArray("LUCase") << QVariant(2) << QVariant::fromValue(KivInputWidget::toLowerCase);
    QTest::newRow("a date bound") << QByteArray("MaxDate") << QVariant(QDate(1998, 12, 31))
                                  << QVariant(QDate(1998, 12, 31));
    QTest::newRow("a number bound") << QByteArray("MaxNum") << QVariant(2.5) << QVariant(2.5);
    QTest::newRow("a colour as a QColor: its RGB value")
        << QByteArray("BackColor") << QVariant(QColor(0x11, 0x22, 0x33)) << QVariant(0x332211);
  }
  void enumerationsAndBoundsAsQtValues() {
    QFETCH(QByteArray, property);
    QFETCH(QVariant, written);
    QFETCH(QVariant, read);
    field_->setProperty("TypeInput", KivInputWidget::ccReal);
    QVERIFY(field_->setProperty(property.constData(), written));
    QCOMPARE(field_->property(property.constData()), read);
  }

  void aFailingWriteIsReportedAndChangesNothing_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QString>("failure");
    QTest::newRow("a mask ending in an escape") << QByteArray("Mask") << QVariant(QStringLiteral("##\\"))
                                                << "(380)";
    QTest::newRow("a text for a number") << QByteArray("Dec") << QVariant(QStringLiteral("dos")) << "(13)";
    QTest::newRow("an unknown member") << QByteArray("TypeInput") << QVariant(QStringLiteral("ccNada")) << "(380)";
  }
  void aFailingWriteIsReportedAndChangesNothing() {
    QFETCH(QByteArray, property);
    QFETCH(QVariant, written);
    QFETCH(QString, failure);
    Reset(KivInputWidget::ccString);
    const QVariant before = field_->property(property.constData());
    QSignalSpy reports(field_, &KivInputWidget::failureReported);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^KivInput: ")));
    field_->setProperty(property.constData(), written);
    QCOMPARE(reports.count(), 1);
    QVERIFY2(reports.first().first().toString().endsWith(failure), qPrintable(reports.first().first().toString()));
    QCOMPARE(field_->property(property.constData()), before);
  }

  // A bound the control cannot read back (a stored number an integer field
  // cannot hold) reads as the invalid QVariant, with a report.
  // U+FFFE and U+FEFF at the start of a text are characters, not a byte order
  // mark: the text reaches Qt and comes back unit for unit (a conversion that
  // took them for a mark dropped one or swapped every unit after it).
  void textsBeginningWithAByteOrderMarkArePassedUnchanged_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("reversed mark") << QStringView(u"\uFFFE\u5BDA0").toString();
    QTest::newRow("mark") << QStringView(u"\uFEFFab").toString();
  }
  void textsBeginningWithAByteOrderMarkArePassedUnchanged() {
    QFETCH(QString, text);
    Reset(KivInputWidget::ccString);
    field_->setProperty("Text", text);
    QCOMPARE(field_->property("Text").toString(), text);
    QCOMPARE(kiv::qt::ToQString(field_->control().GetText()), text);
    QCOMPARE(field_->inputMethodQuery(Qt::ImSurroundingText).toString(), text);
    field_->setProperty("Text", QString());
  }

  void theMessagesAreInTheFieldsLanguage() {
    Reset(KivInputWidget::ccInteger);
    field_->setProperty("MaxNum", 10);
    field_->setProperty("MinNum", 1);
    field_->setProperty("Text", QStringLiteral("50"));
    const auto refusal = [this] {
      kiv::Text message;
      const bool accepted = field_->control().ValidateText(message);
      return accepted ? kiv::Text() : message;
    };
    const kiv::Text spanish = refusal();
    QVERIFY(!spanish.empty());
    QSignalSpy changed(field_, &KivInputWidget::messageLanguageChanged);
    field_->setProperty("messageLanguage", QStringLiteral("en"));
    QCOMPARE(changed.count(), 1);
    const kiv::Text english = refusal();
    QVERIFY(!english.empty());
    QVERIFY(english != spanish);
    // A language the field has no messages in is refused and reported.
    QSignalSpy failures(field_, &KivInputWidget::failureReported);
    field_->setProperty("messageLanguage", QStringLiteral("xx"));
    QCOMPARE(failures.count(), 1);
    QCOMPARE(field_->property("messageLanguage").toString(), QStringLiteral("en"));
    QCOMPARE(refusal(), english);
    field_->setProperty("messageLanguage", QString());  // Spanish again
    QCOMPARE(refusal(), spanish);
    field_->setProperty("Text", QString());
  }

  void aFailingReadIsTheInvalidVariant() {
    kiv::KivInput::OwnSettings settings = field_->control().StoredSettings();
    settings.typeInput = kiv::ccInteger;
    settings.minNum = kiv::Variant::Double(1e10);
    field_->control().RestoreSettings(settings);
    QSignalSpy reports(field_, &KivInputWidget::failureReported);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^KivInput: ")));
    const QVariant read = field_->property("MinNum");
    QVERIFY(!read.isValid());
    QCOMPARE(reports.count(), 1);
  }

  // The about box is a modal dialog laid out from its model; its button
  // closes it through the model's own click handler.
  void showAboutBoxRunsAModalDialogUntilItsButton() {
    bool clicked = false;
    QTimer::singleShot(0, this, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String("dlgAbout") || !w->isVisible()) continue;
        if (auto* button = w->findChild<QPushButton*>(QStringLiteral("cmdAceptar"))) {
          button->click();
          clicked = true;
        }
      }
    });
    QSignalSpy reports(field_, &KivInputWidget::failureReported);
    QMetaObject::invokeMethod(field_, "showAboutBox");
    QVERIFY(clicked);
    QCOMPARE(reports.count(), 0);
    for (QWidget* w : QApplication::topLevelWidgets()) {
      QVERIFY(!(w->objectName() == QLatin1String("dlgAbout") && w->isVisible()));
    }
  }
};

QTEST_MAIN(InputMethodAndSurfaceTest)
#include "InputMethodAndSurfaceTest.moc"
