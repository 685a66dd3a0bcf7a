#include <kivinput/qt/FormSite.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QVariant>

#include <kivinput/platform/container/KeySequence.h>
#include <kivinput/qt/QtConversions.h>

namespace kiv::qt {

// One widget of the window as the coordinator sees it. A field's focus events
// and keys go to the field; another widget's focus events need nothing, and a
// queued key is sent to it as a Qt key event.
class FormSite::Participant final : public IFocusParticipant {
 public:
  explicit Participant(QWidget* w) : widget(w) {}

  Text FocusName() const override { return widget != nullptr ? NameOf(widget) : Text(); }
  bool CanFocus() override {
    return widget != nullptr && widget->isEnabled() && widget->isVisibleTo(widget->window()) &&
           widget->focusPolicy() != Qt::NoFocus;
  }
  void FocusArrived() override {
    if (field != nullptr) field->SiteFocusArrived();
  }
  void FocusLeft() override {
    if (field != nullptr) field->SiteFocusLeft();
  }
  void KeyArrived(const KeyStroke& key) override {
    if (field != nullptr) {
      field->SiteKeyArrived(key);
    } else if (widget != nullptr) {
      const QString text = key.ch != 0 ? QString(QChar(key.ch)) : QString();
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
      QCoreApplication::sendEvent(widget, &press);
      if (widget != nullptr) QCoreApplication::sendEvent(widget, &release);
    }
  }

  QPointer<QWidget> widget;
  ISiteField* field = nullptr;
};

namespace {

// The site of each window that has one. Looking among the window's children
// instead would cost each of a thousand fields a walk over all the others.
QHash<const QWidget*, FormSite*>& Sites() {
  static QHash<const QWidget*, FormSite*> sites;
  return sites;
}

}  // namespace

FormSite& FormSite::For(QWidget* widget) {
  QWidget* window = widget->window();
  if (FormSite* site = Sites().value(window)) return *site;
  return *new FormSite(window);
}

// Not a child of the window, which would delete it under a call still using
// it: the window's destroyed() comes before its children go.
FormSite::FormSite(QWidget* window) : window_(window), adapter_(*this, *this, *this, NameOf(window)) {
  setObjectName(QStringLiteral("kivinputFormSite"));
  window_->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, &FormSite::OnFocusChanged);
  connect(window_, &QObject::destroyed, this, &FormSite::WindowGone);
  Sites().insert(window_, this);
}

FormSite::~FormSite() {
  if (window_ != nullptr) Sites().remove(window_);
}

void FormSite::WindowGone() {
  Sites().remove(window_);
  window_ = nullptr;
  adapter_.Close();  // deletes the site once no call into it is under way
}

void FormSite::Post(std::function<void()> call) {
  QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

FormSite::Participant& FormSite::Make(QWidget* widget) {
  Participant& p = owned_.emplace_back(widget);
  participants_.insert(widget, &p);
  return p;
}

IFocusParticipant& FormSite::ParticipantOf(QWidget* widget) {
  if (Participant* p = participants_.value(widget)) return *p;
  Participant& p = Make(widget);
  connect(widget, &QObject::destroyed, this, [this, widget] { Detach(widget); });
  return p;
}

void FormSite::Attach(QWidget* widget, ISiteField* field, Departure departure) {
  Participant* p = participants_.value(widget);
  if (p == nullptr) {
    // A connection costs a widget about 340 bytes of Qt's: a form's
    // thousand fields, which tell their going themselves, make none.
    if (departure == Departure::Announced) {
      p = &Make(widget);
    } else {
      p = &static_cast<Participant&>(ParticipantOf(widget));
    }
  }
  p->field = field;
}

void FormSite::Detach(QWidget* widget) {
  if (Participant* p = participants_.take(widget)) {
    p->field = nullptr;
    p->widget = nullptr;
    adapter_.Forget(*p);
  }
}

void FormSite::OnFocusChanged(QWidget* /*old*/, QWidget* now) {
  // Only moves inside this window are moves of the form; a popup, a message
  // box or another window taking the keyboard deactivates it instead.
  if (now == nullptr || window_ == nullptr || now->window() != window_) return;
  adapter_.ToolkitMoved(ParticipantOf(now));
}

void FormSite::SetFocus(QWidget* widget) {
  if (window_ == nullptr) return;
  adapter_.SetFocus(ParticipantOf(widget));
}

bool FormSite::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)) {
    adapter_.WindowActivated(event->type() == QEvent::WindowActivate);
  }
  return QObject::eventFilter(watched, event);
}

void FormSite::ReportCurrent() noexcept { Report(CurrentFailure()); }

void FormSite::Report(const PlatformError& failure) {
  const QString text = Describe(failure);
  qWarning("KivInput: %s", qUtf8Printable(text));
  emit failureReported(text);
}

