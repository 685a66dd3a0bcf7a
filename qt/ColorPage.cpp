#include "qt/ColorPage.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include <kivinput/platform/automation/DispatchCalls.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/Errors.h>
#include <kivinput/qt/QtConversions.h>

namespace kiv::qt {

namespace {

constexpr std::array<std::u16string_view, 2> kProperties{u"BackColor", u"ForeColor"};

struct NamedColor {
  const char* name;
  OleColor color;
};

constexpr OleColor SysColor(std::uint8_t index) { return 0x80000000u | index; }

// The system colours the Qt field draws from its palette (QtConversions).
constexpr std::array<NamedColor, 11> kSystemColors{{
    {"Window Background", SysColor(5)},
    {"Window Text", SysColor(8)},
    {"Button Face", SysColor(15)},
    {"Button Text", SysColor(18)},
    {"Highlight", SysColor(13)},
    {"Highlighted Text", SysColor(14)},
    {"Disabled Text", SysColor(17)},
    {"Menu Bar", SysColor(4)},
    {"Menu Text", SysColor(7)},
    {"ToolTip", SysColor(24)},
    {"ToolTip Text", SysColor(23)},
}};

constexpr std::array<NamedColor, 16> kPaletteColors{{
    {"Black", Rgb(0, 0, 0)},         {"Maroon", Rgb(128, 0, 0)},    {"Green", Rgb(0, 128, 0)},
    {"Olive", Rgb(128, 128, 0)},     {"Navy", Rgb(0, 0, 128)},      {"Purple", Rgb(128, 0, 128)},
    {"Teal", Rgb(0, 128, 128)},      {"Silver", Rgb(192, 192, 192)}, {"Grey", Rgb(128, 128, 128)},
    {"Red", Rgb(255, 0, 0)},         {"Lime", Rgb(0, 255, 0)},      {"Yellow", Rgb(255, 255, 0)},
    {"Blue", Rgb(0, 0, 255)},        {"Fuchsia", Rgb(255, 0, 255)}, {"Aqua", Rgb(0, 255, 255)},
    {"White", Rgb(255, 255, 255)},
}};

constexpr int kColorRole = Qt::UserRole;

QIcon Swatch(const QColor& c) {
  QPixmap pm(24, 14);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.setBrush(c);
  p.drawRect(0, 0, pm.width() - 1, pm.height() - 1);
  return QIcon(pm);
}

QString Hex(OleColor c) { return QStringLiteral("&H%1&").arg(c, 8, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

ColorPage::ColorPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StandardColor"));
  auto* grid = new QGridLayout(this);
  auto* propertyLabel = new QLabel(QStringLiteral("&Property:"), this);
  property_ = new QComboBox(this);
  property_->setObjectName(QStringLiteral("cboProperty"));
  for (std::u16string_view p : kProperties) property_->addItem(ToQString(p));
  propertyLabel->setBuddy(property_);
  auto* listLabel = new QLabel(QStringLiteral("&Colours:"), this);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("lstColors"));
  list_->setIconSize(QSize(24, 14));
  listLabel->setBuddy(list_);
  const auto addHeading = [this](const QString& text) {
    auto* item = new QListWidgetItem(text, list_);
    QFont f = item->font();
    f.setBold(true);
    item->setFont(f);
    item->setFlags(Qt::ItemIsEnabled);  // a heading: shown, not picked
  };
  addHeading(QStringLiteral("System colours"));
  for (const NamedColor& c : kSystemColors) {
    auto* item = new QListWidgetItem(Swatch(ToQColor(c.color, palette())), QString::fromLatin1(c.name), list_);
    item->setData(kColorRole, QVariant::fromValue(c.color));
  }
  addHeading(QStringLiteral("Palette"));
  for (const NamedColor& c : kPaletteColors) {
    auto* item = new QListWidgetItem(Swatch(ToQColor(c.color, palette())), QString::fromLatin1(c.name), list_);
    item->setData(kColorRole, QVariant::fromValue(c.color));
  }
  custom_ = new QPushButton(QStringLiteral("C&ustom colour..."), this);
  custom_->setObjectName(QStringLiteral("cmdCustom"));
  auto* sampleLabel = new QLabel(QStringLiteral("Sample:"), this);
  sample_ = new QLabel(QStringLiteral("Texto de ejemplo 123"), this);
  sample_->setObjectName(QStringLiteral("lblSample"));
  sample_->setAutoFillBackground(true);
  sample_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  sample_->setMinimumHeight(28);
  sample_->setIndent(4);

  grid->addWidget(propertyLabel, 0, 0);
  grid->addWidget(property_, 1, 0);
  grid->addWidget(sampleLabel, 2, 0);
  grid->addWidget(sample_, 3, 0);
  grid->addWidget(custom_, 4, 0, Qt::AlignLeft);
  grid->setRowStretch(5, 1);
  grid->addWidget(listLabel, 0, 1);
  grid->addWidget(list_, 1, 1, 5, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);

  connect(property_, &QComboBox::currentIndexChanged, this, [this] { ShowCurrent(); });
  connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (showing_ || item == nullptr || !item->data(kColorRole).isValid()) return;
    pick(item->data(kColorRole).value<OleColor>());
  });
  connect(custom_, &QPushButton::clicked, this, [this] { PickCustom(); });
}

