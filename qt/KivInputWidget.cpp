#include <kivinput/qt/KivInputWidget.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaProperty>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QTimerEvent>

#include <kivinput/messages/Catalogue.h>
#include <kivinput/qt/FieldAccessible.h>
#include <kivinput/qt/QtConversions.h>
#include "qt/FieldCore.h"
#include "qt/KeyMap.h"

namespace kiv::qt {

namespace {

// Keys the field delivers to the engine and then leaves to its parents (a
// dialog's Escape, a form's arrow keys and function keys).
bool ParentsMayUse(int key) {
  switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return key >= Qt::Key_F1 && key <= Qt::Key_F35;
  }
}

// In right-to-left text the arrow keys move the caret as they point, as in a
// line edit: Left goes on through the text, Right back.
int VisualArrow(int key, Qt::LayoutDirection direction) {
  if (direction != Qt::RightToLeft) return key;
  if (key == Qt::Key_Left) return Qt::Key_Right;
  if (key == Qt::Key_Right) return Qt::Key_Left;
  return key;
}

// The notify signal of a property by its name, for a class (the field's or
// a subclass's); invalid when it has none. Each change of a setting asks,
// and a form's load makes many, so the answers are kept: a class's
// properties never change. A class is known by its meta-object and its name
// (a plugin unloaded could leave its address to another class). Widgets live
// on the GUI thread alone.
QMetaMethod NotifySignalOf(const QMetaObject* meta, const QString& name) {
  struct Known {
    QByteArray className;
    QHash<QString, QMetaMethod> notifies;
  };
  static QHash<const QMetaObject*, Known> known;
  Known& entry = known[meta];
  if (entry.className != meta->className()) entry = Known{QByteArray(meta->className()), {}};
  QHash<QString, QMetaMethod>& ofClass = entry.notifies;
  const auto found = ofClass.constFind(name);
  if (found != ofClass.constEnd()) return *found;
  QMetaMethod signal;
  const int index = meta->indexOfProperty(name.toLatin1().constData());
  if (index >= 0) {
    const QMetaProperty p = meta->property(index);
    if (p.hasNotifySignal()) signal = p.notifySignal();
  }
  ofClass.insert(name, signal);
  return signal;
}

}  // namespace

// Each entry into the control or the engine holds the parts (`core`) and
// reaches this widget again only after asking whether it still exists.

void KivInputWidget::Guard(const std::function<void()>& op) noexcept {
  const std::shared_ptr<FieldCore> core = core_;
  core->Guard(op);
}

void KivInputWidget::Run(const std::function<void(FieldCore&)>& op) noexcept {
  const std::shared_ptr<FieldCore> core = core_;
  ++userEdits_;
  Site().ToolkitEvent([&] { core->Guard([&] { op(*core); }); });
  if (core->Widget() != nullptr) --userEdits_;
}

QVariant KivInputWidget::Read(const std::function<QVariant()>& get) noexcept {
  const std::shared_ptr<FieldCore> core = core_;
  try {
    return get();
  } catch (...) {
    core->ReportCurrent();
    return {};
  }
}

void KivInputWidget::ReportCurrent() noexcept { core_->ReportCurrent(); }

void KivInputWidget::setMessageLanguage(const QString& code) {
  const IMessageCatalogue* catalogue = code.isEmpty() ? nullptr : messages::BuiltInMessages(code.toStdString());
  if (!code.isEmpty() && catalogue == nullptr) {
    Report(PlatformError(ErrorCode::InvalidPropertyValue,
                         "Invalid property value: messageLanguage \"" + code.toStdString() +
                             "\" is no language the field has messages in"));
    return;
  }
  core_->messages.own_ = catalogue;
  if (messageLanguage() == code) return;
  More().messageLanguage = code;
  emit messageLanguageChanged();
}

void KivInputWidget::Report(const PlatformError& failure) {
  const QPointer<KivInputWidget> self(this);
  Site().Report(failure);  // a handler of the window's report may delete the field
  if (self != nullptr) emit failureReported(Describe(failure));
}

