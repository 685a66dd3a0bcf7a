#include "KivInputPlugin.h"

#include <QIcon>
#include <QPixmap>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerPropertyEditorInterface>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QExtensionManager>

#include <kivinput/qtui/KivInputUiField.h>
#include "KivInputTaskMenu.h"
#include "KivInputToolbox.xpm"

namespace kiv::qt {

KivInputPlugin::KivInputPlugin(QObject* parent) : QObject(parent) {}

QString KivInputPlugin::name() const { return QStringLiteral("kiv::qt::KivInputUiField"); }
QString KivInputPlugin::group() const { return QStringLiteral("KivInput"); }
QString KivInputPlugin::toolTip() const { return QStringLiteral("KivInput: a checked data-entry field"); }
QString KivInputPlugin::whatsThis() const {
  return QStringLiteral(
      "A single-line entry field for a text, a whole number, a real number, a date or a time, with bounds, "
      "an input mask and a check when the field is left. Its settings are edited in the property editor or "
      "in its property sheet (Edit KivInput properties…).");
}
// The header as installed (uic writes #include <...>); the build tree
// resolves the same include (the QtUi library's build-tree include folder).
QString KivInputPlugin::includeFile() const {
  return QStringLiteral("<kivinput/qtui/KivInputUiField.h>");
}
QIcon KivInputPlugin::icon() const { return QIcon(QPixmap(kivinput_toolbox_xpm)); }

// The widget box shows the <ui> element's displayname; without one it shows
// the class name with its namespaces.
QString KivInputPlugin::domXml() const {
  return QStringLiteral(
      "<ui language=\"c++\" displayname=\"KivInput\">\n"
      " <widget class=\"kiv::qt::KivInputUiField\" name=\"kivInput\">\n"
      "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>120</width><height>24</height></rect>"
      "</property>\n"
      " </widget>\n"
      "</ui>\n");
}

QWidget* KivInputPlugin::createWidget(QWidget* parent) {
  // A new field runs the creation defaults; a loaded one then gets its
  // settings. On a form that Designer edits it is at design time.
  auto* field = new KivInputUiField(parent);
  const bool onForm = parent != nullptr && QDesignerFormWindowInterface::findFormWindow(parent) != nullptr;
  field->setDesignTime(onForm);
  if (core_ != nullptr && !watching_ && core_->propertyEditor() != nullptr) {
    watching_ = true;
    connect(core_->propertyEditor(), &QDesignerPropertyEditorInterface::propertyChanged, this,
            &KivInputPlugin::PropertyEdited);
  }
  return field;
}

void KivInputPlugin::initialize(QDesignerFormEditorInterface* core) {
  if (core_ != nullptr) return;
  core_ = core;
  if (QExtensionManager* manager = core->extensionManager()) {
    manager->registerExtensions(new KivInputTaskMenuFactory(manager), Q_TYPEID(QDesignerTaskMenuExtension));
  }
}

void KivInputPlugin::PropertyEdited(const QString& name) {
  auto* field = qobject_cast<KivInputUiField*>(core_->propertyEditor()->object());
  if (field == nullptr || name == QLatin1String("settings")) return;
  // A typed property changed the bag: the form must save the bag.
  auto* sheet = qt_extension<QDesignerPropertySheetExtension*>(core_->extensionManager(), field);
  if (sheet == nullptr) return;
  const int index = sheet->indexOf(QStringLiteral("settings"));
  if (index >= 0) sheet->setChanged(index, true);
}

}  // namespace kiv::qt
