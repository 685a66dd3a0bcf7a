// The Qt widget's and the Designer field's properties agree with the control's
// property table (kivinput/control/PropertyTable.h): moc needs each Q_PROPERTY written
// out, so a row added to the table and not to the widget, a property the
// widget declares that is no row, or a NOTIFY signal of another name fails
// here.

#include <QMetaProperty>
#include <QStringList>
#include <QTest>
#include <memory>

#include <kivinput/control/PropertyTable.h>
#include <kivinput/qtui/KivInputUiField.h>
#include "QtFixture.h"

using kiv::properties::Property;
using kiv::properties::QtExposure;
using kiv::qt::KivInputUiField;
using kiv::qt::KivInputWidget;

namespace {

QString Name(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// The properties a class declares itself whose names begin with a capital
// letter: the control's own (the widget's Qt-style properties begin with a
// small one), in declaration order.
QStringList ControlProperties(const QMetaObject& meta) {
  QStringList out;
  for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
    const QString name = QString::fromLatin1(meta.property(i).name());
    if (!name.isEmpty() && name.front().isUpper()) out << name;
  }
  return out;
}

QStringList RowsWhere(bool (*pred)(const Property&)) {
  QStringList out;
  for (const Property& p : kiv::properties::kAll) {
    if (pred(p)) out << Name(p.name);
  }
  return out;
}

void AddRows() {
  QTest::addColumn<int>("row");
  for (std::size_t i = 0; i < kiv::properties::kAll.size(); ++i) {
    const std::string name(kiv::properties::kAll[i].name);
    QTest::newRow(name.c_str()) << static_cast<int>(i);
  }
}

}  // namespace

class PropertyTableTest : public QObject {
  Q_OBJECT

 private slots:
  void theWidgetExposesEachRow_data() { AddRows(); }
  void theWidgetExposesEachRow() {
    QFETCH(int, row);
    const Property& p = kiv::properties::kAll[static_cast<std::size_t>(row)];
    const QMetaObject& meta = KivInputWidget::staticMetaObject;
    const int own = meta.indexOfProperty(std::string(p.name).c_str());
    switch (p.qt) {
      case QtExposure::None: QCOMPARE(own, -1); break;
      case QtExposure::WidgetProperty: {
        // One of QWidget's own, which the widget keeps as the control's.
        QCOMPARE(own, -1);
        const int at = meta.indexOfProperty(std::string(p.qtProperty).c_str());
        QVERIFY(at >= 0);
        QVERIFY(at < meta.propertyOffset());
        QVERIFY(meta.property(at).isWritable());
        break;
      }
      case QtExposure::OwnProperty: {
        QVERIFY2(own >= meta.propertyOffset(), "no Q_PROPERTY of the row's name in KivInputWidget");
        const QMetaProperty prop = meta.property(own);
        QCOMPARE(prop.metaType(), QMetaType::fromType<QVariant>());
        QVERIFY(prop.isReadable());
        QCOMPARE(prop.isWritable(), p.access != kiv::properties::Access::ReadOnly);
        QVERIFY(prop.hasNotifySignal());
        QCOMPARE(QString::fromLatin1(prop.notifySignal().name()), Name(p.name) + QStringLiteral("Changed"));

        // It reaches the control: a new field reads a value and takes back
        // what it read.
        KivInputWidget field(nullptr, KivInputWidget::Creation::NewControl, kivtest::SpanishPlatform());
        const QVariant value = field.property(prop.name());
        QVERIFY(value.isValid());
        if (prop.isWritable()) {
          QVERIFY(field.setProperty(prop.name(), value));
          QCOMPARE(field.property(prop.name()), value);
        }
        break;
      }
    }
  }

  void theWidgetDeclaresNoOtherControlProperty() {
    QCOMPARE(ControlProperties(KivInputWidget::staticMetaObject),
             RowsWhere([](const Property& p) { return p.qt == QtExposure::OwnProperty; }));
  }

  void theDesignerFieldShowsTheDesignerRows() {
    const QMetaObject& meta = KivInputUiField::staticMetaObject;
    QCOMPARE(ControlProperties(meta), RowsWhere([](const Property& p) { return p.designerField; }));
    KivInputUiField field(nullptr, kivtest::SpanishPlatform());
    for (const QString& name : ControlProperties(meta)) {
      const QMetaProperty prop = meta.property(meta.indexOfProperty(name.toLatin1().constData()));
      // Edited in Designer's property editor, stored only through `settings`.
      QVERIFY2(prop.isDesignable(), qPrintable(name));
      QVERIFY2(!prop.isStored(), qPrintable(name));
      QVERIFY2(prop.isWritable(), qPrintable(name));
      QVERIFY2(field.property(prop.name()).isValid(), qPrintable(name));
    }
  }
};

QTEST_MAIN(PropertyTableTest)
#include "PropertyTableTest.moc"