KivInputWidget::KivInputWidget(QWidget* parent, Creation creation, const Platform& platform)
    : QWidget(parent),
      core_(std::make_shared<FieldCore>(*this, platform)),
      box_(core_->Box()) {
  InstallFieldAccessibility();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAttribute(Qt::WA_KeyCompression, false);
  // No setCursor here: a cursor of its own costs a widget Qt's extra data
  // (about 160 bytes), so the field takes its pointer when the mouse first
  // enters it (ShowPointer).
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The field draws with the widget's font; the engine's Font is that font,
  // one object for the fields that show the same (the engine copies it
  // before it gives it out).
  box_.ShareFont(SharedFont(font()));
  core_->MakeControl();
  control_ = &core_->Control();
  if (creation == Creation::NewControl) control_->UserControl_InitProperties();
  // A flash time of 0 is a caret that does not blink.
  blinkInterval_ = std::max(QApplication::cursorFlashTime() / 2, 1);
}

KivInputWidget::~KivInputWidget() {
  if (site_ != nullptr) {
    if (hasFocus()) site_->KeyHeld(false);  // the release of its key will not come
    site_->Detach(this);
  }
  core_->Detach();
}

void KivInputWidget::RequestFocus() { Site().SetFocus(this); }

void KivInputWidget::setDesignMode(bool design) { core_->host.SetUserMode(!design); }

bool KivInputWidget::designMode() const { return !core_->host.IsUserMode(); }

void KivInputWidget::SiteFocusArrived() {
  const std::shared_ptr<FieldCore> core = core_;
  core->Box().RaiseGotFocus();
}

void KivInputWidget::SiteFocusLeft() {
  const std::shared_ptr<FieldCore> core = core_;
  const int refusals = Refusals();
  core->Box().RaiseLostFocus();
  if (core->Widget() != nullptr) FocusLeftTyped(refusals);
}

void KivInputWidget::SiteKeyArrived(const KeyStroke& key) {
  const std::shared_ptr<FieldCore> core = core_;
  core->Box().PressKey(key.keyCode, key.shift, key.ch);
}

FormSite& KivInputWidget::Site() {
  if (site_ == nullptr || site_->Window() != window()) {
    if (site_ != nullptr) site_->Detach(this);
    site_ = &FormSite::For(this);
    site_->Attach(this, this, FormSite::Departure::Announced);  // the destructor detaches
  }
  return *site_;
}

// --- values ------------------------------------------------------------------

bool KivInputWidget::hasAcceptableInput() {
  bool ok = false;
  Guard([&] { ok = control_->IsAcceptable(); });
  return ok;
}

void KivInputWidget::showAboutBox() {
  Run([](FieldCore& c) { c.Control().ShowAboutBox(); });
}

void KivInputWidget::undo() {
  Run([](FieldCore& c) { c.Box().Run(MaskedEditBox::Command::Undo); });
}
void KivInputWidget::redo() {
  Run([](FieldCore& c) { c.Box().Run(MaskedEditBox::Command::Redo); });
}
void KivInputWidget::cut() {
  Run([](FieldCore& c) { c.Box().Run(MaskedEditBox::Command::Cut); });
}
void KivInputWidget::copy() {
  Run([](FieldCore& c) { c.Box().Run(MaskedEditBox::Command::Copy); });
}
void KivInputWidget::paste() {
  Run([](FieldCore& c) { c.Box().Run(MaskedEditBox::Command::Paste); });
}
void KivInputWidget::deleteSelection() {
  Run([](FieldCore& c) { c.Box().Run(MaskedEditBox::Command::DeleteSelection); });
}
void KivInputWidget::selectAll() {
  Run([](FieldCore& c) { c.Box().Run(MaskedEditBox::Command::SelectAll); });
}

