#include "apps/host/qt/QtFront.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <kivinput/binding/ConnectionPoint.h>
#include <kivinput/headless/FormBuilder.h>
#include <kivinput/headless/FormStorage.h>
#include <kivinput/platform/interfaces/Keys.h>
#include <kivinput/qt/KivInputWidget.h>
#include <kivinput/qt/QtClipboard.h>
#include <kivinput/qt/QtConversions.h>
#include "apps/host/Script.h"
#include "apps/host/ValueLiterals.h"

namespace kiv::host {

namespace {

bool NameMatches(const QWidget* w, std::string_view wanted) {
  return IsValidUtf8(wanted) && EqualsIgnoringAsciiCase(qt::FromQString(w->objectName()), FromUtf8(wanted));
}

// New controls stand in one column, a field's height and a gap apart (pixels).
constexpr int kColumnLeft = 8;
constexpr int kRowStep = 28;

}  // namespace

// The form's window; its focus chain is what `tab` follows.
class QtFront::Window final : public QWidget {
 public:
  bool MoveFocus(bool next) { return focusNextPrevChild(next); }
};

// One KivInputWidget: its control's events through a connection point, as
// the headless form's fields have them.
class QtFront::Field final : public FrontField {
 public:
  Field(QtFront& front, QWidget* window, const Text& name, const Text& tag, qt::KivInputWidget::Creation creation)
      : front_(front),
        name_(name),
        widget_(new qt::KivInputWidget(window, creation, front.platform_)),
        transcript_(front.out_, *front.platform_.locale, name),
        dispatch_(std::make_shared<KivInputDispatch>(widget_->control())) {
    widget_->setObjectName(qt::ToQString(name));
    widget_->setProperty("tag", qt::ToQString(tag));
    widget_->show();
    transcript_.StandBetween(widget_->box(), widget_->engineEvents());
    // Direct connections: the handlers' assignments reach the field.
    IControlEvents& events = transcript_.Events();
    QObject::connect(widget_, &qt::KivInputWidget::keyDown, [&events](qt::KeyArgs* k) {
      events.KeyDown(k->keyCode, k->shift);
    });
    QObject::connect(widget_, &qt::KivInputWidget::keyPress, [&events](qt::KeyPressArgs* k) {
      events.KeyPress(k->keyAscii);
    });
    QObject::connect(widget_, &qt::KivInputWidget::keyUp, [&events](qt::KeyArgs* k) {
      events.KeyUp(k->keyCode, k->shift);
    });
    QObject::connect(widget_, &qt::KivInputWidget::changed, [&events] { events.Change(); });
    QObject::connect(widget_, &qt::KivInputWidget::error, [&events](qt::ErrorArgs* e) {
      Text code = qt::FromQString(e->code);
      Text message = qt::FromQString(e->message);
      events.Error(code, message);
      e->code = qt::ToQString(code);
      e->message = qt::ToQString(message);
    });
    // A failure inside a Qt event, as "DESCRIPTION (NUMBER)".
    QObject::connect(widget_, &qt::KivInputWidget::failureReported, [this](const QString& text) {
      const qsizetype open = text.lastIndexOf(QStringLiteral(" ("));
      bool ok = false;
      const int number = open < 0 ? 0 : text.mid(open + 2, text.size() - open - 3).toInt(&ok);
      front_.failures_.emplace_back(static_cast<ErrorCode>(ok ? number : 0),
                                    (ok ? text.left(open) : text).toStdString());
    });
    QObject::connect(widget_, &qt::KivInputWidget::propertyChanged, [this](const QString& property) {
      front_.out_.Line("notify " + ToUtf8(name_) + " " + property.toStdString());
    });
  }

  ~Field() {
    dispatch_->Disconnect();
    if (widget_ != nullptr) {
      transcript_.Leave(widget_->box(), nullptr);
      delete widget_;
    }
  }

  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  qt::KivInputWidget* Widget() const { return widget_; }

  Text ControlName() const override { return name_; }
  const std::shared_ptr<KivInputDispatch>& SharedDispatch() override { return dispatch_; }
  KivInput& Control() override { return widget_->control(); }
  MaskedEditBox& Box() override { return widget_->box(); }
  void AddHandler(std::int32_t eventDispid, std::size_t argIndex, Variant value) override {
    transcript_.AddHandler(eventDispid, argIndex, std::move(value));
  }
  // The host's code stays with the names when a loaded form replaces this one.
  void CopyHandlersFrom(const Field& other) { transcript_.CopyHandlersFrom(other.transcript_); }

