#include "KivInputTaskMenu.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerPropertyEditorInterface>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QExtensionManager>
#include <utility>

#include <kivinput/qt/PropertySheet.h>
#include <kivinput/qtui/KivInputUiField.h>

namespace kiv::qt {

namespace {

// One change of a field's settings on the form's undo stack. Designer's own
// property command (the form cursor's) refuses the settings, which are not
// designable, so the change is a command of its own: it sets the settings,
// marks them changed for the form to save them and shows the new values in
// the property editor.
class SettingsCommand final : public QUndoCommand {
 public:
  SettingsCommand(QDesignerFormWindowInterface* form, KivInputUiField* field, QString before, QString after)
      : QUndoCommand(QStringLiteral("Edit KivInput properties")),
        form_(form),
        field_(field),
        before_(std::move(before)),
        after_(std::move(after)) {}

  void redo() override { Apply(after_); }
  void undo() override { Apply(before_); }

 private:
  void Apply(const QString& settings) {
    if (field_ == nullptr || form_ == nullptr) return;
    field_->setSettings(settings);
    QDesignerFormEditorInterface* core = form_->core();
    if (auto* sheet = qt_extension<QDesignerPropertySheetExtension*>(core->extensionManager(), field_.data())) {
      const int index = sheet->indexOf(QStringLiteral("settings"));
      if (index >= 0) sheet->setChanged(index, true);
    }
    if (QDesignerPropertyEditorInterface* editor = core->propertyEditor()) editor->setObject(field_);
  }

  QPointer<QDesignerFormWindowInterface> form_;
  QPointer<KivInputUiField> field_;
  const QString before_;
  const QString after_;
};

}  // namespace

KivInputTaskMenu::KivInputTaskMenu(KivInputUiField* field, QObject* parent)
    : QObject(parent), field_(field), edit_(new QAction(QStringLiteral("Edit KivInput properties…"), this)) {
  connect(edit_, &QAction::triggered, this, &KivInputTaskMenu::editProperties);
}

void KivInputTaskMenu::editProperties() {
  if (field_ == nullptr) return;
  QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(field_);
  const QString before = field_->settings();
  PropertySheet::editProperties(*field_, form != nullptr ? static_cast<QWidget*>(form) : field_->window());
  if (field_ == nullptr || form == nullptr) return;
  const QString after = field_->settings();
  if (after == before) return;
  // The sheet wrote to the field itself: the field goes back, and the form's
  // command sets what the sheet left, as one step of the undo stack.
  field_->setSettings(before);
  form->commandHistory()->push(new SettingsCommand(form, field_, before, after));
}

QObject* KivInputTaskMenuFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const {
  if (iid != Q_TYPEID(QDesignerTaskMenuExtension)) return nullptr;
  if (auto* field = qobject_cast<KivInputUiField*>(object)) return new KivInputTaskMenu(field, parent);
  return nullptr;
}

}  // namespace kiv::qt
