#include "KivInputTaskMenu.h"

#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerPropertyEditorInterface>

#include "qt/PropertySheet.h"
#include "qt/designer/KivInputUiField.h"

namespace kiv::qt {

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
  form->cursor()->setWidgetProperty(field_, QStringLiteral("settings"), after);
  if (QDesignerPropertyEditorInterface* editor = form->core()->propertyEditor()) editor->setObject(field_);
}

QObject* KivInputTaskMenuFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const {
  if (iid != Q_TYPEID(QDesignerTaskMenuExtension)) return nullptr;
  if (auto* field = qobject_cast<KivInputUiField*>(object)) return new KivInputTaskMenu(field, parent);
  return nullptr;
}

}  // namespace kiv::qt
