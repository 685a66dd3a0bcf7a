#pragma once
// A form of KivInput fields, buttons and labels in a terminal: the container
// that serves each field its ControlSite (TerminalEditSlot), the form's focus
// rules, and the form file it was loaded from and is saved to. It draws
// nothing (FormView does) and reads no keys (TerminalApp does): the front end
// delivers each key and click through the entries below, which run as a
// toolkit's events of the focus coordinator (FocusCoordinator.h), through the
// toolkit focus adapter (ToolkitFocusAdapter.h) over the terminal's own loop,
// which runs a posted call at once (it has no focus events of its own to wait
// for; the front end runs idle after each batch of input): a Tab is a
// focus move the coordinator makes, keys the fields send (the Enter of
// Enter-as-Tab) run after the key, and a failure inside any of them goes to
// the failure report, which shows it in the status line; none is thrown.
//
//   auto form = TerminalForm::Load("admision.json", platform, dialogs);
//   form->Start();                           // the first control has the focus
//   form->Key({vk::Tab, 0, 9});              // the next control
//   form->Click(control, 3);                 // focus, then the caret to 3
//   form->Save("admision.json");             // atomic; false with a status

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <kivinput/persistence/FormFile.h>
#include <kivinput/platform/focus/FocusCoordinator.h>
#include <kivinput/platform/focus/ToolkitFocusAdapter.h>
#include <kivinput/platform/interfaces/Clipboard.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Platform.h>
#include <kivinput/recordform/FormFileEntry.h>
#include <kivinput/tui/TerminalControl.h>
#include <kivinput/tui/TerminalEditSlot.h>

