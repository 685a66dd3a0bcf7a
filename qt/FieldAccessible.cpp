#include <kivinput/qt/FieldAccessible.h>

#include <QLabel>
#include <QRegularExpression>
#include <QWindow>
#include <algorithm>
#include <utility>

#include <kivinput/control/EntryDescription.h>
#include <kivinput/qt/KivInputWidget.h>
#include <kivinput/qt/QtConversions.h>

namespace kiv::qt {

namespace {

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className == QLatin1String(KivInputWidget::staticMetaObject.className()) && object != nullptr &&
      object->isWidgetType()) {
    return new FieldAccessible(static_cast<KivInputWidget*>(object));
  }
  return nullptr;
}

// The text of the label the field is the buddy of, without its access-key
// marks; empty when there is none.
QString LabelOf(const QWidget* field) {
  for (const QLabel* label : field->window()->findChildren<QLabel*>()) {
    if (label->buddy() != field) continue;
    QString text = label->text();
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.trimmed();
  }
  return {};
}

// The refusal standing in a field, as a notification: its name is the
// refusal text. It belongs to the field's interface, and answers nothing once
// the field is gone.
class RefusalNotice final : public QAccessibleInterface {
 public:
  explicit RefusalNotice(KivInputWidget* field) : field_(field) {}

  bool isValid() const override { return field_ != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return field_ != nullptr ? field_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return field_ != nullptr ? QAccessible::queryAccessibleInterface(field_) : nullptr;
  }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (field_ == nullptr || (t != QAccessible::Name && t != QAccessible::Description)) return {};
    return field_->refusal();
  }
  void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
  QRect rect() const override {
    return field_ != nullptr ? QRect(field_->mapToGlobal(QPoint(0, 0)), field_->size()) : QRect();
  }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.invisible = field_ == nullptr || field_->refusal().isEmpty();
    return s;
  }

 private:
  QPointer<KivInputWidget> field_;
};

FieldAccessible* InterfaceOf(KivInputWidget* field) {
  return dynamic_cast<FieldAccessible*>(QAccessible::queryAccessibleInterface(field));
}

void Send(QAccessibleEvent&& e) { QAccessible::updateAccessibility(&e); }

// `text` without the blanks at its ends, and where it then starts.
std::pair<int, QString> Trimmed(int at, const QString& text) {
  int begin = 0;
  int end = static_cast<int>(text.size());
  while (begin < end && text.at(begin) == QLatin1Char(' ')) ++begin;
  while (end > begin && text.at(end - 1) == QLatin1Char(' ')) --end;
  return {at + begin, text.mid(begin, end - begin)};
}

}  // namespace

QString ReadableText(MaskedEditBox& box) {
  QString text = ToQString(box.TextRef());
  const Text& source = box.GetMask();
  if (source.empty()) return text;
  const EditMask mask(source);
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i) == QChar(box.PromptChar()) && mask[static_cast<std::size_t>(i)].IsInput()) {
      text[i] = QLatin1Char(' ');
    }
  }
  return text;
}