 private:
  QtFront& front_;
  Text name_;
  QPointer<qt::KivInputWidget> widget_;
  FieldTranscript transcript_;
  std::shared_ptr<KivInputDispatch> dispatch_;
};

// A QPushButton; the window's site tells it when the form's focus arrives.
class QtFront::Button final : public qt::ISiteField {
 public:
  Button(QtFront& front, QWidget* window, const Text& name, const Text& tag)
      : front_(front), name_(ToUtf8(name)), widget_(new QPushButton(qt::ToQString(name), window)) {
    widget_->setObjectName(qt::ToQString(name));
    widget_->setProperty("tag", qt::ToQString(tag));
    widget_->show();
    qt::FormSite::For(widget_).Attach(widget_, this);
    QObject::connect(widget_, &QPushButton::clicked, [this] { front_.out_.Line("event " + name_ + ".Click"); });
  }

  ~Button() override {
    if (widget_ != nullptr) {
      qt::FormSite::For(widget_).Detach(widget_);
      delete widget_;
    }
  }

  Button(const Button&) = delete;
  Button& operator=(const Button&) = delete;

  QPushButton* Widget() const { return widget_; }

  void SiteFocusArrived() override { front_.out_.Line("focus " + name_); }
  void SiteFocusLeft() override {}
  void SiteKeyArrived(const KeyStroke& key) override {
    const QString text = key.ch != 0 ? QString(QChar(key.ch)) : QString();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget_, &press);
    if (widget_ != nullptr) QCoreApplication::sendEvent(widget_, &release);
  }

 private:
  QtFront& front_;
  std::string name_;
  QPointer<QPushButton> widget_;
};

// One window with its controls; the controls go before the window.
struct QtFront::Form {
  std::unique_ptr<Window> window = std::make_unique<Window>();
  std::vector<std::unique_ptr<Field>> fields;
  std::vector<std::unique_ptr<Button>> buttons;
  std::vector<QWidget*> order;  // every control, in tab order
  persistence::FormFrame frame;  // a loaded file's labels, locale and record, written back by a save

  Field* FieldOf(const QWidget* w) {
    for (auto& f : fields) {
      if (f->Widget() == w) return f.get();
    }
    return nullptr;
  }
};

// Watches for the fields' message boxes: writes each one's line and clicks
// the button of the script's answer.
class QtFront::Answerer {
 public:
  explicit Answerer(QtFront& front) : front_(front) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) {
      CloseForm(qobject_cast<QDialog*>(modal));
      return;
    }
    if (!box->isVisible() || box == answered_) return;
    answered_ = box;
    int style = 0;
    switch (box->icon()) {
      case QMessageBox::Critical: style = 16; break;
      case QMessageBox::Question: style = 32; break;
      case QMessageBox::Warning: style = 48; break;
      case QMessageBox::Information: style = 64; break;
      default: break;
    }
    const QMessageBox::StandardButtons b = box->standardButtons();
    if (b == (QMessageBox::Ok | QMessageBox::Cancel)) style += 1;
    if (b == (QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore)) style += 2;
    if (b == (QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) style += 3;
    if (b == (QMessageBox::Yes | QMessageBox::No)) style += 4;
    if (b == (QMessageBox::Retry | QMessageBox::Cancel)) style += 5;
    // The caption shows when the control gave one: the site's own is the window's.
    const QString title = box->windowTitle();
    const std::string caption =
        title == front_.form_->window->windowTitle() ? "" : " caption=" + Quote(title.toStdString());
    front_.out_.Line("msgbox style=" + std::to_string(style) + caption + " " + Quote(box->text().toStdString()));
    QMessageBox::StandardButton wanted = QMessageBox::NoButton;
    switch (front_.answer_) {
      case 1: wanted = QMessageBox::Ok; break;
      case 2: wanted = QMessageBox::Cancel; break;
      case 3: wanted = QMessageBox::Abort; break;
      case 4: wanted = QMessageBox::Retry; break;
      case 5: wanted = QMessageBox::Ignore; break;
      case 6: wanted = QMessageBox::Yes; break;
      case 7: wanted = QMessageBox::No; break;
      default: break;
    }
    QAbstractButton* button = box->button(wanted);
    if (button == nullptr) button = box->escapeButton();
    if (button != nullptr) {
      button->click();
    } else {
      box->reject();
    }
  }

  // A field's modal form (the about box) is written as the headless form
  // writes it, "show NAME", and closed with its default button, as its user
  // would close it; a form without one is rejected.
  void CloseForm(QDialog* form) {
    if (form == nullptr || !form->isVisible() || form == closed_) return;
    if (form->parentWidget() != front_.form_->window.get()) return;  // not a field's
    closed_ = form;
    front_.out_.Line("show " + form->objectName().toStdString());
    for (auto* button : form->findChildren<QPushButton*>()) {
      if (button->isDefault() && button->isEnabled()) {
        button->click();
        return;
      }
    }
    form->reject();
  }

  QtFront& front_;
  QTimer timer_;
  QPointer<QMessageBox> answered_;
  QPointer<QDialog> closed_;
};

