// The Qt Designer plugin as Designer and QUiLoader use it: loaded from its
// folder, it makes fields with the creation defaults, and a .ui holding
// fields with settings gives those fields whatever the order of its
// properties. The program reaches the fields only through Qt's meta-object
// system, as Designer does (it links none of KivInput).

#include <QBuffer>
#include <QFile>
#include <QPluginLoader>
#include <QRegularExpression>
#include <QTest>
#include <QUiLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <memory>

namespace {

const char* const kFieldClass = "kiv::qt::KivInputUiField";

QString DataFile(const char* name) { return QStringLiteral(KIVINPUT_DESIGNER_TEST_DATA "/") + name; }

QByteArray ReadUi() {
  QFile file(DataFile("two-fields.ui"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// The .ui's text with txtEdad's settings property moved to the front or the
// end of the field's properties, or left out.
enum class SettingsAt { Front, End, Nowhere };
QByteArray WithSettings(QByteArray ui, SettingsAt where) {
  QString text = QString::fromUtf8(ui);
  static const QRegularExpression settings(
      QStringLiteral(R"((<widget class="kiv::qt::KivInputUiField" name="txtEdad">\n)(.*?)(   <property name="settings">.*?</property>\n)(.*?)(  </widget>))"),
      QRegularExpression::DotMatchesEverythingOption);
  const auto m = settings.match(text);
  if (!m.hasMatch()) return {};
  QString rebuilt = m.captured(1);
  if (where == SettingsAt::Front) rebuilt += m.captured(3);
  rebuilt += m.captured(2) + m.captured(4);
  if (where == SettingsAt::End) rebuilt += m.captured(3);
  rebuilt += m.captured(5);
  text.replace(m.capturedStart(), m.capturedLength(), rebuilt);
  return text.toUtf8();
}

// A field made by the plugin's factory, as Designer makes one (none when
// the plugin does not load).
std::unique_ptr<QWidget> NewPluginField() {
  QPluginLoader plugin(QStringLiteral(KIVINPUT_PLUGIN_FILE));
  auto* factory = qobject_cast<QDesignerCustomWidgetInterface*>(plugin.instance());
  if (factory == nullptr) return nullptr;
  return std::unique_ptr<QWidget>(factory->createWidget(nullptr));
}

QMetaProperty PropertyOf(const QWidget& widget, const char* name) {
  const QMetaObject* meta = widget.metaObject();
  return meta->property(meta->indexOfProperty(name));
}

std::unique_ptr<QWidget> Load(const QByteArray& ui) {
  QUiLoader loader;
  loader.clearPluginPaths();
  loader.addPluginPath(QStringLiteral(KIVINPUT_PLUGIN_DIR "/designer"));
  QBuffer buffer;
  buffer.setData(ui);
  buffer.open(QIODevice::ReadOnly);
  return std::unique_ptr<QWidget>(loader.load(&buffer));
}

}  // namespace

class PluginTest : public QObject {
  Q_OBJECT

 private slots:
  void theFactoryMakesANewFieldWithTheCreationDefaults() {
    QPluginLoader plugin(QStringLiteral(KIVINPUT_PLUGIN_FILE));
    QVERIFY2(plugin.load(), qPrintable(plugin.errorString()));
    auto* factory = qobject_cast<QDesignerCustomWidgetInterface*>(plugin.instance());
    QVERIFY(factory != nullptr);
    QCOMPARE(factory->name(), QString::fromLatin1(kFieldClass));
    QCOMPARE(factory->group(), QStringLiteral("KivInput"));
    // uic writes #include <kivinput/...>, the header as installed.
    QCOMPARE(factory->includeFile(), QStringLiteral("<kivinput/qtui/KivInputUiField.h>"));
    QVERIFY(!factory->icon().isNull());
    QVERIFY(!factory->toolTip().isEmpty() && !factory->whatsThis().isEmpty());
    QVERIFY(factory->domXml().contains(QLatin1String("class=\"kiv::qt::KivInputUiField\"")));
    // The widget box's entry is "KivInput", not the class with its namespaces.
    QVERIFY(factory->domXml().contains(QLatin1String("<ui language=\"c++\" displayname=\"KivInput\">")));

    std::unique_ptr<QWidget> field(factory->createWidget(nullptr));
    QVERIFY(field != nullptr);
    QVERIFY(field->inherits("kiv::qt::KivInputWidget"));
    // The control's creation defaults (a loaded control would have none).
    QCOMPARE(field->property("TypeInput").toInt(), 0);
    QCOMPARE(field->property("MinNum").toString(), QStringLiteral("0"));
    QCOMPARE(field->property("MaxNum").toString(), QStringLiteral("2147483647"));
    QCOMPARE(field->property("AllowEmpty").toBool(), true);
    QCOMPARE(field->property("Dec").toInt(), 2);
    QCOMPARE(field->property("SelectWhenFocus").toBool(), true);
    // Made outside a form that Designer edits, it is at run time.
    QCOMPARE(field->property("designTime"), QVariant(false));
  }

  void theEnumerationsAreEnumTypedForTheDropDownLists_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QByteArray>("member");
    QTest::newRow("TypeInput") << QByteArray("TypeInput") << QByteArray("ccDate");
    QTest::newRow("LUCase") << QByteArray("LUCase") << QByteArray("toUpperCase");
    QTest::newRow("MinDateVar") << QByteArray("MinDateVar") << QByteArray("vvBOM");
    QTest::newRow("MaxDateVar") << QByteArray("MaxDateVar") << QByteArray("vvEOY_Mas1");
  }
  void theEnumerationsAreEnumTypedForTheDropDownLists() {
    QFETCH(QByteArray, property);
    QFETCH(QByteArray, member);
    const std::unique_ptr<QWidget> field = NewPluginField();
    QVERIFY(field != nullptr);
    const QMetaProperty p = PropertyOf(*field, property.constData());
    QVERIFY(p.isValid());
    QVERIFY(p.isEnumType());
    QVERIFY(p.isDesignable());
    QVERIFY(!p.isStored());  // the settings property holds it
    bool ok = false;
    const int value = p.enumerator().keyToValue(member.constData(), &ok);
    QVERIFY(ok);
    QVERIFY(p.write(field.get(), value));
    QCOMPARE(field->property(property.constData()).toInt(), value);
    // The JSON text is stored, and not shown in the property editor.
    const QMetaProperty settings = PropertyOf(*field, "settings");
    QVERIFY(settings.isStored());
    QVERIFY(!settings.isDesignable());
  }

  // The property editor picks its editor by the property's type: a date
  // editor for a QDate, a colour button for a QColor; the reset button for a
  // resettable property.
  void theDatesAndColoursHaveTheirTypesForTheEditors_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("type");
    QTest::newRow("MinDate") << QByteArray("MinDate") << int(QMetaType::QDate);
    QTest::newRow("MaxDate") << QByteArray("MaxDate") << int(QMetaType::QDate);
    QTest::newRow("BackColor") << QByteArray("BackColor") << int(QMetaType::QColor);
    QTest::newRow("ForeColor") << QByteArray("ForeColor") << int(QMetaType::QColor);
  }
  void theDatesAndColoursHaveTheirTypesForTheEditors() {
    QFETCH(QByteArray, property);
    QFETCH(int, type);
    const std::unique_ptr<QWidget> field = NewPluginField();
    QVERIFY(field != nullptr);
    const QMetaProperty p = PropertyOf(*field, property.constData());
    QVERIFY(p.isValid());
    QCOMPARE(p.typeId(), type);
    QVERIFY(p.isDesignable());
    QVERIFY(p.isResettable());
    QVERIFY(!p.isStored());  // the settings property holds it
  }

  void aUiWithSettingsGivesTheStoredFieldsInAnyPropertyOrder_data() {
    QTest::addColumn<int>("where");
    QTest::newRow("settings after the single properties (as stored)") << -1;
    QTest::newRow("settings first") << int(SettingsAt::Front);
    QTest::newRow("settings last") << int(SettingsAt::End);
  }
  void aUiWithSettingsGivesTheStoredFieldsInAnyPropertyOrder() {
    QFETCH(int, where);
    const QByteArray stored = ReadUi();
    QVERIFY(!stored.isEmpty());
    const QByteArray ui = where < 0 ? stored : WithSettings(stored, SettingsAt(where));
    QVERIFY(!ui.isEmpty());
    const std::unique_ptr<QWidget> form = Load(ui);
    QVERIFY(form != nullptr);
    auto* edad = form->findChild<QWidget*>(QStringLiteral("txtEdad"));
    auto* alta = form->findChild<QWidget*>(QStringLiteral("txtAlta"));
    QVERIFY(edad != nullptr && alta != nullptr);
    QVERIFY(edad->inherits(kFieldClass) && alta->inherits(kFieldClass));

    QCOMPARE(edad->property("TypeInput").toInt(), 1);  // ccInteger
    QCOMPARE(edad->property("MinNum").toString(), QStringLiteral("18"));
    QCOMPARE(edad->property("MaxNum").toString(), QStringLiteral("99"));
    QCOMPARE(edad->property("AllowEmpty").toBool(), false);
    QCOMPARE(edad->geometry(), QRect(8, 8, 120, 24));

    QCOMPARE(alta->property("TypeInput").toInt(), 3);  // ccDate
    QCOMPARE(alta->property("Mask").toString(), QStringLiteral("##/##/####"));
    QCOMPARE(alta->property("MaxDateVar").toInt(), 3);  // vvEOM
    QCOMPARE(alta->property("MinDateVar").toInt(), 0);
    QCOMPARE(alta->property("Text").toString(), QStringLiteral("__/__/____"));
    // The field gives its settings back as it loaded them.
    const QString altaSettings = alta->property("settings").toString();
    QVERIFY2(altaSettings.contains(QLatin1String(R"({"name":"MinDate","kind":"String","value":"01/01/1998"})")),
             qPrintable(altaSettings));
  }

  void theSinglePropertiesInTheFilesOrderWouldGiveAnotherField() {
    // Why the file's order is unfriendly: without the settings, its single
    // properties lose the lower bound.
    const std::unique_ptr<QWidget> form = Load(WithSettings(ReadUi(), SettingsAt::Nowhere));
    QVERIFY(form != nullptr);
    auto* edad = form->findChild<QWidget*>(QStringLiteral("txtEdad"));
    QVERIFY(edad != nullptr);
    QCOMPARE(edad->property("MaxNum").toString(), QStringLiteral("99"));
    QCOMPARE(edad->property("MinNum").toString(), QStringLiteral("0"));
  }
};

QTEST_MAIN(PluginTest)
#include "PluginTest.moc"
