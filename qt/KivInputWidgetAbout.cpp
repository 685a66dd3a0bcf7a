// The forms service of the field: the about box shown as a modal QDialog laid
// out from its model (designer/AboutBox.h), positions in twips.

#include <QDialog>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "designer/AboutBox.h"
#include "qt/KivInputWidget.h"
#include "qt/QtConversions.h"

namespace kiv::qt {

namespace {

// The standard 16 colours the icon's digits index.
constexpr QRgb kIconColors[16] = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                                  0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                  0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

QImage IconImage(const designer::AboutIcon& icon) {
  QImage image(icon.width, icon.height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < icon.height && y < static_cast<int>(icon.rows.size()); ++y) {
    const std::string_view row = icon.rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < icon.width && x < static_cast<int>(row.size()); ++x) {
      const char c = row[static_cast<std::size_t>(x)];
      const int index = c >= 'a' ? c - 'a' + 10 : (c >= 'A' ? c - 'A' + 10 : c - '0');
      if (index >= 0 && index < 16) image.setPixel(x, y, kIconColors[index]);
    }
  }
  return image;
}

void LayOut(QDialog& dialog, const designer::AboutBox& about, const std::function<void()>& onButton) {
  const double scale = dialog.logicalDpiX() / 1440.0;
  const auto px = [scale](int twips) { return qRound(twips * scale); };
  const designer::AboutWindow& window = about.Window();
  dialog.setWindowTitle(ToQString(window.caption));
  dialog.setFixedSize(px(window.clientWidth), px(window.clientHeight));
  dialog.setWindowIcon(QPixmap::fromImage(IconImage(window.icon)));
  QHash<QString, QWidget*> placed;
  for (const designer::AboutItem& item : about.Items()) {
    QWidget* parent = item.parent.empty() ? &dialog : placed.value(ToQString(item.parent), &dialog);
    QWidget* w = nullptr;
    switch (item.kind) {
      case designer::AboutItemKind::Panel: {
        auto* panel = new QFrame(parent);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        w = panel;
        break;
      }
      case designer::AboutItemKind::Label: {
        auto* label = new QLabel(ToQString(item.text), parent);
        label->setAlignment((item.alignment == designer::TextAlignment::Center ? Qt::AlignHCenter : Qt::AlignLeft) |
                            Qt::AlignVCenter);
        label->setWordWrap(true);
        if (item.singleBorder) label->setFrameStyle(QFrame::Box | QFrame::Plain);
        w = label;
        break;
      }
      case designer::AboutItemKind::Line: {
        auto* line = new QFrame(parent);
        line->setFrameStyle((item.height == 0 ? QFrame::HLine : QFrame::VLine) | QFrame::Sunken);
        line->setGeometry(px(item.left), px(item.top), std::max(px(item.width), 2), std::max(px(item.height), 2));
        w = line;
        break;
      }
      case designer::AboutItemKind::CommandButton: {
        auto* button = new QPushButton(ToQString(item.text), parent);
        button->setDefault(true);
        QObject::connect(button, &QPushButton::clicked, &dialog, onButton);
        w = button;
        break;
      }
    }
    w->setObjectName(ToQString(item.name));
    if (item.kind != designer::AboutItemKind::Line) {
      w->setGeometry(px(item.left), px(item.top), px(item.width), px(item.height));
    }
    if (item.backColor) {
      w->setAutoFillBackground(true);
      QPalette pal = w->palette();
      pal.setColor(QPalette::Window, ToQColor(*item.backColor, pal));
      pal.setColor(QPalette::WindowText, QColor(Qt::black));
      w->setPalette(pal);
    }
    placed.insert(ToQString(item.name), w);
  }
}

}  // namespace

void KivInputWidget::ShowModal(IModalForm& form, std::int32_t style) {
  if (style != 0 && style != 1) {
    Raise(ErrorCode::InvalidProcedureCall, "Invalid procedure call or argument: form \"" + ToUtf8(form.FormName()) +
                                               "\" shown with style " + std::to_string(style) +
                                               " (0 modeless, 1 modal)");
  }
  auto* about = dynamic_cast<designer::AboutBox*>(&form);
  if (about == nullptr || style == 0) {
    Raise(ErrorCode::InvalidProcedureCall,
          "Invalid procedure call or argument: the Qt container shows only the about box, modally");
  }
  if (!form.IsLoaded()) form.Load();
  QDialog dialog(window(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  dialog.setObjectName(ToQString(form.FormName()));
  LayOut(dialog, *about, [this, about] { Guard([&] { about->cmdAceptar_Click(); }); });
  shownForm_ = &dialog;
  if (form.IsLoaded()) dialog.exec();
  shownForm_ = nullptr;
  if (form.IsLoaded()) form.Unload();
}

void KivInputWidget::Unload(IModalForm& form) {
  form.Unload();
  if (auto* dialog = qobject_cast<QDialog*>(shownForm_.data())) dialog->done(QDialog::Accepted);
}

}  // namespace kiv::qt
