#include <kivinput/qt/PropertySheet.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <string_view>

#include <kivinput/binding/KivInputDispatch.h>
#include <kivinput/binding/TypeLibrary.h>
#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/qt/KivInputWidget.h>
#include <kivinput/qt/QtConversions.h>
#include "qt/ColorPage.h"
#include "qt/CustomPageView.h"
#include "qt/FontPage.h"

namespace kiv::qt {

namespace {

// "MaxLength" from "MaxLength: Type mismatch": the page's failures name the
// property first.
QString PropertyNamed(const QString& description) {
  const qsizetype colon = description.indexOf(QLatin1Char(':'));
  return colon > 0 ? description.left(colon) : QString();
}

}  // namespace

PropertySheet::PropertySheet(KivInputWidget& field, QWidget* parent)
    : QDialog(parent), field_(&field), dispatch_(std::make_shared<KivInputDispatch>(field.control())) {
  setObjectName(QStringLiteral("PropertySheet"));
  const QString name = field.objectName().isEmpty() ? QStringLiteral("KivInput") : field.objectName();
  setWindowTitle(QStringLiteral("%1 Properties").arg(name));
  // The field goes away with the sheet open (its window closed): the pages
  // reach it no more.
  connect(&field, &QObject::destroyed, this, [this] {
    dispatch_->Disconnect();
    reject();
  });

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("tabPages"));
  for (std::string_view page : typelib::PropertyPages()) {
    if (page == "Custom") {
      custom_ = new CustomPageView(*this, *field.control().PlatformServices().locale, tabs_);
      tabs_->addTab(custom_, ToQString(designer::PropertyPageCustom::Form().caption));
    } else if (page == "StandardColor") {
      color_ = new ColorPage(tabs_);
      connect(color_, &ColorPage::edited, this, &PropertySheet::UpdateApply);
      tabs_->addTab(color_, QStringLiteral("Color"));
    } else if (page == "StandardFont") {
      font_ = new FontPage(tabs_);
      connect(font_, &FontPage::edited, this, &PropertySheet::UpdateApply);
      tabs_->addTab(font_, QStringLiteral("Font"));
    }
  }

  failure_ = new QLabel(this);
  failure_->setObjectName(QStringLiteral("lblFailure"));
  failure_->setWordWrap(true);
  failure_->setTextFormat(Qt::PlainText);
  QPalette pal = failure_->palette();
  pal.setColor(QPalette::WindowText, QColor(170, 0, 0));
  failure_->setPalette(pal);
  failure_->hide();

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  connect(buttons_, &QDialogButtonBox::accepted, this, &PropertySheet::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &PropertySheet::reject);
  connect(applyButton(), &QPushButton::clicked, this, [this] { apply(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(failure_);
  layout->addWidget(buttons_);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  Load();
}

PropertySheet::~PropertySheet() { dispatch_->Disconnect(); }

int PropertySheet::editProperties(KivInputWidget& field, QWidget* parent) {
  // On the heap: the parent window may close while the sheet runs, and takes
  // its children with it.
  const QPointer<PropertySheet> sheet = new PropertySheet(field, parent != nullptr ? parent : field.window());
  const int result = sheet->exec();
  delete sheet.data();
  return result;
}

QPushButton* PropertySheet::applyButton() const { return buttons_->button(QDialogButtonBox::Apply); }
QPushButton* PropertySheet::okButton() const { return buttons_->button(QDialogButtonBox::Ok); }
QPushButton* PropertySheet::cancelButton() const { return buttons_->button(QDialogButtonBox::Cancel); }

QString PropertySheet::failure() const { return failure_->isHidden() ? QString() : failure_->text(); }

DispatchRef PropertySheet::SelectedControl(std::size_t index) {
  if (index != 0) {
    Raise(ErrorCode::InvalidProcedureCall,
          "property sheet: no selected control at index " + std::to_string(index) + " (1 selected)");
  }
  return dispatch_;
}

void PropertySheet::SetChanged(bool changed) {
  customChanged_ = changed;
  UpdateApply();
}

void PropertySheet::UpdateApply() {
  const bool changed = customChanged_ || (color_ != nullptr && color_->isChanged()) ||
                       (font_ != nullptr && font_->isChanged());
  applyButton()->setEnabled(changed);
}

void PropertySheet::Load() {
  failure_->hide();
  failure_->clear();
  try {
    if (custom_ != nullptr) custom_->selectionChanged();
    if (color_ != nullptr) color_->load(*dispatch_);
    if (font_ != nullptr) font_->load(*dispatch_);
  } catch (const PlatformError& e) {
    ShowFailure(Describe(e), nullptr, nullptr);
  }
  // The load's own echoes are no edits of the user.
  customChanged_ = false;
  UpdateApply();
}

bool PropertySheet::apply() {
  failure_->hide();
  failure_->clear();
  if (custom_ != nullptr && customChanged_) {
    try {
      custom_->applyChanges();
      customChanged_ = false;
    } catch (const PlatformError& e) {
      ShowFailure(Describe(e), custom_, custom_->fieldFor(PropertyNamed(QString::fromUtf8(e.what()))));
      UpdateApply();
      return false;
    }
  }
  if (color_ != nullptr && color_->isChanged()) {
    try {
      color_->apply(*dispatch_);
    } catch (const PlatformError& e) {
      ShowFailure(Describe(e), color_, nullptr);
      UpdateApply();
      return false;
    }
  }
  if (font_ != nullptr && font_->isChanged()) {
    try {
      font_->apply(*dispatch_);
    } catch (const PlatformError& e) {
      ShowFailure(Describe(e), font_, nullptr);
      UpdateApply();
      return false;
    }
  }
  UpdateApply();
  return true;
}

void PropertySheet::accept() {
  if (apply()) QDialog::accept();
}

void PropertySheet::ShowFailure(const QString& text, QWidget* page, QWidget* field) {
  failure_->setText(text);
  failure_->show();
  if (page != nullptr) tabs_->setCurrentWidget(page);
  if (field != nullptr) {
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
  }
}

}  // namespace kiv::qt