QMenu* KivInputWidget::createContextMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("kivinputContextMenu"));
  using Command = MaskedEditBox::Command;
  const QMimeData* mime = QApplication::clipboard() != nullptr ? QApplication::clipboard()->mimeData() : nullptr;
  const bool canPaste = mime != nullptr && mime->hasText() && !mime->text().isEmpty();
  const auto add = [&](const QString& text, const char* name, QKeySequence::StandardKey key, bool on, auto slot) {
    QAction* a = menu->addAction(text, this, slot);
    a->setObjectName(QString::fromLatin1(name));
    if (key != QKeySequence::UnknownKey) a->setShortcut(QKeySequence(key));
    a->setEnabled(on);
    return a;
  };
  add(tr("&Undo"), "undo", QKeySequence::Undo, box_.CanRun(Command::Undo), &KivInputWidget::undo);
  add(tr("&Redo"), "redo", QKeySequence::Redo, box_.CanRun(Command::Redo), &KivInputWidget::redo);
  menu->addSeparator();
  add(tr("Cu&t"), "cut", QKeySequence::Cut, box_.CanRun(Command::Cut), &KivInputWidget::cut);
  add(tr("&Copy"), "copy", QKeySequence::Copy, box_.CanRun(Command::Copy), &KivInputWidget::copy);
  add(tr("&Paste"), "paste", QKeySequence::Paste, box_.CanRun(Command::Paste) && canPaste, &KivInputWidget::paste);
  add(tr("Delete"), "delete", QKeySequence::UnknownKey, box_.CanRun(Command::DeleteSelection),
      &KivInputWidget::deleteSelection);
  menu->addSeparator();
  add(tr("Select All"), "selectAll", QKeySequence::SelectAll, box_.CanRun(Command::SelectAll),
      &KivInputWidget::selectAll);
  return menu;
}

// --- Qt events -----------------------------------------------------------------

bool KivInputWidget::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::ShortcutOverride: {
      // Keys the field edits with are the field's, not a window shortcut's.
      auto* k = static_cast<QKeyEvent*>(e);
      const bool edit = ShortcutOf(*k) != MaskedEditBox::Command::None;
      const bool typing = !k->text().isEmpty() && k->text().at(0).isPrint() &&
                          (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
      switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Insert: e->accept(); return true;
        default: break;
      }
      if (edit || typing) {
        e->accept();
        return true;
      }
      break;
    }
    case QEvent::KeyPress: {
      // Enter is always the field's: a dialog's default button never sees it.
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        keyPressEvent(k);
        k->accept();
        return true;
      }
      break;
    }
    case QEvent::Enter:
      // Qt shows the pointer of the widget the mouse entered once its Enter
      // event ran; a cursor set by the program stays.
      if (!testAttribute(Qt::WA_SetCursor)) ShowPointer();
      break;
    default: break;
  }
  return QWidget::event(e);
}

void KivInputWidget::keyPressEvent(QKeyEvent* e) {
  const std::shared_ptr<FieldCore> core = core_;
  Site().FlushPendingFocus();
  if (core->Widget() == nullptr || !hasFocus()) {
    // The focus move that brought the key here was refused: the focus is
    // back in the field that refused it, and the key is dropped. Or the
    // field is gone.
    e->accept();
    return;
  }
  const std::int16_t code =
      VirtualKeyOf(VisualArrow(e->key(), TextDirection()), (e->modifiers() & Qt::KeypadModifier) != 0);
  const std::int16_t shift = ShiftBitsOf(e->modifiers());
  const MaskedEditBox::Command shortcut = ShortcutOf(*e);
  // Alt (without Ctrl, which AltGr may be) and Meta chords type nothing.
  const bool chord = ((e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier)) ||
                     (e->modifiers() & Qt::MetaModifier);
  Site().KeyHeld(true);
  // The press runs outside the coordinator's ToolkitEvent: keys it queues
  // ("{TAB}" after Enter) wait for the key's release.
  MaskedEditBox& box = core->Box();
  ++userEdits_;
  core->Guard([&] {
    keyDownLeft_ = code;
    box.KeyDown(code, shift);
    if (core->Widget() == nullptr) return;  // a handler deleted the field
    // A platform shortcut the engine does not know for this key: do its
    // operation here, unless a KeyDown handler cancelled the key.
    if (keyDownLeft_ != 0 && MaskedEditBox::CommandForKey(code, shift) == MaskedEditBox::Command::None) {
      box.Run(shortcut);
    }
    if (!chord) {
      for (const char16_t unit : TypedUnits(*e)) {
        if (core->Widget() == nullptr) return;
        box.Char(unit);
      }
    }
  });
  if (core->Widget() != nullptr) --userEdits_;
  if (core->Widget() != nullptr && ParentsMayUse(e->key())) {
    e->ignore();
  } else {
    e->accept();
  }
}