QtFront::QtFront(Transcript& out, const Platform& platform)
    : out_(out), platform_(platform), form_(std::make_unique<Form>()) {
  form_->window->setWindowTitle(QStringLiteral("Form1"));
  Activate(*form_);
  answerer_ = std::make_unique<Answerer>(*this);
  clipboard_ = std::make_unique<qt::QtClipboard>();
  Settle();
}

QtFront::~QtFront() {
  answerer_.reset();
  form_.reset();
}

void QtFront::Activate(Form& form) {
  form.window->resize(std::max(form.window->childrenRect().right() + kColumnLeft, 320),
                      std::max(form.window->childrenRect().bottom() + kColumnLeft, 240));
  // The window itself holds the focus at first: no control has it until a
  // command gives it one, as on the headless form.
  form.window->setFocus();
  form.window->show();
  form.window->activateWindow();
  // Offscreen the window is active at once; elsewhere the fields get no focus until it is.
  if (!QTest::qWaitForWindowActive(form.window.get())) qWarning("kivinput-host: the window did not become active");
  Settle();
}

void QtFront::AddKivInput(const Text& name, const Text& tag) {
  auto f = std::make_unique<Field>(*this, form_->window.get(), name, tag, qt::KivInputWidget::Creation::NewControl);
  f->Widget()->move(kColumnLeft, kColumnLeft + static_cast<int>(form_->order.size()) * kRowStep);
  f->Widget()->setDesignMode(designMode_);
  form_->order.push_back(f->Widget());
  form_->fields.push_back(std::move(f));
  Settle();
}

void QtFront::AddButton(const Text& name, const Text& tag) {
  auto b = std::make_unique<Button>(*this, form_->window.get(), name, tag);
  b->Widget()->move(kColumnLeft, kColumnLeft + static_cast<int>(form_->order.size()) * kRowStep);
  form_->order.push_back(b->Widget());
  form_->buttons.push_back(std::move(b));
  Settle();
}

namespace {
constexpr double kTwipsPerPixel = 15;
int Pixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
double Twips(int pixels) { return pixels * kTwipsPerPixel; }
}  // namespace

void QtFront::Save(const std::filesystem::path& file, const DocumentRule& rule) {
  const std::string label = file.string();
  form_->frame.caption = qt::FromQString(form_->window->windowTitle());
  persistence::FormDocument doc =
      persistence::CaptureDocument(form_->frame, form_->order.size(), [&](std::size_t i) {
        QWidget* w = form_->order[i];
        Field* field = form_->FieldOf(w);
        persistence::ControlRecord record{
            Text(field != nullptr ? persistence::kKivInputClass : persistence::kCommandButtonClass),
            qt::FromQString(w->objectName()),
            qt::FromQString(w->property("tag").toString()),
            Twips(w->x()),
            Twips(w->y()),
            Twips(w->width()),
            Twips(w->height()),
            {}};
        if (field != nullptr) persistence::SaveFieldSettings(field->Control(), record, label);
        return record;
      });
  WriteForm(doc, file, rule);
}

// A new form's window and controls for a document; a field takes the host
// handlers of the old form's field of its name.
class QtFront::Builder final : public persistence::IFormFactory {
 public:
  Builder(QtFront& front, Form& form) : front_(front), form_(form) {}

