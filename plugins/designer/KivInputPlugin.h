#pragma once
// The Qt Designer plugin of KivInput: puts the field in the widget box (group
// "KivInput"), makes new fields with the control's creation defaults, at
// design time when they are made on a form Designer edits, and adds the task
// menu entry "Edit KivInput properties…" (KivInputTaskMenu.h).
//
// The class a .ui names is kiv::qt::KivInputUiField, shown as "KivInput" in
// the widget box; the code uic writes includes it as installed,
// <kivinput/qtui/KivInputUiField.h> (the QtUi component). Its
// `settings` property is what Designer saves; it is not designable, so the
// property editor does not show its JSON text. An edit of a typed property
// in Designer's property editor marks `settings` as changed too, so the form
// saves it.

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace kiv::qt {

class KivInputPlugin : public QObject, public QDesignerCustomWidgetInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
  Q_INTERFACES(QDesignerCustomWidgetInterface)

 public:
  explicit KivInputPlugin(QObject* parent = nullptr);

  QString name() const override;
  QString group() const override;
  QString toolTip() const override;
  QString whatsThis() const override;
  QString includeFile() const override;
  QIcon icon() const override;
  bool isContainer() const override { return false; }
  QString domXml() const override;
  QWidget* createWidget(QWidget* parent) override;
  bool isInitialized() const override { return core_ != nullptr; }
  void initialize(QDesignerFormEditorInterface* core) override;

 private:
  void PropertyEdited(const QString& name);

  QDesignerFormEditorInterface* core_ = nullptr;
  bool watching_ = false;
};

}  // namespace kiv::qt