void KivInputWidget::keyReleaseEvent(QKeyEvent* e) {
  const std::shared_ptr<FieldCore> core = core_;
  FormSite& site = Site();
  const std::int16_t code =
      VirtualKeyOf(VisualArrow(e->key(), TextDirection()), (e->modifiers() & Qt::KeypadModifier) != 0);
  const std::int16_t shift = ShiftBitsOf(e->modifiers());
  site.KeyHeld(false);
  // KeyUp, then the keys queued during the key.
  site.ToolkitEvent([&] { core->Box().KeyUp(code, shift); });
  e->accept();
}

void KivInputWidget::inputMethodEvent(QInputMethodEvent* e) {
  const QString commit = e->commitString();
  if (!commit.isEmpty()) {
    const std::shared_ptr<FieldCore> core = core_;
    Run([&](FieldCore& c) {
      for (const QChar unit : commit) {
        if (c.Widget() == nullptr) return;
        c.Box().Char(unit.unicode());
      }
    });
    if (core->Widget() == nullptr) return;
  }
  const QString preedit = e->preeditString();
  if (!preedit.isEmpty() || extra_ != nullptr) {
    Extra& extra = More();
    extra.preedit = preedit;
    extra.preeditCursor = static_cast<int>(preedit.size());
    for (const QInputMethodEvent::Attribute& a : e->attributes()) {
      if (a.type == QInputMethodEvent::Cursor) extra.preeditCursor = a.start;
    }
  }
  e->accept();
  update();
}

QVariant KivInputWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  auto* self = const_cast<KivInputWidget*>(this);
  switch (query) {
    case Qt::ImEnabled: return box_.IsEnabled();
    case Qt::ImCursorRectangle: return caretRect();
    case Qt::ImFont: return font();
    case Qt::ImSurroundingText: return ToQString(box_.TextRef());
    case Qt::ImCursorPosition: return static_cast<int>(box_.Caret());
    case Qt::ImAnchorPosition: return static_cast<int>(box_.Anchor());
    case Qt::ImCurrentSelection: return ToQString(box_.Copy());
    case Qt::ImMaximumTextLength:
      return self->box_.GetMaxLength() > 0 ? QVariant(static_cast<int>(self->box_.GetMaxLength())) : QVariant();
    case Qt::ImHints: {
      Qt::InputMethodHints hints = Qt::ImhNoPredictiveText;
      switch (self->control_->GetTypeInput()) {
        case kiv::ccInteger: hints |= Qt::ImhDigitsOnly; break;
        case kiv::ccReal: hints |= Qt::ImhFormattedNumbersOnly; break;
        case kiv::ccDate: hints |= Qt::ImhDate; break;
        case kiv::ccTime: hints |= Qt::ImhTime; break;
        default: break;
      }
      switch (self->control_->GetLUCase()) {
        case kiv::toUpperCase: hints |= Qt::ImhPreferUppercase; break;
        case kiv::toLowerCase: hints |= Qt::ImhPreferLowercase; break;
        default: break;
      }
      return static_cast<int>(hints);
    }
    default: return QWidget::inputMethodQuery(query);
  }
}

void KivInputWidget::mousePressEvent(QMouseEvent* e) {
  const std::shared_ptr<FieldCore> core = core_;
  Site().FlushPendingFocus();  // GotFocus (and its selection) before the click
  if (core->Widget() == nullptr) return;
  if (e->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(e);
    return;
  }
  if (!hasFocus()) return;  // a refusal elsewhere kept the focus there
  const auto pos = static_cast<std::size_t>(positionAt(e->position().toPoint()));
  const bool extend = (e->modifiers() & Qt::ShiftModifier) != 0;
  Guard([&] { box_.Click(pos, extend); });
  if (core->Widget() == nullptr) return;
  dragging_ = true;
  e->accept();
}

