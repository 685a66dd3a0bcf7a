#pragma once
// The container of one Qt window: the services every field of the window
// shares. A window gets its site the first time a field asks for it
// (FormSite::For); the site goes with the window, but not while a call into
// it is under way (a field's message box, in whose loop a host may delete
// the window): then it goes when that call returns, and meanwhile does
// nothing more for the window.
//
// Focus. The window's widgets are the participants of one FocusCoordinator,
// driven through a ToolkitFocusAdapter whose scheduler is Qt's event loop
// (a queued call on the site). Qt moves its focus first; the site hears of
// it (QApplication::focusChanged) and tells the adapter, which posts the
// move, so the fields' LostFocus and GotFocus run after Qt's focus events are
// done, never inside them. A field's key or mouse event runs a move still
// pending first. A move to a widget outside the window (a
// popup menu, a message box, another window) is no move of this form; the
// window's activation and deactivation are (the focused field gets LostFocus
// while it stays the ActiveControl, so no check runs). A focus set by the
// coordinator (a SetFocus back from LostFocus, a Tab) moves Qt's focus at
// once; when Qt's report of it arrives nothing is delivered again.
//
// Keys. SendKeys queues keys in the coordinator; they run after the current
// key's release (the field's key release is a ToolkitEvent), or, with no key
// held, when the event loop next runs (a posted ToolkitIdle); never while the
// window is not the active one (a message box has the keyboard). "{TAB}" moves
// the focus to the next widget in Qt's focus chain that takes Tab focus.
//
// The form's ActiveControl is the window's focus widget; a widget's Name is
// its objectName (an unnamed widget gets a name of its own, "QPushButton@0x..",
// so two unnamed widgets never share one) and its Tag its dynamic property
// "tag" (empty when unset).
//
// Failures inside Qt's events go to Report: a warning through Qt's message
// handler and the signal failureReported. No failure leaves a Qt event.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include <kivinput/platform/focus/FocusCoordinator.h>
#include <kivinput/platform/focus/FocusParticipant.h>
#include <kivinput/platform/focus/ToolkitFocusAdapter.h>
#include <kivinput/platform/interfaces/ControlSite.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv::qt {

// What the site asks of a field: its focus events and the queued keys.
class KIVINPUT_QT_EXPORT ISiteField {
 public:
  virtual ~ISiteField() = default;
  virtual void SiteFocusArrived() = 0;
  virtual void SiteFocusLeft() = 0;
  virtual void SiteKeyArrived(const KeyStroke& key) = 0;
};

class KIVINPUT_QT_EXPORT FormSite final : public QObject,
                                          public IFormView,
                                          public IFailureReport,
                                          private IFocusFrontEnd,
                                          private IToolkitScheduler {
  Q_OBJECT

 public:
  // The site of `widget`'s window.
  static FormSite& For(QWidget* widget);
  ~FormSite() override;

  // The window; nullptr once it is gone.
  QWidget* Window() const { return window_; }
  FocusCoordinator& Focus() { return adapter_.Coordinator(); }
  IFocusParticipant& ParticipantOf(QWidget* widget);
  // How the site learns that an attached widget goes: from its destroyed()
  // signal (Watched), or from its field, which calls Detach before the
  // widget goes (Announced: a KivInputWidget's destructor does).
  enum class Departure : std::uint8_t { Watched, Announced };
  // A field of the window takes its focus events and keys through `field`.
  void Attach(QWidget* widget, ISiteField* field, Departure departure = Departure::Watched);
  // The widget is going away (or to another window): it gets no more events.
  void Detach(QWidget* widget);

  // Runs a focus move Qt reported and the fields have not heard of yet.
  void FlushPendingFocus() { adapter_.FlushPendingFocus(); }
  // SetFocus of the coordinator for `widget` (a field's SetFocus).
  void SetFocus(QWidget* widget);
  // A field's key went down or up (see Keys above).
  void KeyHeld(bool held) { adapter_.KeyHeld(held); }
  // Runs the queued keys when the event loop next runs with no key held.
  void PostIdle() { adapter_.PostIdle(); }
  // A field's own modal form (its about box) opens (true) or closes: the
  // window's deactivation while one is open, and the activation that ends
  // it, are no focus moves of the form (the field keeps the focus as it
  // had it, and hears no LostFocus and GotFocus).
  void FieldFormOpen(bool open) { adapter_.FieldFormOpen(open); }

  // Runs a toolkit event through the coordinator (keys queued meanwhile run
  // after it); a failure is reported.
  template <class Event>
  void ToolkitEvent(Event&& event) noexcept {
    adapter_.ToolkitEvent(std::forward<Event>(event));
  }
  // Runs `event`, reporting a failure; queued keys stay queued.
  template <class Event>
  void Deliver(Event&& event) noexcept {
    try {
      event();
    } catch (...) {
      ReportCurrent();
    }
  }
  // Reports the exception being handled.
  void ReportCurrent() noexcept;

  // --- services ---------------------------------------------------------------
  // A real QMessageBox, modal to the window: the style's icon (16, 32, 48,
  // 64) and buttons (0 to 5); the caption, or the window's title, or
  // "KivInput" when it has none. Returns the answer (1 OK, 2 Cancel, ...);
  // the cancelling one when the box is closed or goes with its window.
  std::int32_t ShowMessage(const Text& prompt, std::int32_t style, const Text& caption);
  void SendKeys(const Text& keys, bool wait);
  // IFormView: the window's focus widget; ObjectRequired when it has none.
  IControlView& ActiveControl() override;
  // IFailureReport
  void Report(const PlatformError& failure) override;

  static Text NameOf(const QWidget* widget);
  static Text TagOf(const QWidget* widget);

 signals:
  void failureReported(const QString& description);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Participant;
  class WidgetView final : public IControlView {
   public:
    QPointer<QWidget> widget;
    Text Name() override;
    Text Tag() override;
  };

  // Holds the site for the length of a call into it: a window deleted
  // meanwhile takes its site only when the outermost call returns.
  using Busy = ToolkitFocusAdapter::Busy;

  explicit FormSite(QWidget* window);
  Participant& Make(QWidget* widget);
  void OnFocusChanged(QWidget* old, QWidget* now);
  void WindowGone();

  // IFocusFrontEnd
  IFocusParticipant* NextInTabOrder(const IFocusParticipant* from, bool backwards) override;
  void MoveToolkitFocus(IFocusParticipant& to) override;
  bool ToolkitHasKeyboard() const override { return window_ != nullptr && window_->isActiveWindow(); }
  // IToolkitScheduler
  void Post(std::function<void()> call) override;
  void Release() override { delete this; }

  QWidget* window_;  // nullptr once the window is gone
  ToolkitFocusAdapter adapter_;
  QHash<QWidget*, Participant*> participants_;
  // Every participant ever made: the coordinator may still hold one of a
  // widget that is gone; it stays, inert, as long as the site. A deque keeps
  // each in place without a heap block of its own.
  std::deque<Participant> owned_;
  WidgetView active_;
};

}  // namespace kiv::qt