namespace kiv::tui {

// What the form asks of the screen: modal message boxes.
class KIVINPUT_TUI_EXPORT ITerminalDialogs {
 public:
  virtual ~ITerminalDialogs() = default;
  // Modal; returns the answer (msgbox::AnswerOk for the OK button).
  virtual std::int32_t MessageBox(const Text& prompt, std::int32_t style, const Text& caption) = 0;
  // A form a field shows modally (its about box) is loaded, told here, and
  // closed again: the terminal shows no other forms.
  virtual void ModalFormShown(IModalForm&) {}
};

// What a program that drives the form in place of a person hears of it (the
// scripted host): each control as it is made, before a field's settings are
// loaded or given their defaults, and each failure the form reports.
class KIVINPUT_TUI_EXPORT ITerminalFormObserver {
 public:
  virtual ~ITerminalFormObserver() = default;
  virtual void ControlMade(TerminalControl& control) = 0;
  virtual void FailureReported(const PlatformError& failure) = 0;
};

// A label: a caption at a place, never a control.
struct KIVINPUT_TUI_EXPORT TerminalLabel {
  Text name;
  Text caption;
  TwipsRect place;
};

class KIVINPUT_TUI_EXPORT TerminalForm final : public IFormView, private IFocusFrontEnd, private IFailureReport,
                                             private IToolkitScheduler {
 public:
  // The caption of a message box shown without one.
  static constexpr std::u16string_view kDefaultCaption = u"KivInput";

  // `platform` and `dialogs` must outlive the form.
  TerminalForm(const Platform& platform, ITerminalDialogs& dialogs, Text caption = u"Form1",
               ITerminalFormObserver* observer = nullptr);
  ~TerminalForm() override;
  TerminalForm(const TerminalForm&) = delete;
  TerminalForm& operator=(const TerminalForm&) = delete;

  // A form file's form; FormFileError when it cannot be read or a field
  // refuses a stored value.
  static std::unique_ptr<TerminalForm> Load(const std::filesystem::path& file, const Platform& platform,
                                            ITerminalDialogs& dialogs, ITerminalFormObserver* observer = nullptr);
  // The form of a document read from the file named `fileLabel`: a runner
  // that reads the file first gives its fields the form's locale.
  static std::unique_ptr<TerminalForm> Load(const persistence::FormDocument& doc, const std::string& fileLabel,
                                            const Platform& platform, ITerminalDialogs& dialogs,
                                            ITerminalFormObserver* observer = nullptr);
  // The file's document: saving gives it back with each field's settings
  // as they are now; while records are kept, each field's entry as the file
  // held it (kivinput/recordform/FormFileEntry.h). Replaces the file atomically; false when it failed, with
  // the reason in the status line (the file is then untouched). Saving
  // clears Changed.
  bool Save(const std::filesystem::path& file);
  persistence::FormDocument Capture() const;

  // Building a form in code, in tab order: a new field with its creation
  // defaults, a button, a label.
  TerminalEditSlot& AddField(Text name, TwipsRect place, Text tag = u"");
  TerminalButton& AddButton(Text name, TwipsRect place, Text tag = u"");
  void AddLabel(Text name, Text caption, TwipsRect place);

  const Text& Caption() const { return caption_; }
  void SetCaption(Text caption) { caption_ = std::move(caption); }
  // The locale the loaded form names ("es-ES"); empty: none.
  const Text& Locale() const { return locale_; }
  const Platform& PlatformServices() const { return platform_; }
  ITerminalDialogs& Dialogs() { return dialogs_; }
  IClipboard& Clipboard() { return *clipboard_; }
  FocusCoordinator& Focus() { return adapter_.Coordinator(); }

  // In tab order, and the labels in the file's order.
  const std::vector<TerminalControl*>& Controls() const { return tabOrder_; }
  const std::deque<TerminalLabel>& Labels() const { return labels_; }
  // The label just before a control in the file (its label, by convention);
  // nullptr when another control comes between.
  const TerminalLabel* LabelOf(const TerminalControl& control) const;
  // The control that has the focus as the screen shows it: the form's
  // ActiveControl (also while focus events are being delivered, and so
  // during a field's message box after it took the focus back); nullptr.
  TerminalControl* Focused() const { return static_cast<TerminalControl*>(adapter_.Coordinator().Active()); }
  // IFormView: ObjectRequired when no control is active.
  IControlView& ActiveControl() override;

  // --- the front end's events; none throws ----------------------------------
  // Gives the first control in tab order the focus.
  void Start();
  void Key(const KeyStroke& key);
  // A paste of the terminal: the focused field's Paste (up to the first line
  // break, through the filter, one edit); nothing on a button. The focus
  // stays where it is.
  void Paste(const Text& text);
  // A click: the toolkit's focus goes to `control`; when it has the focus
  // afterwards (no refused entry took it back), a field's caret is placed as
  // a click at `caret` (a position in its text) places it (MaskedEditBox::
  // Click: off a mask literal to the next input position), and a button is
  // clicked.
  void Click(TerminalControl& control, std::optional<std::size_t> caret);
  // The terminal's focus went to `control` (a click's move, before the click
  // itself): the move is posted, and runs at once here.
  void ToolkitMovedFocus(TerminalControl& control);
  // An event of the front end's own (a record command, a button pressed) run
  // as the keys are: a failure goes to the failure report.
  template <class Event>
  void ToolkitEvent(Event&& event) noexcept {
    adapter_.ToolkitEvent(std::forward<Event>(event));
  }
  // The terminal is idle (a batch of input handled): queued keys run.
  void Idle() { adapter_.PostIdle(); }

  // --- a program's calls in place of a person (a scripted host): a failure
  // goes to the caller -------------------------------------------------------
  // InvalidProcedureCall when the control cannot take the focus.
  void SetFocus(TerminalControl& control) { adapter_.SetFocus(control); }
  void Tab(bool backwards) {
    adapter_.ProgramCall([&] { Focus().Tab(backwards); });
  }
  // InvalidProcedureCall with no control focused (a Tab excepted).
  void PressKey(const KeyStroke& key) {
    adapter_.ProgramCall([&] { Focus().PressKey(key); });
  }

  // --- what the screen shows besides the controls ---------------------------
  // Whether the form file would be written differently than it was loaded
  // or last saved: its fields' notices mark it by the runners' one rule
  // (kivinput/recordform/FormChanges.h).
  bool Changed() const { return changed_; }
  void MarkChanged() { changed_ = true; }
  void ClearChanged() { changed_ = false; }
  // Whether the form's entries are kept as records (a record session over
  // its fields): then what is typed changes the store, not the form file.
  bool RecordsKept() const { return recordsKept_; }
  void SetRecordsKept(bool kept) { recordsKept_ = kept; }
  // The status line's message: the latest Error event, failure or note.
  const Text& Status() const { return status_; }
  // Control characters (an entry's, a file's) show escaped.
  void SetStatus(TextView status) { status_ = EscapeControls(status); }
  // Where the form stands among its stored records ("Registro 3 de 12"),
  // shown at the status line's right; empty while no records are kept.
  const Text& RecordLine() const { return recordLine_; }
  void SetRecordLine(Text line) { recordLine_ = std::move(line); }

 private:
  friend class TerminalEditSlot;
  class Builder;  // the form builder's factory (FormBuilder.h)

  // IFocusFrontEnd
  IFocusParticipant* NextInTabOrder(const IFocusParticipant* from, bool backwards) override;
  // IFailureReport
  void Report(const PlatformError& failure) override;
  // IToolkitScheduler: the call runs at once.
  void Post(std::function<void()> call) override { call(); }

  // The file's entries in its order: labels, buttons and fields, each with
  // what the file held, so that saving writes every entry where it stood.
  struct Entry {
    persistence::ControlRecord record;  // a field's properties are written anew
    TerminalControl* control = nullptr;  // nullptr for a label
    recordform::FormFileEntry fileEntry;  // a field's entry as the file held it
  };
  // A control at the end of the tab order, kept with its record for saving.
  void Append(std::unique_ptr<TerminalControl> control, TextView className, Text name, Text tag, TwipsRect place);

  const Platform& platform_;
  ITerminalDialogs& dialogs_;
  ITerminalFormObserver* observer_;
  Text caption_;
  Text locale_;                                   // the file's, written back by a save
  std::optional<persistence::FormRecordSpec> record_;  // the same
  std::unique_ptr<IClipboard> clipboard_;
  std::deque<TerminalLabel> labels_;
  std::vector<Entry> entries_;
  std::vector<std::unique_ptr<TerminalControl>> owned_;
  std::vector<TerminalControl*> tabOrder_;
  ToolkitFocusAdapter adapter_{*this, *this, *this, caption_};
  Text status_;
  Text recordLine_;
  bool changed_ = false;
  bool recordsKept_ = false;
};

}  // namespace kiv::tui
