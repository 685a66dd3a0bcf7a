#include "qt/CustomPageView.h"

#include <QCheckBox>
#include <QLineEdit>

#include <kivinput/qt/QtConversions.h>

namespace kiv::qt {

using designer::FieldKind;

CustomPageView::CustomPageView(IPropertyPageSite& site, const ILocaleProvider& locale, QWidget* parent)
    : QWidget(parent), page_(std::make_unique<designer::PropertyPageCustom>(site, locale)) {
  const designer::PageForm& form = designer::PropertyPageCustom::Form();
  setObjectName(ToQString(form.name));
  const double sx = logicalDpiX() / 1440.0;
  const double sy = logicalDpiY() / 1440.0;
  const auto rect = [sx, sy](const designer::PageField& f) {
    return QRect(qRound(f.left * sx), qRound(f.top * sy), qRound(f.width * sx), qRound(f.height * sy));
  };
  pageSize_ = QSize(qRound(form.width * sx), qRound(form.height * sy));

  QWidget* previous = nullptr;     // the last widget that takes the focus
  QLabel* pendingLabel = nullptr;  // a label waiting for the field after it
  for (const designer::PageField& f : form.fields) {  // in tab order
    const QString name = ToQString(f.name);
    const std::u16string_view modelName = f.name;
    QWidget* w = nullptr;
    switch (f.kind) {
      case FieldKind::Label: {
        auto* label = new QLabel(ToQString(f.caption), this);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        pendingLabel = label;
        w = label;
        break;
      }
      case FieldKind::TextBox: {
        auto* edit = new QLineEdit(this);
        // The user's typing only: a transfer's own text comes from the model.
        connect(edit, &QLineEdit::textEdited, this,
                [this, modelName](const QString& text) { page_->SetFieldText(modelName, FromQString(text)); });
        w = edit;
        break;
      }
      case FieldKind::CheckBox: {
        auto* check = new QCheckBox(ToQString(f.caption), this);
        // The model's click (a grey box becomes checked); the box then shows
        // the model's value.
        connect(check, &QCheckBox::clicked, this, [this, modelName] {
          page_->ClickCheck(modelName);
          ShowModel();
        });
        w = check;
        break;
      }
    }
    w->setObjectName(name);
    w->setGeometry(rect(f));
    if (f.kind != FieldKind::Label) {
      if (pendingLabel != nullptr) pendingLabel->setBuddy(w);
      pendingLabel = nullptr;
      if (!f.property.empty()) w->setAccessibleName(ToQString(f.property));
      if (previous != nullptr) setTabOrder(previous, w);
      previous = w;
    }
  }
}

CustomPageView::~CustomPageView() = default;

QWidget* CustomPageView::field(const QString& name) const { return findChild<QWidget*>(name); }

QWidget* CustomPageView::fieldFor(const QString& property) const {
  for (const designer::PageTransfer& t : designer::CustomPageTransfers()) {
    if (ToQString(t.property) == property) return field(ToQString(t.field));
  }
  return nullptr;
}

void CustomPageView::selectionChanged() {
  try {
    page_->PropertyPage_SelectionChanged();
  } catch (...) {
    ShowModel();
    throw;
  }
  ShowModel();
}

void CustomPageView::applyChanges() { page_->PropertyPage_ApplyChanges(); }

void CustomPageView::ShowModel() {
  for (const designer::PageField& f : designer::PropertyPageCustom::Form().fields) {
    QWidget* w = field(ToQString(f.name));
    if (f.kind == FieldKind::TextBox) {
      auto* edit = static_cast<QLineEdit*>(w);
      const QString text = ToQString(page_->FieldText(f.name));
      if (edit->text() != text) edit->setText(text);
    } else if (f.kind == FieldKind::CheckBox) {
      auto* check = static_cast<QCheckBox*>(w);
      const int value = page_->CheckValue(f.name);
      check->setTristate(value == designer::kGrayed);
      check->setCheckState(value == designer::kChecked  ? Qt::Checked
                           : value == designer::kGrayed ? Qt::PartiallyChecked
                                                        : Qt::Unchecked);
    }
  }
}

}  // namespace kiv::qt