void KivInputWidget::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_ || (e->buttons() & Qt::LeftButton) == 0) return;
  const auto pos = static_cast<std::size_t>(positionAt(e->position().toPoint()));
  Guard([&] { box_.DragTo(pos); });
  e->accept();
}

void KivInputWidget::mouseReleaseEvent(QMouseEvent* e) {
  dragging_ = false;
  e->accept();
}

void KivInputWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  dragging_ = false;
  Guard([&] { box_.SelectAll(); });
  e->accept();
}

void KivInputWidget::contextMenuEvent(QContextMenuEvent* e) {
  const std::shared_ptr<FieldCore> core = core_;
  Site().FlushPendingFocus();
  if (core->Widget() == nullptr) return;
  QMenu* menu = createContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(e->globalPos());
  e->accept();
}

void KivInputWidget::focusInEvent(QFocusEvent* e) {
  Site();
  RestartBlink();
  QWidget::focusInEvent(e);
  update();
}

void KivInputWidget::focusOutEvent(QFocusEvent* e) {
  blink_.stop();
  if (e->reason() != Qt::PopupFocusReason) {
    if (extra_ != nullptr) extra_->preedit.clear();  // an unfinished composition ends with the focus
    // A key held while the focus left: its release goes elsewhere.
    Site().KeyHeld(false);
    Site().PostIdle();
  }
  QWidget::focusOutEvent(e);
  update();
}

void KivInputWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Guard([&] { control_->UserControl_Resize(); });
}

void KivInputWidget::showEvent(QShowEvent* e) {
  Site();
  QWidget::showEvent(e);
}

void KivInputWidget::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (syncing_) return;
  switch (e->type()) {
    case QEvent::EnabledChange: {
      const bool own = !testAttribute(Qt::WA_ForceDisabled);
      if (own != box_.IsEnabled()) Guard([&] { control_->PutEnabled(own); });
      break;
    }
    case QEvent::FontChange: {
      const kiv::Font now = FromQFont(font());
      if (!box_.ShownFont().SameAs(now)) {
        Guard([&] { control_->PutRefFont(std::make_shared<kiv::Font>(now)); });
      }
      break;
    }
    case QEvent::ParentChange:
      if (site_ != nullptr && site_->Window() != window()) Site();
      break;
    case QEvent::LayoutDirectionChange: update(); break;
    default: break;
  }
}

// --- the engine tells ------------------------------------------------------------

void KivInputWidget::EditChanged(EditChanges what) noexcept {
  try {
    SyncFromBox(what);
  } catch (...) {
    ReportCurrent();
  }
}

void KivInputWidget::SyncFromBox(EditChanges what) {
  if (what.Has(EditChanges::Text) && extra_ != nullptr && !extra_->refusal.isEmpty()) {
    extra_->refusal.clear();
    WithdrawRefusal(this);
  }
  if (what.Has(EditChanges::Text) || what.Has(EditChanges::Selection) || what.Has(EditChanges::Mask)) {
    speech_.Tell(this, box_, userEdits_ > 0);
  }
  if (what.Has(EditChanges::Selection)) RestartBlink();
  if (what.Has(EditChanges::Enabled) || what.Has(EditChanges::Appearance)) {
    const bool wasSyncing = syncing_;
    syncing_ = true;
    if (what.Has(EditChanges::Enabled)) setEnabled(box_.IsEnabled());
    if (what.Has(EditChanges::Appearance)) {
      const kiv::Font& f = box_.ShownFont();
      if (!FromQFont(font()).SameAs(f)) setFont(ToQFont(f));
      // A field the mouse has not entered yet takes its pointer when it does.
      if (testAttribute(Qt::WA_SetCursor) || underMouse()) ShowPointer();
    }
    syncing_ = wasSyncing;
  }
  if (what.Has(EditChanges::Text) || what.Has(EditChanges::Mask)) updateGeometry();
  update();
}

