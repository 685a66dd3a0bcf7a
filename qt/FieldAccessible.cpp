#include "qt/FieldAccessible.h"

#include <QLabel>
#include <QRegularExpression>
#include <functional>

#include "qt/KivInputWidget.h"
#include "qt/QtConversions.h"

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

}  // namespace

void InstallFieldAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

FieldAccessible::FieldAccessible(KivInputWidget* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

KivInputWidget* FieldAccessible::Field() const { return static_cast<KivInputWidget*>(widget()); }

QString FieldAccessible::text(QAccessible::Text t) const {
  KivInputWidget* field = Field();
  switch (t) {
    case QAccessible::Value: return ToQString(field->box().TextRef());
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
  const QString all = ToQString(Field()->box().TextRef());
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

QString KivInputWidget::acceptsDescription() {
  // A bound that cannot be read (one an integer field cannot hold) is left
  // out: describing the field must not fail.
  const auto bound = [](const char* word, const std::function<kiv::Variant()>& get) {
    try {
      const QString value = ToQVariant(get()).toString();
      return value.isEmpty() ? QString() : QString::fromUtf8(word) + value;
    } catch (const PlatformError&) {
      return QString();
    }
  };
  const auto range = [&] {
    return bound(" desde ", [&] { return control_->GetMinNum(); }) +
           bound(" hasta ", [&] { return control_->GetMaxNum(); });
  };
  QString what;
  switch (control_->GetTypeInput()) {
    case kiv::ccInteger: what = QStringLiteral("Número entero") + range(); break;
    case kiv::ccReal: what = QStringLiteral("Número con hasta %1 decimales").arg(control_->GetDec()) + range(); break;
    case kiv::ccDate: what = QStringLiteral("Fecha, día/mes/año"); break;
    case kiv::ccTime: what = QStringLiteral("Hora, horas:minutos"); break;
    default:
      what = QStringLiteral("Texto");
      if (control_->GetLUCase() == kiv::toUpperCase) what += QStringLiteral(" en mayúsculas");
      if (control_->GetLUCase() == kiv::toLowerCase) what += QStringLiteral(" en minúsculas");
      break;
  }
  if (!control_->GetAllowEmpty()) what += QStringLiteral(", obligatorio");
  return what;
}

}  // namespace kiv::qt