void FieldSpeech::Tell(QObject* field, MaskedEditBox& box, bool userEdit) {
  const QString now = ReadableText(box);
  const int caret = static_cast<int>(box.Caret());
  const int anchor = static_cast<int>(box.Anchor());
  const int selStart = anchor != caret ? std::min(anchor, caret) : -1;
  const int selEnd = anchor != caret ? std::max(anchor, caret) : -1;
  const QString before = std::exchange(text_, now);
  const int caretBefore = std::exchange(caret_, caret);
  const bool selectionChanged = selStart != selStart_ || selEnd != selEnd_;
  selStart_ = selStart;
  selEnd_ = selEnd;
  if (!QAccessible::isActive()) return;
  // A line edit tells a moved caret only when nothing is selected: the
  // selection's event carries the caret.
  const bool caretMoved = caret != caretBefore && selStart < 0;
  const auto tellCaret = [&] { Send(QAccessibleTextCursorEvent(field, caret)); };
  const auto tellSelection = [&] {
    QAccessibleTextSelectionEvent e(field, selStart, selEnd);
    e.setCursorPosition(caret);
    Send(std::move(e));
  };
  if (before != now && !userEdit) {
    if (caretMoved) tellCaret();
    if (selectionChanged) tellSelection();
    if (now.isEmpty()) {
      Send(QAccessibleTextRemoveEvent(field, 0, before));
    } else if (before.isEmpty()) {
      Send(QAccessibleTextInsertEvent(field, 0, now));
    } else {
      Send(QAccessibleTextUpdateEvent(field, 0, before, now));
    }
    return;
  }
  if (before != now) {
    // The changed span: what lies between the common start and end.
    const auto shorter = std::min(before.size(), now.size());
    qsizetype head = 0;
    while (head < shorter && before.at(head) == now.at(head)) ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == now.at(now.size() - 1 - tail)) ++tail;
    auto removed = std::make_pair(static_cast<int>(head), before.mid(head, before.size() - head - tail));
    auto inserted = std::make_pair(static_cast<int>(head), now.mid(head, now.size() - head - tail));
    if (!box.GetMask().empty()) {
      // Under a mask an unfilled position is a blank: typing fills one (an
      // insertion), Backspace empties one (a removal).
      removed = Trimmed(removed.first, removed.second);
      inserted = Trimmed(inserted.first, inserted.second);
    }
    if (!removed.second.isEmpty()) Send(QAccessibleTextRemoveEvent(field, removed.first, removed.second));
    if (!inserted.second.isEmpty()) Send(QAccessibleTextInsertEvent(field, inserted.first, inserted.second));
  }
  if (selectionChanged) tellSelection();
  if (caretMoved) tellCaret();
}

void AnnounceRefusal(KivInputWidget* field, const QString& text) {
  Send(QAccessibleEvent(field, QAccessible::DescriptionChanged));
  Send(QAccessibleEvent(field, QAccessible::Alert));
  if (!QAccessible::isActive() || text.isEmpty()) return;
  if (FieldAccessible* a = InterfaceOf(field)) {
    QAccessibleInterface* notice = a->Notice();
    Send(QAccessibleEvent(notice, QAccessible::NameChanged));
    Send(QAccessibleEvent(notice, QAccessible::ObjectShow));
  }
}

void WithdrawRefusal(KivInputWidget* field) {
  Send(QAccessibleEvent(field, QAccessible::DescriptionChanged));
  if (!QAccessible::isActive()) return;
  if (FieldAccessible* a = InterfaceOf(field); a != nullptr && a->HasNotice()) {
    Send(QAccessibleEvent(a->Notice(), QAccessible::ObjectHide));
  }
}

void InstallFieldAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

FieldAccessible::FieldAccessible(KivInputWidget* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

FieldAccessible::~FieldAccessible() {
  if (notice_ != 0) QAccessible::deleteAccessibleInterface(notice_);
}

QAccessibleInterface* FieldAccessible::Notice() {
  if (notice_ == 0) notice_ = QAccessible::registerAccessibleInterface(new RefusalNotice(Field()));
  return QAccessible::accessibleInterface(notice_);
}

int FieldAccessible::childCount() const { return Field()->refusal().isEmpty() ? 0 : 1; }

QAccessibleInterface* FieldAccessible::child(int index) const {
  if (index != 0 || childCount() == 0) return nullptr;
  return const_cast<FieldAccessible*>(this)->Notice();
}

int FieldAccessible::indexOfChild(const QAccessibleInterface* child) const {
  return childCount() != 0 && notice_ != 0 && child == QAccessible::accessibleInterface(notice_) ? 0 : -1;
}

QAccessibleInterface* FieldAccessible::childAt(int /*x*/, int /*y*/) const { return nullptr; }

KivInputWidget* FieldAccessible::Field() const { return static_cast<KivInputWidget*>(widget()); }

QString FieldAccessible::text(QAccessible::Text t) const {
  KivInputWidget* field = Field();
  switch (t) {
    case QAccessible::Value: return ReadableText(field->box());
    case QAccessible::Name: {
      const QString name = field->accessibleName();
      return name.isEmpty() ? LabelOf(field) : name;
    }
    case QAccessible::Description: {
      QString description = field->accessibleDescription();
      if (description.isEmpty()) description = field->acceptsDescription();
      if (!field->refusal().isEmpty()) description += QStringLiteral(". ") + field->refusal();
      return description;
    }
    default: return QAccessibleWidget::text(t);
  }
}

QAccessible::State FieldAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.editable = true;
  s.selectableText = true;
  s.focusable = true;
  s.readOnly = !Field()->box().IsEnabled();
  return s;
}