int ColorPage::Current() const { return std::max(property_->currentIndex(), 0); }

QString ColorPage::currentProperty() const { return property_->currentText(); }

void ColorPage::setCurrentProperty(const QString& name) { property_->setCurrentText(name); }

OleColor ColorPage::value(const QString& property) const {
  for (std::size_t i = 0; i < kProperties.size(); ++i) {
    if (ToQString(kProperties[i]) == property) return values_[i];
  }
  return 0;
}

void ColorPage::load(IDispatchObject& control) {
  const RegionalSettings rs;  // a colour is a Long: no locale is involved
  for (std::size_t i = 0; i < kProperties.size(); ++i) {
    try {
      values_[i] = static_cast<OleColor>(oleaut::ToLong(GetProperty(control, kProperties[i]), rs));
    } catch (const PlatformError& e) {
      throw PlatformError(e.code(), ToUtf8(kProperties[i]) + ": " + e.description());
    }
  }
  picked_ = {};
  changed_ = false;
  ShowCurrent();
}

void ColorPage::apply(IDispatchObject& control) {
  for (std::size_t i = 0; i < kProperties.size(); ++i) {
    if (!picked_[i]) continue;
    try {
      PutProperty(control, kProperties[i], Variant::Long(static_cast<std::int32_t>(values_[i])));
    } catch (const PlatformError& e) {
      throw PlatformError(e.code(), ToUtf8(kProperties[i]) + ": " + e.description());
    }
    picked_[i] = false;
  }
  changed_ = false;
}

void ColorPage::pick(OleColor color) {
  const auto i = static_cast<std::size_t>(Current());
  values_[i] = color;
  picked_[i] = true;
  changed_ = true;
  ShowCurrent();
  emit edited();
}

void ColorPage::PickCustom() {
  const OleColor now = values_[static_cast<std::size_t>(Current())];
  const QColor chosen = QColorDialog::getColor(ToQColor(now, palette()), this,
                                               QStringLiteral("%1").arg(currentProperty()));
  if (chosen.isValid()) pick(FromQColor(chosen));
}

void ColorPage::ShowCurrent() {
  const OleColor now = values_[static_cast<std::size_t>(Current())];
  showing_ = true;
  list_->setCurrentItem(nullptr);
  for (int row = 0; row < list_->count(); ++row) {
    QListWidgetItem* item = list_->item(row);
    if (item->data(kColorRole).isValid() && item->data(kColorRole).value<OleColor>() == now) {
      list_->setCurrentItem(item);
      break;
    }
  }
  if (list_->currentItem() == nullptr) {
    // A colour of neither list: one entry at the end shows it.
    if (customItem_ == nullptr) customItem_ = new QListWidgetItem(list_);
    customItem_->setIcon(Swatch(ToQColor(now, palette())));
    customItem_->setText(QStringLiteral("Custom ") + Hex(now));
    customItem_->setData(kColorRole, QVariant::fromValue(now));
    list_->setCurrentItem(customItem_);
  }
  showing_ = false;
  // The sample shows the field's two colours as the page holds them.
  QPalette pal = sample_->palette();
  pal.setColor(QPalette::Window, ToQColor(values_[0], palette()));
  pal.setColor(QPalette::WindowText, ToQColor(values_[1], palette()));
  sample_->setPalette(pal);
  sample_->setToolTip(currentProperty() + QStringLiteral(" = ") + Hex(now));
}

}  // namespace kiv::qt
