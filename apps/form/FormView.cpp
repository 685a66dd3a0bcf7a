#include "apps/form/FormView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegion>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include <kivinput/headless/FormBuilder.h>
#include <kivinput/headless/FormStorage.h>
#include <kivinput/qt/QtConversions.h>
#include <kivinput/recordform/FormChanges.h>
#include <kivinput/recordform/FormFileEntry.h>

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

// A control's tag, read back as property("tag").toString(). An empty one is
// left unset, which reads the same: a dynamic property costs each widget
// Qt's extra data, and most controls have no tag.
void SetTag(QWidget* widget, const Text& tag) {
  if (!tag.empty()) widget->setProperty("tag", ToQString(tag));
}

}  // namespace

// A run of the form's controls on a layer over the whole form. Qt paints a
// widget's children by a recursion one call deeper for each child under the
// painted area, which tens of thousands of controls in one place overflow
// the stack with; in layers of kLayerSize, in the file's order (so the later
// control is still the one on top), the depth is at most the number of
// layers and kLayerSize. A layer draws nothing and takes clicks only where
// its controls are (its mask), so a control of a lower layer under it still
// gets them; the mask follows its controls as they move, show and hide.
class FormView::Layer final : public QWidget {
 public:
  explicit Layer(FormView* form) : QWidget(form) {
    setFocusPolicy(Qt::NoFocus);
    setGeometry(form->rect());
  }

  // After the last control is on it.
  void Watch() {
    Reshape();
    for (QObject* child : children()) child->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::ShowToParent:  // also while the layer itself is hidden
      case QEvent::HideToParent:
        if (!pending_) {
          pending_ = true;
          QMetaObject::invokeMethod(this, [this] { Reshape(); }, Qt::QueuedConnection);
        }
        break;
      default: break;
    }
    return QWidget::eventFilter(watched, event);
  }

 private:
  void Reshape() {
    pending_ = false;
    QRegion covered;
    for (QObject* child : children()) {
      if (auto* w = qobject_cast<QWidget*>(child); w != nullptr && !w->isHidden()) covered += w->geometry();
    }
    // An empty mask is none: a layer with nothing to show goes.
    setVisible(!covered.isEmpty());
    if (!covered.isEmpty()) setMask(covered);
  }

  bool pending_ = false;
};

int FormView::ToPixels(double twips, int dpi) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); }

double FormView::ToTwips(int pixels, int dpi) { return std::round(pixels * 1440.0 / dpi); }

// The form's widgets for a document, in tab order: a form of a few controls
// has them as its own children, a larger one on layers.
class FormView::Builder final : public persistence::IFormFactory {
 public:
  Builder(FormView& view, const Platform& platform, std::size_t records)
      : view_(view),
        platform_(platform),
        layered_(records > kLayerSize),
        dpiX_(std::max(view.logicalDpiX(), 1)),
        dpiY_(std::max(view.logicalDpiY(), 1)) {}

  KivInput& MakeField(const ControlRecord& record) override {
    field_ = new KivInputWidget(Holder(), KivInputWidget::Creation::Loading, platform_);
    field_->setObjectName(ToQString(record.name));
    SetTag(field_, record.tag);
    field_->setGeometry(Place(record));
    return field_->control();
  }
  void SizeField(const ControlRecord& record) override {
    if (waiting_ != nullptr) waiting_->setBuddy(field_);
    waiting_ = nullptr;
    Finish(record, field_);
  }
  void MakeButton(const ControlRecord& record) override {
    auto* button = new QPushButton(ButtonText(ToQString(record.name)), Holder());
    button->setObjectName(ToQString(record.name));
    SetTag(button, record.tag);
    button->setAutoDefault(false);
    waiting_ = nullptr;
    Finish(record, button);
  }
  void MakeLabel(const ControlRecord& record, const FontRef&) override {
    auto* label = new QLabel(ToQString(record.caption), Holder());
    label->setObjectName(ToQString(record.name));
    if (record.font) label->setFont(qt::ToQFont(*record.font));
    label->setFocusPolicy(Qt::NoFocus);
    waiting_ = label;
    Finish(record, label);
  }

