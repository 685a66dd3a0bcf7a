#include "apps/form/FormView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "headless/FormStorage.h"
#include "persistence/FormFileError.h"
#include "qt/QtConversions.h"

namespace kiv::formrunner {

using persistence::ControlRecord;
using persistence::FormDocument;
using qt::FromQString;
using qt::KivInputWidget;
using qt::ToQString;

namespace {

// "cmdAceptar" -> "Aceptar": the name less its lower-case prefix.
QString ButtonText(const QString& name) {
  qsizetype i = 0;
  while (i < name.size() && name[i].isLower()) ++i;
  return i < name.size() ? name.mid(i) : name;
}

// A record with the place and identity of `r`, without its properties.
ControlRecord Outline(const ControlRecord& r) {
  ControlRecord o;
  o.className = r.className;
  o.name = r.name;
  o.tag = r.tag;
  o.left = r.left;
  o.top = r.top;
  o.width = r.width;
  o.height = r.height;
  o.caption = r.caption;
  o.font = r.font;
  return o;
}

}  // namespace

int FormView::ToPixels(double twips, int dpi) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); }

double FormView::ToTwips(int pixels, int dpi) { return std::round(pixels * 1440.0 / dpi); }

FormView::FormView(const FormDocument& doc, const Platform& platform, const std::string& fileLabel, QWidget* parent)
    : QWidget(parent), caption_(doc.caption), locale_(doc.locale), record_(doc.record) {
  const int dpiX = std::max(logicalDpiX(), 1);
  const int dpiY = std::max(logicalDpiY(), 1);
  QWidget* previous = nullptr;  // the last control in tab order
  QLabel* waiting = nullptr;    // a label whose field may come next
  int right = 0, bottom = 0, marginX = -1, marginY = -1;
  entries_.reserve(doc.controls.size());
  for (const ControlRecord& record : doc.controls) {
    const QRect place(ToPixels(record.left, dpiX), ToPixels(record.top, dpiY), ToPixels(record.width, dpiX),
                      ToPixels(record.height, dpiY));
    QWidget* widget = nullptr;
    if (record.IsLabel()) {
      auto* label = new QLabel(ToQString(record.caption), this);
      label->setObjectName(ToQString(record.name));
      if (record.font) label->setFont(qt::ToQFont(*record.font));
      label->setFocusPolicy(Qt::NoFocus);
      waiting = label;
      widget = label;
    } else if (record.className == persistence::kCommandButtonClass) {
      auto* button = new QPushButton(ButtonText(ToQString(record.name)), this);
      button->setObjectName(ToQString(record.name));
      button->setProperty("tag", ToQString(record.tag));
      button->setAutoDefault(false);
      widget = button;
      waiting = nullptr;
    } else if (record.IsKivInput()) {
      auto* field = new KivInputWidget(this, KivInputWidget::Creation::Loading, platform);
      field->setObjectName(ToQString(record.name));
      field->setProperty("tag", ToQString(record.tag));
      field->setGeometry(place);
      persistence::LoadFieldSettings(field->control(), record, fileLabel);
      if (waiting != nullptr) waiting->setBuddy(field);
      waiting = nullptr;
      widget = field;
    } else {
      throw persistence::FormFileError(ErrorCode::InvalidFileFormat, {fileLabel, ToUtf8(record.name), "", "class"},
                                       "there is no control class \"" + ToUtf8(record.className) +
                                           "\" (the form holds KivInput, CommandButton and Label controls)");
    }
    widget->setGeometry(place);
    if (widget->focusPolicy() != Qt::NoFocus) {
      if (previous != nullptr) QWidget::setTabOrder(previous, widget);
      previous = widget;
    }
    right = std::max(right, place.right() + 1);
    bottom = std::max(bottom, place.bottom() + 1);
    marginX = marginX < 0 ? place.left() : std::min(marginX, place.left());
    marginY = marginY < 0 ? place.top() : std::min(marginY, place.top());
    entries_.push_back({Outline(record), widget, place});
  }
  // As much room on the right and below as on the left and above.
  extent_ = entries_.empty() ? QSize(320, 200) : QSize(right + std::max(marginX, 8), bottom + std::max(marginY, 8));
  for (KivInputWidget* field : Fields()) Watch(field);
}

FormView::~FormView() {
  // The fields outlive this object's own part (QWidget deletes them): they
  // must not reach it meanwhile.
  for (KivInputWidget* field : Fields()) disconnect(field, nullptr, this, nullptr);
}

void FormView::Watch(KivInputWidget* field) {
  field->installEventFilter(this);
  connect(field, &KivInputWidget::changed, this, &FormView::edited);
  connect(field, &KivInputWidget::propertyChanged, this, [this](const QString& name) {
    // The selection moves with every click and focus: no change of the form.
    if (!name.startsWith(QLatin1String("Sel"))) emit edited();
  });
  connect(field, &KivInputWidget::error, this, [this, field](qt::ErrorArgs* e) {
    emit fieldError(field->objectName(), e->code, e->message);
  });
}

QList<KivInputWidget*> FormView::Fields() const {
  QList<KivInputWidget*> fields;
  for (const Entry& e : entries_) {
    if (auto* f = qobject_cast<KivInputWidget*>(e.widget.data())) fields.push_back(f);
  }
  return fields;
}

void FormView::setDesignMode(bool design) {
  designMode_ = design;
  for (KivInputWidget* field : Fields()) field->setDesignMode(design);
}

bool FormView::eventFilter(QObject* watched, QEvent* event) {
  if (designMode_ && event->type() == QEvent::MouseButtonDblClick &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (auto* field = qobject_cast<KivInputWidget*>(watched)) {
      emit propertiesRequested(field);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

QSize FormView::sizeHint() const { return extent_; }

FormDocument FormView::Capture(const std::string& fileLabel) const {
  const int dpiX = std::max(logicalDpiX(), 1);
  const int dpiY = std::max(logicalDpiY(), 1);
  FormDocument doc;
  doc.caption = caption_;
  doc.locale = locale_;
  doc.record = record_;
  doc.controls.reserve(entries_.size());
  for (const Entry& e : entries_) {
    if (e.widget == nullptr) continue;
    ControlRecord r = Outline(e.record);
    const QRect now = e.widget->geometry();
    if (now != e.placed) {
      r.left = ToTwips(now.left(), dpiX);
      r.top = ToTwips(now.top(), dpiY);
      r.width = ToTwips(now.width(), dpiX);
      r.height = ToTwips(now.height(), dpiY);
    }
    if (!r.IsLabel()) {
      r.name = FromQString(e.widget->objectName());
      r.tag = FromQString(e.widget->property("tag").toString());
    }
    if (auto* field = qobject_cast<KivInputWidget*>(e.widget.data())) {
      persistence::SaveFieldSettings(field->control(), r, fileLabel);
    }
    doc.controls.push_back(std::move(r));
  }
  return doc;
}

}  // namespace kiv::formrunner