void* FieldAccessible::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(t);
}

void FieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  const MaskedEditBox& box = Field()->box();
  *startOffset = *endOffset = 0;
  if (selectionIndex != 0 || box.Anchor() == box.Caret()) return;
  *startOffset = static_cast<int>(std::min(box.Anchor(), box.Caret()));
  *endOffset = static_cast<int>(std::max(box.Anchor(), box.Caret()));
}

int FieldAccessible::selectionCount() const {
  const MaskedEditBox& box = Field()->box();
  return box.Anchor() != box.Caret() ? 1 : 0;
}

void FieldAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void FieldAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex != 0) return;
  MaskedEditBox& box = Field()->box();
  box.Select(box.Caret(), box.Caret());
}

void FieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  Field()->box().Select(static_cast<std::size_t>(std::max(startOffset, 0)),
                        static_cast<std::size_t>(std::max(endOffset, 0)));
}

int FieldAccessible::cursorPosition() const { return static_cast<int>(Field()->box().Caret()); }

void FieldAccessible::setCursorPosition(int position) {
  const auto p = static_cast<std::size_t>(std::max(position, 0));
  Field()->box().Select(p, p);
}

QString FieldAccessible::text(int startOffset, int endOffset) const {
  const QString all = ReadableText(Field()->box());
  return all.mid(startOffset, endOffset - startOffset);
}

int FieldAccessible::characterCount() const { return static_cast<int>(Field()->box().TextRef().size()); }

QRect FieldAccessible::characterRect(int offset) const {
  KivInputWidget* field = Field();
  const QString all = ToQString(field->box().TextRef());
  const QFontMetrics fm(field->font());
  const QRect caret = field->caretRect();
  // Relative to the caret, which the field knows how to place.
  const int caretAt = static_cast<int>(field->box().Caret());
  const int shift = offset >= caretAt ? fm.horizontalAdvance(all.mid(caretAt, offset - caretAt))
                                      : -fm.horizontalAdvance(all.mid(offset, caretAt - offset));
  const int width = offset < all.size() ? fm.horizontalAdvance(all.at(offset)) : 1;
  const QRect local(caret.x() + shift, caret.y(), width, caret.height());
  return QRect(field->mapToGlobal(local.topLeft()), local.size());
}

int FieldAccessible::offsetAtPoint(const QPoint& point) const {
  return Field()->positionAt(Field()->mapFromGlobal(point));
}

void FieldAccessible::scrollToSubstring(int /*startIndex*/, int /*endIndex*/) {}

QString FieldAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = offset;
  return {};
}

void FieldAccessible::deleteText(int startOffset, int endOffset) {
  KivInputWidget* field = Field();
  field->box().Select(static_cast<std::size_t>(startOffset), static_cast<std::size_t>(endOffset));
  field->deleteSelection();
}

void FieldAccessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

void FieldAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
  KivInputWidget* field = Field();
  field->box().Select(static_cast<std::size_t>(startOffset), static_cast<std::size_t>(endOffset));
  field->box().Paste(FromQString(text));
}

// --- what the field accepts ---------------------------------------------------

QString KivInputWidget::acceptsDescription() { return ToQString(DescribeEntry(*control_)); }

}  // namespace kiv::qt