  KivInput& MakeField(const persistence::ControlRecord& record) override {
    auto f = std::make_unique<Field>(front_, form_.window.get(), record.name, record.tag,
                                     qt::KivInputWidget::Creation::Loading);
    f->Widget()->move(Place(record).topLeft());
    f->Widget()->setDesignMode(front_.designMode_);
    if (auto* old = static_cast<Field*>(front_.FindField(ToUtf8(record.name)))) f->CopyHandlersFrom(*old);
    form_.order.push_back(f->Widget());
    form_.fields.push_back(std::move(f));
    return form_.fields.back()->Control();
  }
  void SizeField(const persistence::ControlRecord& record) override {
    form_.fields.back()->Widget()->resize(Place(record).size());
  }
  void MakeButton(const persistence::ControlRecord& record) override {
    auto b = std::make_unique<Button>(front_, form_.window.get(), record.name, record.tag);
    b->Widget()->setGeometry(Place(record));
    form_.order.push_back(b->Widget());
    form_.buttons.push_back(std::move(b));
  }
  void MakeLabel(const persistence::ControlRecord& record, const FontRef&) override {
    auto* l = new QLabel(qt::ToQString(record.caption), form_.window.get());
    l->setGeometry(Place(record));
    if (record.font) l->setFont(qt::ToQFont(*record.font));
  }

 private:
  static QRect Place(const persistence::ControlRecord& r) {
    return {Pixels(r.left), Pixels(r.top), Pixels(r.width), Pixels(r.height)};
  }

  QtFront& front_;
  Form& form_;
};

void QtFront::Load(const persistence::FormDocument& doc, const std::string& label) {
  auto form = std::make_unique<Form>();
  form->window->setWindowTitle(qt::ToQString(doc.caption));
  Builder builder(*this, *form);
  form->frame = persistence::BuildControls(doc, builder, label);
  Activate(*form);
  std::unique_ptr<Form> old = std::exchange(form_, std::move(form));
  old.reset();
  Settle();
}

bool QtFront::HasControl(std::string_view name) { return FindField(name) != nullptr || FindButton(name) != nullptr; }

FrontField* QtFront::FindField(std::string_view name) {
  for (auto& f : form_->fields) {
    if (NameMatches(f->Widget(), name)) return f.get();
  }
  return nullptr;
}

QtFront::Button* QtFront::FindButton(std::string_view name) {
  for (auto& b : form_->buttons) {
    if (NameMatches(b->Widget(), name)) return b.get();
  }
  return nullptr;
}

std::optional<Text> QtFront::ButtonTag(std::string_view name) {
  if (Button* b = FindButton(name)) return qt::FromQString(b->Widget()->property("tag").toString());
  return std::nullopt;
}

std::optional<bool> QtFront::ButtonEnabled(std::string_view name) {
  if (Button* b = FindButton(name)) return b->Widget()->isEnabled();
  return std::nullopt;
}

bool QtFront::SetButtonTag(std::string_view name, const Text& tag) {
  Button* b = FindButton(name);
  if (b != nullptr) b->Widget()->setProperty("tag", qt::ToQString(tag));
  return b != nullptr;
}

bool QtFront::SetButtonEnabled(std::string_view name, bool enabled) {
  Button* b = FindButton(name);
  if (b != nullptr) b->Widget()->setEnabled(enabled);
  return b != nullptr;
}

IClipboard& QtFront::Clipboard() { return *clipboard_; }

void QtFront::SetCaption(const Text& caption) { form_->window->setWindowTitle(qt::ToQString(caption)); }

void QtFront::SetDesignMode(bool design) {
  designMode_ = design;
  for (auto& f : form_->fields) f->Widget()->setDesignMode(design);
}

template <class Input>
void QtFront::Deliver(bool toolkit, Input&& input) {
  const std::size_t before = failures_.size();
  input();
  if (!toolkit && failures_.size() > before) {
    PlatformError first = failures_[before];
    failures_.erase(failures_.begin() + static_cast<std::ptrdiff_t>(before), failures_.end());
    throw first;
  }
}

void QtFront::Focus(std::string_view name, bool toolkit) {
  QWidget* target = nullptr;
  if (auto* f = static_cast<Field*>(FindField(name))) target = f->Widget();
  if (Button* b = FindButton(name)) target = b->Widget();
  Deliver(toolkit, [&] {
    target->setFocus(Qt::MouseFocusReason);
    Settle();
  });
}

void QtFront::Tab(bool backwards, bool toolkit) {
  Deliver(toolkit, [&] {
    form_->window->MoveFocus(!backwards);
    Settle();
  });
}

