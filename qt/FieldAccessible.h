#pragma once
// The field for assistive technology: role EditableText, value = the text,
// name = the accessible name or the text of the label whose buddy the field
// is, description = what the field accepts, and after a refusal the refusal
// text too. A refusal is announced with DescriptionChanged and Alert events
// (KivInputWidget::Refused). The text interfaces read the engine, and edit
// through it: an inserted text is pasted, so the field refuses what typing
// would refuse.
//
// Qt 6.4's accessible states have no "invalid entry" (its `invalid` means a
// defunct object), so the refusal is told through the description and the
// Alert instead of a state.

#include <QAccessibleWidget>

#include "platform/oleaut/Export.h"

namespace kiv::qt {

class KivInputWidget;

// Registers the interface factory with Qt (once per process).
KIVINPUT_QT_EXPORT void InstallFieldAccessibility();

class KIVINPUT_QT_EXPORT FieldAccessible final : public QAccessibleWidget,
                                                 public QAccessibleTextInterface,
                                                 public QAccessibleEditableTextInterface {
 public:
  explicit FieldAccessible(KivInputWidget* field);

  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // QAccessibleEditableTextInterface
  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

 private:
  KivInputWidget* Field() const;
};

}  // namespace kiv::qt