namespace {

// The buttons of a message box style with the answer each gives.
struct Choice {
  QMessageBox::StandardButton button;
  std::int32_t answer;
};

std::vector<Choice> ChoicesOf(std::int32_t style) {
  switch (style & 0x7) {
    case 1: return {{QMessageBox::Ok, 1}, {QMessageBox::Cancel, 2}};
    case 2: return {{QMessageBox::Abort, 3}, {QMessageBox::Retry, 4}, {QMessageBox::Ignore, 5}};
    case 3: return {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}, {QMessageBox::Cancel, 2}};
    case 4: return {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}};
    case 5: return {{QMessageBox::Retry, 4}, {QMessageBox::Cancel, 2}};
    default: return {{QMessageBox::Ok, 1}};
  }
}

}  // namespace

std::int32_t FormSite::ShowMessage(const Text& prompt, std::int32_t style, const Text& caption) {
  const std::vector<Choice> choices = ChoicesOf(style);
  // The cancelling answer: the box closed by the window's close button or
  // Escape, or gone with its window.
  const std::int32_t cancelled = choices.size() > 1 ? choices.back().answer : choices.front().answer;
  const Busy busy(adapter_);
  if (window_ == nullptr) return cancelled;
  // On the heap: a window deleted while the box is open deletes its
  // children, the box among them, and the pointer then reads null.
  QPointer<QMessageBox> box = new QMessageBox(window_);
  box->setObjectName(QStringLiteral("kivinputMessageBox"));
  box->setTextFormat(Qt::PlainText);
  box->setText(ToQString(prompt));
  QString title = ToQString(caption);
  if (title.isEmpty()) title = window_->windowTitle();
  if (title.isEmpty()) title = QStringLiteral("KivInput");
  box->setWindowTitle(title);
  switch (style & 0x70) {
    case 16: box->setIcon(QMessageBox::Critical); break;
    case 32: box->setIcon(QMessageBox::Question); break;
    case 48: box->setIcon(QMessageBox::Warning); break;
    case 64: box->setIcon(QMessageBox::Information); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
  }
  QMessageBox::StandardButtons buttons;
  for (const Choice& c : choices) buttons |= c.button;
  box->setStandardButtons(buttons);
  box->setDefaultButton(choices.front().button);
  const int clicked = box->exec();
  delete box.data();
  for (const Choice& c : choices) {
    if (c.button == clicked) return c.answer;
  }
  return cancelled;
}

void FormSite::SendKeys(const Text& keys, bool wait) {
  const Busy busy(adapter_);
  if (window_ == nullptr) return;
  const std::vector<KeyStroke> strokes = ParseKeys(keys);
  adapter_.SendKeys(strokes, wait);
}

IControlView& FormSite::ActiveControl() {
  if (window_ == nullptr) Raise(ErrorCode::ObjectRequired, "Object required: the window is gone");
  QWidget* focus = window_->focusWidget();
  if (focus == nullptr) {
    Raise(ErrorCode::ObjectRequired,
          "Object required: no widget of window \"" + ToUtf8(NameOf(window_)) + "\" has the focus");
  }
  active_.widget = focus;
  return active_;
}

Text FormSite::WidgetView::Name() {
  if (widget == nullptr) Raise(ErrorCode::ObjectRequired, "Object required: the focused widget is gone");
  return NameOf(widget);
}

Text FormSite::WidgetView::Tag() {
  if (widget == nullptr) Raise(ErrorCode::ObjectRequired, "Object required: the focused widget is gone");
  return TagOf(widget);
}

Text FormSite::NameOf(const QWidget* widget) {
  const QString name = widget->objectName();
  if (!name.isEmpty()) return FromQString(name);
  return FromQString(QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('@') +
                     QString::number(reinterpret_cast<quintptr>(widget), 16));
}

Text FormSite::TagOf(const QWidget* widget) { return FromQString(widget->property("tag").toString()); }

IFocusParticipant* FormSite::NextInTabOrder(const IFocusParticipant* from, bool backwards) {
  if (window_ == nullptr) return nullptr;
  const auto* p = static_cast<const Participant*>(from);
  QWidget* start = p != nullptr && p->widget != nullptr ? p->widget.data() : window_;
  QWidget* w = start;
  // Qt's focus chain is a ring through every widget of the window.
  for (int guard = 0; guard < 100000; ++guard) {
    w = backwards ? w->previousInFocusChain() : w->nextInFocusChain();
    if (w == nullptr || w == start) break;
    if (w->window() != window_ || w->focusProxy() != nullptr) continue;
    if ((w->focusPolicy() & Qt::TabFocus) == 0 || !w->isEnabled() || !w->isVisibleTo(window_)) continue;
    return &ParticipantOf(w);
  }
  return nullptr;
}

void FormSite::MoveToolkitFocus(IFocusParticipant& to) {
  auto& p = static_cast<Participant&>(to);
  if (p.widget != nullptr) p.widget->setFocus(Qt::TabFocusReason);
}

}  // namespace kiv::qt
