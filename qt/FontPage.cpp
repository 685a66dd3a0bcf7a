#include "qt/FontPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include <kivinput/platform/automation/DispatchCalls.h>
#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/qt/QtConversions.h>

namespace kiv::qt {

namespace {

constexpr double kSizes[] = {8, 8.25, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Points as the size box shows them: "8.25", "10".
QString SizeText(double points) { return QString::number(points, 'g', 6); }

[[noreturn]] void RaiseFont(const PlatformError& e) {
  throw PlatformError(e.code(), "Font: " + e.description());
}

}  // namespace

FontPage::FontPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StandardFont"));
  auto* grid = new QGridLayout(this);
  auto* faceLabel = new QLabel(QStringLiteral("&Font:"), this);
  face_ = new QFontComboBox(this);
  face_->setObjectName(QStringLiteral("cboFace"));
  faceLabel->setBuddy(face_);
  auto* sizeLabel = new QLabel(QStringLiteral("&Size:"), this);
  size_ = new QComboBox(this);
  size_->setObjectName(QStringLiteral("cboSize"));
  size_->setEditable(true);
  for (double s : kSizes) size_->addItem(SizeText(s));
  auto* validator = new QDoubleValidator(1, 2048, 4, size_);
  validator->setLocale(QLocale::c());
  size_->setValidator(validator);
  sizeLabel->setBuddy(size_);

  auto* effects = new QGroupBox(QStringLiteral("Effects"), this);
  auto* effectsLayout = new QVBoxLayout(effects);
  const auto addCheck = [&](const char* objectName, const char* caption) {
    auto* check = new QCheckBox(QString::fromLatin1(caption), effects);
    check->setObjectName(QString::fromLatin1(objectName));
    effectsLayout->addWidget(check);
    return check;
  };
  bold_ = addCheck("chkBold", "&Bold");
  italic_ = addCheck("chkItalic", "&Italic");
  underline_ = addCheck("chkUnderline", "&Underline");
  strike_ = addCheck("chkStrikethrough", "S&trikethrough");

  auto* sampleBox = new QGroupBox(QStringLiteral("Sample"), this);
  auto* sampleLayout = new QVBoxLayout(sampleBox);
  sample_ = new QLabel(QStringLiteral("AaBbÑñ 0123"), sampleBox);
  sample_->setObjectName(QStringLiteral("lblSample"));
  sample_->setAlignment(Qt::AlignCenter);
  sample_->setMinimumHeight(48);
  sampleLayout->addWidget(sample_);

  grid->addWidget(faceLabel, 0, 0);
  grid->addWidget(face_, 1, 0);
  grid->addWidget(sizeLabel, 0, 1);
  grid->addWidget(size_, 1, 1);
  grid->addWidget(effects, 2, 0);
  grid->addWidget(sampleBox, 2, 1);
  grid->setRowStretch(3, 1);
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 2);

  connect(face_, &QComboBox::currentTextChanged, this, [this](const QString& family) {
    if (!family.isEmpty()) Edit([&](kiv::Font& f) { f.SetName(FromQString(family)); });
  });
  connect(size_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    bool ok = false;
    const double points = QLocale::c().toDouble(QString(text).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    if (ok && points > 0) Edit([&](kiv::Font& f) { f.SetSize(points); });
  });
  connect(bold_, &QCheckBox::toggled, this, [this](bool on) { Edit([&](kiv::Font& f) { f.SetBold(on); }); });
  connect(italic_, &QCheckBox::toggled, this, [this](bool on) { Edit([&](kiv::Font& f) { f.SetItalic(on); }); });
  connect(underline_, &QCheckBox::toggled, this,
          [this](bool on) { Edit([&](kiv::Font& f) { f.SetUnderline(on); }); });
  connect(strike_, &QCheckBox::toggled, this,
          [this](bool on) { Edit([&](kiv::Font& f) { f.SetStrikethrough(on); }); });
}

void FontPage::load(IDispatchObject& control) {
  try {
    const Variant v = GetProperty(control, u"Font");
    const auto* f = v.IsObject() ? dynamic_cast<const kiv::Font*>(v.AsObject().get()) : nullptr;
    font_ = f != nullptr ? *f : kiv::Font();
  } catch (const PlatformError& e) {
    RaiseFont(e);
  }
  changed_ = false;
  ShowFont();
}

void FontPage::apply(IDispatchObject& control) {
  if (!changed_) return;
  try {
    PutPropertyRef(control, u"Font", Variant::Object(std::make_shared<kiv::Font>(font_)));
  } catch (const PlatformError& e) {
    RaiseFont(e);
  }
  changed_ = false;
}

void FontPage::Edit(const std::function<void(kiv::Font&)>& change) {
  if (showing_) return;
  try {
    change(font_);
  } catch (const PlatformError&) {
    return;  // a size the font object refuses: the page keeps the last one
  }
  changed_ = true;
  ShowFont();
  emit edited();
}

void FontPage::ShowFont() {
  showing_ = true;
  // The face as the control names it, also when this machine lacks it.
  face_->setCurrentFont(QFont(ToQString(font_.Name())));
  face_->setEditText(ToQString(font_.Name()));
  if (size_->currentText() != SizeText(font_.Size())) size_->setEditText(SizeText(font_.Size()));
  bold_->setChecked(font_.Bold());
  italic_->setChecked(font_.Italic());
  underline_->setChecked(font_.Underline());
  strike_->setChecked(font_.Strikethrough());
  sample_->setFont(ToQFont(font_));
  showing_ = false;
}

}  // namespace kiv::qt