void KivInputWidget::ShowPointer() {
  // 0 is the default pointer of an edit field; 1 the arrow, 3 the I-beam,
  // 11 the hourglass.
  Qt::CursorShape shape = Qt::IBeamCursor;
  switch (box_.GetMousePointer()) {
    case 1: shape = Qt::ArrowCursor; break;
    case 2: shape = Qt::CrossCursor; break;
    case 11: shape = Qt::WaitCursor; break;
    case 13: shape = Qt::BusyCursor; break;
    case 12: shape = Qt::ForbiddenCursor; break;
    default: break;
  }
  // Every change of the look comes here (a form's load makes many): the
  // pointer is set only when it is another.
  if (!testAttribute(Qt::WA_SetCursor) || cursor().shape() != shape) setCursor(shape);
}

void KivInputWidget::RestartBlink() {
  caretOn_ = true;
  if (hasFocus() && QApplication::cursorFlashTime() > 0) blink_.start(blinkInterval_, this);
}

void KivInputWidget::timerEvent(QTimerEvent* e) {
  if (e->timerId() != blink_.timerId()) {
    QWidget::timerEvent(e);
    return;
  }
  caretOn_ = !caretOn_;
  update();
}

// --- container services of this field ---------------------------------------

void KivInputWidget::Announced(TextView property) { Announce(ToQString(property)); }

void KivInputWidget::Announce(const QString& name) {
  const QPointer<KivInputWidget> self(this);
  emit propertyChanged(name);
  if (self == nullptr) return;  // a handler deleted the field
  // A notify signal nothing listens to is not sent.
  const QMetaMethod notify = NotifySignalOf(metaObject(), name);
  if (notify.isValid() && isSignalConnected(notify)) notify.invoke(this, Qt::DirectConnection);
  if (self != nullptr) TypedAnnounce(name);
}

void KivInputWidget::KeyDown(std::int16_t& keyCode, std::int16_t& shift) {
  KeyArgs args{keyCode, shift};
  const QPointer<KivInputWidget> self(this);
  emit keyDown(&args);
  keyCode = args.keyCode;
  shift = args.shift;
  if (self != nullptr) keyDownLeft_ = keyCode;
}

void KivInputWidget::KeyPress(std::int16_t& keyAscii) {
  core_->HostKeyPress();
  KeyPressArgs args{keyAscii};
  emit keyPress(&args);
  keyAscii = args.keyAscii;
}

void KivInputWidget::KeyUp(std::int16_t& keyCode, std::int16_t& shift) {
  KeyArgs args{keyCode, shift};
  emit keyUp(&args);
  keyCode = args.keyCode;
  shift = args.shift;
}

void KivInputWidget::Change() {
  const QPointer<KivInputWidget> self(this);
  emit changed();
  if (self != nullptr) TypedAnnounce(QString());
}

void KivInputWidget::Error(kiv::Text& sCodErr, kiv::Text& sMsgErr) {
  ErrorArgs args{ToQString(sCodErr), ToQString(sMsgErr)};
  const QPointer<KivInputWidget> self(this);
  emit error(&args);
  sCodErr = FromQString(args.code);
  sMsgErr = FromQString(args.message);
  if (self != nullptr) Refused(args.message);
}

std::int32_t KivInputWidget::ShowMessage(const kiv::Text& prompt, std::int32_t style, const kiv::Text& caption) {
  // The check's message box is a refusal: announce it before the box opens.
  Refused(ToQString(prompt));
  return Site().ShowMessage(prompt, style, caption);
}

void KivInputWidget::Refused(const QString& text) {
  Extra& extra = More();
  ++extra.refusals;
  extra.refusal = text;
  AnnounceRefusal(this, text);
}

void KivInputWidget::SendKeys(const kiv::Text& keys, bool wait) { Site().SendKeys(keys, wait); }

FontRef KivInputWidget::AmbientFont() {
  const QWidget* parent = parentWidget();
  return std::make_shared<kiv::Font>(FromQFont(parent != nullptr ? parent->font() : QApplication::font()));
}

float KivInputWidget::AmbientWidth() {
  return static_cast<float>(width() * 1440.0 / std::max(logicalDpiX(), 1));
}

float KivInputWidget::AmbientHeight() {
  return static_cast<float>(height() * 1440.0 / std::max(logicalDpiY(), 1));
}

}  // namespace kiv::qt
