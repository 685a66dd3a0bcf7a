// The forms service of the field: the about box shown as a modal QDialog laid
// out from its model (kivinput/designer/AboutBox.h), positions in twips. The window
// follows the model's settings: a fixed-size tool window (no taskbar entry)
// with no title text and no minimise or maximise button, centred on the
// field's screen and put back where it was when something moves it. A label
// whose text is wider than its place at the platform's font gets a smaller
// font, so that nothing is cut off.

#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <string>

#include <kivinput/designer/AboutBox.h>
#include <kivinput/qt/KivInputWidget.h>
#include <kivinput/qt/QtConversions.h>
#include "qt/FieldCore.h"

namespace kiv::qt {

namespace {

// The icon, shipped as an XPM file: the model's drawing (AboutWindow::icon).
#include "qt/KivInputAbout.xpm"

// Shrinks the label's font until its text fits its width (down to 6 points).
void FitText(QLabel& label) {
  QFont f = label.font();
  const int room = label.width() - 2 * label.frameWidth() - 2;
  while (QFontMetrics(f).horizontalAdvance(label.text()) > room && f.pointSizeF() > 6.0) {
    f.setPointSizeF(f.pointSizeF() - 0.5);
  }
  if (f != label.font()) label.setFont(f);
}

// Keeps a window where it was first shown: a move by the user or the window
// manager is undone.
class PinnedPosition final : public QObject {
 public:
  explicit PinnedPosition(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != &window_) return false;
    if (e->type() == QEvent::Show && !pinned_) {
      pinned_ = true;
      at_ = window_.pos();
    } else if (e->type() == QEvent::Move && pinned_ && window_.pos() != at_) {
      QMetaObject::invokeMethod(
          &window_, [w = &window_, at = at_] { w->move(at); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  QWidget& window_;
  bool pinned_ = false;
  QPoint at_;
};

void LayOut(QDialog& dialog, const designer::AboutBox& about, const std::function<void()>& onButton) {
  const double scale = dialog.logicalDpiX() / 1440.0;
  const auto px = [scale](int twips) { return qRound(twips * scale); };
  const designer::AboutWindow& window = about.Window();
  dialog.setWindowTitle(ToQString(window.caption));
  dialog.setFixedSize(px(window.clientWidth), px(window.clientHeight));
  dialog.setWindowIcon(QPixmap(kivinput_about_xpm));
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
    if (auto* label = qobject_cast<QLabel*>(w)) FitText(*label);
    placed.insert(ToQString(item.name), w);
  }
}

// The window settings of the model as Qt's window flags.
Qt::WindowFlags AboutFlags(const designer::AboutWindow& window) {
  // A fixed tool window: a thin title bar, no taskbar entry, no resizing; the
  // close button stays, the others only when the model asks for them.
  Qt::WindowFlags flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint;
  if (window.minButton) flags |= Qt::WindowMinimizeButtonHint;
  if (window.maxButton) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

}  // namespace

// The style is checked (FieldHost).
void KivInputWidget::ShowForm(IModalForm& form, std::int32_t style) {
  auto* about = dynamic_cast<designer::AboutBox*>(&form);
  if (about == nullptr || style == 0) {
    Raise(ErrorCode::InvalidProcedureCall,
          "Invalid procedure call or argument: the Qt container shows only the about box, modally");
  }
  if (!form.IsLoaded()) form.Load();
  const designer::AboutWindow& settings = about->Window();
  // On the heap: a window closed while the box is open deletes its children,
  // the box among them, and the pointer then reads null.
  QPointer<QDialog> dialog = new QDialog(window(), AboutFlags(settings));
  dialog->setObjectName(ToQString(form.FormName()));
  dialog->setWindowModality(Qt::ApplicationModal);
  // The button holds the parts, not the widget: the field may be deleted
  // while the box is open, and then its Unload closes nothing.
  LayOut(*dialog, *about, [core = core_, about, dialog] {
    core->Guard([&] { about->cmdAceptar_Click(); });
    if (core->Widget() == nullptr && !about->IsLoaded() && dialog != nullptr) dialog->done(QDialog::Accepted);
  });
  if (settings.centredOnScreen) {
    QScreen* screen = window()->screen() != nullptr ? window()->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
      const QRect area = screen->availableGeometry();
      dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    }
  }
  if (!settings.movable) new PinnedPosition(*dialog);
  More().shownForm = dialog.data();
  const QPointer<KivInputWidget> self(this);
  // The window's deactivation by the box is no focus move of the form.
  const QPointer<FormSite> site = &Site();
  site->FieldFormOpen(true);
  if (form.IsLoaded()) dialog->exec();
  if (site != nullptr) site->FieldFormOpen(false);
  if (self != nullptr) extra_->shownForm = nullptr;
  delete dialog.data();
  if (form.IsLoaded()) form.Unload();
}

void KivInputWidget::UnloadForm(IModalForm& form) {
  form.Unload();
  if (extra_ == nullptr) return;
  if (auto* dialog = qobject_cast<QDialog*>(extra_->shownForm.data())) dialog->done(QDialog::Accepted);
}

}  // namespace kiv::qt
