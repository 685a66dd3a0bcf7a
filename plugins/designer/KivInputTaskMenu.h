#pragma once
// The task menu entry "Edit KivInput properties…" of a KivInput on a form in
// Qt Designer: opens the property sheet on the field. What the sheet changed
// reaches the form as one change of the field's `settings`, a command on the
// form window's undo stack, so Designer can undo it and marks the form as
// unsaved.

#include <QAction>
#include <QPointer>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionFactory>

namespace kiv::qt {

class KivInputUiField;

class KivInputTaskMenu : public QObject, public QDesignerTaskMenuExtension {
  Q_OBJECT
  Q_INTERFACES(QDesignerTaskMenuExtension)

 public:
  KivInputTaskMenu(KivInputUiField* field, QObject* parent);

  QAction* preferredEditAction() const override { return edit_; }
  QList<QAction*> taskActions() const override { return {edit_}; }

  // Opens the sheet and hands its changes to the form window.
  void editProperties();

 private:
  QPointer<KivInputUiField> field_;
  QAction* edit_;
};

// Makes the task menu of each KivInputUiField.
class KivInputTaskMenuFactory : public QExtensionFactory {
  Q_OBJECT

 public:
  using QExtensionFactory::QExtensionFactory;

 protected:
  QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

}  // namespace kiv::qt