  // As much room on the right and below as on the left and above.
  QSize Extent() const {
    if (view_.entries_.empty()) return {320, 200};
    return {right_ + std::max(marginX_, 8), bottom_ + std::max(marginY_, 8)};
  }

 private:
  QRect Place(const ControlRecord& r) const {
    return {ToPixels(r.left, dpiX_), ToPixels(r.top, dpiY_), ToPixels(r.width, dpiX_), ToPixels(r.height, dpiY_)};
  }
  // The parent of the next control.
  QWidget* Holder() {
    if (!layered_) return &view_;
    if (view_.entries_.size() % kLayerSize == 0) view_.layers_.push_back(new Layer(&view_));
    return view_.layers_.back();
  }
  void Finish(const ControlRecord& record, QWidget* widget) {
    const QRect place = Place(record);
    widget->setGeometry(place);
    if (widget->focusPolicy() != Qt::NoFocus) {
      if (previous_ != nullptr) QWidget::setTabOrder(previous_, widget);
      previous_ = widget;
    }
    right_ = std::max(right_, place.right() + 1);
    bottom_ = std::max(bottom_, place.bottom() + 1);
    marginX_ = marginX_ < 0 ? place.left() : std::min(marginX_, place.left());
    marginY_ = marginY_ < 0 ? place.top() : std::min(marginY_, place.top());
    view_.entries_.push_back({persistence::Outline(record), widget, place, recordform::FormFileEntry(record)});
  }

  FormView& view_;
  const Platform& platform_;
  const bool layered_;
  const int dpiX_, dpiY_;
  KivInputWidget* field_ = nullptr;  // the field being made
  QWidget* previous_ = nullptr;      // the last control in tab order
  QLabel* waiting_ = nullptr;        // a label whose field may come next
  int right_ = 0, bottom_ = 0, marginX_ = -1, marginY_ = -1;
};

FormView::FormView(const FormDocument& doc, const Platform& platform, const std::string& fileLabel, QWidget* parent)
    : QWidget(parent), caption_(doc.caption), locale_(doc.locale), record_(doc.record) {
  entries_.reserve(doc.controls.size());
  Builder builder(*this, platform, doc.controls.size());
  persistence::BuildControls(doc, builder, fileLabel);
  extent_ = builder.Extent();
  for (Layer* layer : layers_) layer->Watch();
  for (KivInputWidget* field : Fields()) Watch(field);
  // Each new widget has a polish request posted; a button's asks its parent
  // for a new layout when that parent is visible, and Qt compares each such
  // request with every event in the queue. Taken now, while the view is not
  // shown yet, they ask nothing (100,000 buttons took half a minute so).
  QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
}

void FormView::resizeEvent(QResizeEvent* event) {
  for (Layer* layer : layers_) layer->setGeometry(rect());
  QWidget::resizeEvent(event);
}

FormView::~FormView() {
  // The fields outlive this object's own part (QWidget deletes them): they
  // must not reach it meanwhile.
  for (KivInputWidget* field : Fields()) disconnect(field, nullptr, this, nullptr);
}

void FormView::Watch(KivInputWidget* field) {
  field->installEventFilter(this);
  connect(field, &KivInputWidget::changed, this, [this] {
    if (recordform::ChangesFormFile(recordform::FieldNotice::Edited, {}, recordsKept_)) emit edited();
  });
  connect(field, &KivInputWidget::propertyChanged, this, [this](const QString& name) {
    if (recordform::ChangesFormFile(recordform::FieldNotice::Announced, FromQString(name), recordsKept_)) emit edited();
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
    ControlRecord r = persistence::Outline(e.record);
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
      e.fileEntry.Keep(r, recordsKept_);
    }
    doc.controls.push_back(std::move(r));
  }
  return doc;
}

}  // namespace kiv::formrunner
