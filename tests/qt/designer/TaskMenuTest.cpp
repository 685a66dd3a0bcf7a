// The plugin inside a Qt Designer form editor: the field on a form is at
// design time, and what its property sheet changes reaches the form window
// as one undoable command that marks the form as unsaved. Like Designer, the
// program links none of KivInput: the field comes from the plugin.

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <QXmlStreamReader>
#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerIntegration>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QDesignerWidgetBoxInterface>
#include <QtDesigner/QExtensionManager>
#include <memory>

class TaskMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    core_ = QDesignerComponents::createFormEditor(this);
    QDesignerComponents::createTaskMenu(core_, this);
    QDesignerComponents::initializePlugins(core_);
    new QDesignerIntegration(core_, this);
    form_ = core_->formWindowManager()->createFormWindow(nullptr);
    QFile ui(QStringLiteral(KIVINPUT_EXAMPLE_UI));
    QVERIFY(ui.open(QIODevice::ReadOnly));
    QVERIFY(form_->setContents(&ui));
    core_->formWindowManager()->setActiveFormWindow(form_);
    form_->setDirty(false);
    field_ = form_->mainContainer()->findChild<QWidget*>(QStringLiteral("txtEdad"));
    QVERIFY2(field_ != nullptr && field_->inherits("kiv::qt::KivInputUiField"), "the plugin made no field");
  }

  void theFieldOnAFormIsAtDesignTime() { QCOMPARE(field_->property("designTime"), QVariant(true)); }

  void theWidgetBoxShowsTheFieldAsKivInput() {
    QDesignerWidgetBoxInterface* box = QDesignerComponents::createWidgetBox(core_, nullptr);
    QVERIFY(box != nullptr);
    const std::unique_ptr<QDesignerWidgetBoxInterface> owned(box);
    QStringList entries;
    for (int i = 0; i < box->categoryCount(); ++i) {
      const QDesignerWidgetBoxInterface::Category category = box->category(i);
      if (category.name() != QLatin1String("KivInput")) continue;
      for (int j = 0; j < category.widgetCount(); ++j) entries << category.widget(j).name();
    }
    QCOMPARE(entries, QStringList{QStringLiteral("KivInput")});
  }

  // The settings are what the form saves, but not a row of the property
  // editor; the saved form includes the field's header as installed.
  void theFormSavesTheHiddenSettingsAndTheInstalledHeader() {
    auto* sheet = qt_extension<QDesignerPropertySheetExtension*>(core_->extensionManager(), field_);
    QVERIFY(sheet != nullptr);
    const int settings = sheet->indexOf(QStringLiteral("settings"));
    QVERIFY(settings >= 0);
    QVERIFY(!sheet->isVisible(settings));
    for (const char* typed : {"MinDate", "MaxDate", "BackColor", "ForeColor", "TypeInput"}) {
      const int index = sheet->indexOf(QString::fromLatin1(typed));
      QVERIFY2(index >= 0 && sheet->isVisible(index), typed);
    }
    const QString saved = form_->contents();
    QVERIFY2(saved.contains(QLatin1String(R"(<header location="global">kivinput/qtui/KivInputUiField.h</header>)")),
             qPrintable(saved));
    QXmlStreamReader xml(saved);
    QString stored;
    while (!xml.atEnd() && stored.isEmpty()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == QLatin1String("property") &&
          xml.attributes().value(QLatin1String("name")) == QLatin1String("settings") && xml.readNextStartElement()) {
        stored = xml.readElementText();
      }
    }
    QVERIFY2(stored.contains(QLatin1String(R"({"name":"MaxNum","kind":"String","value":"99"})")), qPrintable(saved));
  }

  void theSheetsChangesAreOneUndoableCommandOfTheForm() {
    auto* menu = qt_extension<QDesignerTaskMenuExtension*>(core_->extensionManager(), field_);
    QVERIFY(menu != nullptr);
    QAction* edit = nullptr;
    for (QAction* action : menu->taskActions()) {
      if (action->text() == QStringLiteral("Edit KivInput properties…")) edit = action;
    }
    QVERIFY(edit != nullptr);
    QCOMPARE(field_->property("MaxNum").toString(), QStringLiteral("99"));
    const int commands = form_->commandHistory()->count();
    // While the sheet is open the field takes an edit (as Apply would
    // write it); then the sheet is closed.
    QTimer::singleShot(0, this, [this] {
      auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (sheet == nullptr) return;
      field_->setProperty("MaxNum", QStringLiteral("98"));
      sheet->reject();
    });
    edit->trigger();
    QCOMPARE(field_->property("MaxNum").toString(), QStringLiteral("98"));
    QVERIFY(form_->isDirty());
    QCOMPARE(form_->commandHistory()->count(), commands + 1);
    form_->commandHistory()->undo();
    QCOMPARE(field_->property("MaxNum").toString(), QStringLiteral("99"));
    form_->commandHistory()->redo();
    QCOMPARE(field_->property("MaxNum").toString(), QStringLiteral("98"));
  }

  void aSheetClosedWithoutChangesAddsNoCommand() {
    auto* menu = qt_extension<QDesignerTaskMenuExtension*>(core_->extensionManager(), field_);
    QVERIFY(menu != nullptr && menu->preferredEditAction() != nullptr);
    const int commands = form_->commandHistory()->count();
    QTimer::singleShot(0, this, [] {
      if (auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget())) sheet->reject();
    });
    menu->preferredEditAction()->trigger();
    QCOMPARE(form_->commandHistory()->count(), commands);
  }

 private:
  QDesignerFormEditorInterface* core_ = nullptr;
  QDesignerFormWindowInterface* form_ = nullptr;
  QWidget* field_ = nullptr;
};

QTEST_MAIN(TaskMenuTest)
#include "TaskMenuTest.moc"