namespace {

// The Qt key of a virtual-key number (kivinput/platform/interfaces/Keys.h).
int QtKeyOf(std::int16_t vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
  if (vk >= vk::F1 && vk <= vk::F12) return Qt::Key_F1 + (vk - vk::F1);
  switch (vk) {
    case vk::Return: return Qt::Key_Return;
    case vk::Back: return Qt::Key_Backspace;
    case vk::Delete: return Qt::Key_Delete;
    case vk::Insert: return Qt::Key_Insert;
    case vk::Escape: return Qt::Key_Escape;
    case vk::Space: return Qt::Key_Space;
    case vk::Left: return Qt::Key_Left;
    case vk::Right: return Qt::Key_Right;
    case vk::Up: return Qt::Key_Up;
    case vk::Down: return Qt::Key_Down;
    case vk::Home: return Qt::Key_Home;
    case vk::End: return Qt::Key_End;
    case vk::PageUp: return Qt::Key_PageUp;
    case vk::PageDown: return Qt::Key_PageDown;
    default: return Qt::Key_unknown;
  }
}

// The Qt key a keyboard reports for a typed character.
int QtKeyOfChar(char16_t ch) {
  if (ch >= 'a' && ch <= 'z') return Qt::Key_A + (ch - 'a');
  if (ch >= 0x20 && ch < 0x7F) return ch;  // Qt's keys of the printable ASCII characters are their codes
  if (ch == '\r') return Qt::Key_Return;
  if (ch == '\b') return Qt::Key_Backspace;
  if (ch == 0x1B) return Qt::Key_Escape;
  return Qt::Key_unknown;
}

}  // namespace

void QtFront::SendKey(int qtKey, int modifiers, char16_t ch) {
  // A modal form closed by a host's call (the about box) leaves the window
  // inactive until the event loop runs: its focus widget takes the key.
  if (QApplication::activeWindow() == nullptr) Settle();
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr) target = form_->window.get();
  const QString text = ch != 0 ? QString(QChar(ch)) : QString();
  const auto mods = Qt::KeyboardModifiers(modifiers);
  QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
  QCoreApplication::sendEvent(target, &press);
  Settle();
  QWidget* now = QApplication::focusWidget();
  QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
  QCoreApplication::sendEvent(now != nullptr ? now : form_->window.get(), &release);
  Settle();
}

void QtFront::PressKey(const KeyChord& key, bool toolkit) {
  if (key.keyCode == vk::Tab && (key.shift & ~keymod::Shift) == 0) {
    Tab((key.shift & keymod::Shift) != 0, toolkit);
    return;
  }
  int modifiers = 0;
  if ((key.shift & keymod::Shift) != 0) modifiers |= Qt::ShiftModifier;
  if ((key.shift & keymod::Ctrl) != 0) modifiers |= Qt::ControlModifier;
  if ((key.shift & keymod::Alt) != 0) modifiers |= Qt::AltModifier;
  Deliver(toolkit, [&] { SendKey(QtKeyOf(key.keyCode), modifiers, key.ch); });
}

void QtFront::Type(TextView text, bool toolkit) {
  Deliver(toolkit, [&] {
    // Upper-case letters as with Caps Lock: no Shift held, as the headless form types them.
    for (const char16_t ch : text) SendKey(QtKeyOfChar(ch), 0, ch);
  });
}

void QtFront::Idle() { Settle(); }

bool QtFront::Press(std::string_view name, bool toolkit) {
  Button* button = FindButton(name);
  if (button == nullptr) return false;
  Focus(name, toolkit);
  if (QApplication::focusWidget() != button->Widget()) return false;
  Deliver(toolkit, [&] {
    button->Widget()->click();
    Settle();
  });
  return true;
}

std::vector<FrontField*> QtFront::Fields() {
  std::vector<FrontField*> fields;
  for (QWidget* w : form_->order) {
    if (Field* f = form_->FieldOf(w)) fields.push_back(f);
  }
  return fields;
}

std::vector<PlatformError> QtFront::TakeFailures() { return std::exchange(failures_, {}); }

void QtFront::Settle() {
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // A closed message box gives the activation back to the form, as a
    // window manager does (the offscreen platform leaves no window active).
    if (QApplication::activeWindow() == nullptr && QApplication::activeModalWidget() == nullptr) {
      form_->window->activateWindow();
    }
  }
}

QtApplication::QtApplication() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  static int argc = 1;
  static char name[] = "kivinput-host";
  static char* argv[] = {name, nullptr};
  app_ = std::make_unique<QApplication>(argc, argv);
}

QtApplication::~QtApplication() = default;

}  // namespace kiv::host
