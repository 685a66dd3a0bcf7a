#pragma once
// The field for assistive technology: role EditableText, value = the text
// (an unfilled position of the mask reads as a blank, not as the prompt),
// name = the accessible name or the text of the label whose buddy the field
// is, description = what the field accepts (bounds and date order in force),
// and after a refusal the refusal text too. The text interfaces read the
// engine, and edit through it: an inserted text is pasted, so the field
// refuses what typing would refuse.
//
// Edits are told as a line edit tells its own (FieldSpeech): text removed
// and inserted for the user's edits, the text updated for a put, then the
// selection and the caret.
//
// A refusal is told three ways (AnnounceRefusal). Qt 6.4 has no
// announcement event, and its AT-SPI bridge forwards neither Alert nor the
// description's new text; so the refusal also shows as a child object of
// role Notification whose name is the refusal text: its "showing" state
// change is what a screen reader speaks of a notification, whatever has the
// focus. The child stays while the refusal stands.
//
// Qt 6.4's accessible states have no "invalid entry" (its `invalid` means a
// defunct object), so the refusal is told through the description and the
// notification instead of a state.

#include <QAccessibleWidget>
#include <QPointer>

#include <kivinput/platform/maskedit/MaskedEditBox.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv::qt {

class KivInputWidget;

// The box's text as assistive technology reads it: an input position of the
// mask holding the prompt reads as a blank; literals and entered characters
// as they are.
KIVINPUT_QT_EXPORT QString ReadableText(MaskedEditBox& box);

// What assistive technology was last told of a field's text, caret and
// selection, and the events that tell it the next change.
class KIVINPUT_QT_EXPORT FieldSpeech {
 public:
  // Tells `box`'s state as it now stands, from what was told before.
  // `userEdit`: a key, the input method or an editing command (the changed
  // span as removed and then inserted text, blanks of a mask left out);
  // otherwise a put (the whole text updated, after the caret). Events go out
  // only while assistive technology listens; the state is kept always.
  void Tell(QObject* field, MaskedEditBox& box, bool userEdit);

 private:
  QString text_;
  int caret_ = 0;
  int selStart_ = -1;  // -1: no selection
  int selEnd_ = -1;
};

// Tells assistive technology that `field` refused its entry with `text`
// (already in KivInputWidget::refusal()).
KIVINPUT_QT_EXPORT void AnnounceRefusal(KivInputWidget* field, const QString& text);
// Tells that the refusal no longer stands (the entry was edited): the
// description changed, and the notification is hidden.
KIVINPUT_QT_EXPORT void WithdrawRefusal(KivInputWidget* field);

// Registers the interface factory with Qt (once per process).
KIVINPUT_QT_EXPORT void InstallFieldAccessibility();

class KIVINPUT_QT_EXPORT FieldAccessible final : public QAccessibleWidget,
                                                 public QAccessibleTextInterface,
                                                 public QAccessibleEditableTextInterface {
 public:
  explicit FieldAccessible(KivInputWidget* field);
  ~FieldAccessible() override;

  // The refusal notification while a refusal stands.
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  // The notification child (made on first use, kept while this exists).
  QAccessibleInterface* Notice();
  bool HasNotice() const { return notice_ != 0; }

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
  QAccessible::Id notice_ = 0;
};

}  // namespace kiv::qt
