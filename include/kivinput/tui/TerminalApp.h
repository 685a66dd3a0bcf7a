#pragma once
// The terminal front end's event loop over a form: it reads what the
// terminal sends, decodes it (TerminalKeys.h) and delivers keys and clicks to
// the form (TerminalForm.h), paints the form after each batch (FormView.h),
// and runs the modal dialogs: the fields' message boxes (centred, with "(i)"
// for the information style and an OK button), the keys (F1), and the
// question before quitting with unsaved changes (F10, Ctrl+Q). F2 saves the
// form to its file. A bracketed paste goes to the focused field as one paste
// (the rules of Ctrl+V; the focus stays), and a dialog takes none. Nothing a key or a click does is thrown out of the loop:
// failures show in the status line.
//
// With records (OpenRecords) the form's entries are stored through its
// record session (kivinput/recordform/RecordSession.h): the submit button (Enter or
// Space on it, a click) or F9 submits, PageUp and PageDown show the previous
// and the next record (with Shift the first and the last), asking first
// when they would drop an entry not stored (No keeps it), F8 deletes the
// shown record after a question; the status line's right says where the form
// stands ("Registro 3 de 12") and its left what the last of these did.
// What is typed is then the store's: it does not mark the form changed
// (kivinput/recordform/FormChanges.h), so quitting asks nothing about the
// form for it; an entry not submitted is asked about first
// (RecordSession::HasUnsavedEntry), and No keeps it on the screen.
//
//   TerminalApp app(file);
//   app.SetForm(TerminalForm::Load(file, platform, app));
//   TerminalSession session;        // the terminal in curses mode
//   app.Run();

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <kivinput/persistence/FormFile.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/recordform/RecordSession.h>
#include <kivinput/tui/FormView.h>
#include <kivinput/tui/TerminalForm.h>
#include <kivinput/tui/TerminalKeys.h>

namespace kiv::tui {

class KIVINPUT_TUI_EXPORT TerminalApp final : public ITerminalDialogs {
 public:
  // `file` is where F2 saves; none for a form that has no file.
  explicit TerminalApp(std::optional<std::filesystem::path> file);
  ~TerminalApp() override;

  // The form to run; made with this app as its dialogs.
  void SetForm(std::unique_ptr<TerminalForm> form);
  TerminalForm& Form() { return *form_; }

  // Keeps the form's entries as records of `record`'s table in the store at
  // `where` (a SQLite file or a postgresql:// URI); RecordsError when it
  // cannot be opened or the table does not fit the form. A new form drops
  // them.
  void OpenRecords(const std::string& where, const persistence::FormRecordSpec& record);
  recordform::RecordSession* Records() { return records_.get(); }

  // Gives the first control the focus and runs until the user quits; the
  // terminal must be in curses mode (TerminalSession).
  void Run();

  // ITerminalDialogs
  std::int32_t MessageBox(const Text& prompt, std::int32_t style, const Text& caption) override;

  // A modal dialog over the form: its lines, with "(i)" before them when
  // `information`, and a row of buttons; returns the index of the button
  // chosen (Enter or Space on the selected one, its first letter, a click;
  // Escape chooses the last). `selected`: the button selected at first.
  std::size_t Dialog(const Text& caption, const std::vector<Text>& lines, const std::vector<Text>& buttons,
                     bool information, std::size_t selected = 0);

 private:
  void Deliver(const TerminalEvent& event);
  void Click();
  void Save();
  void Quit();
  void ShowKeys();
  void SubmitRecord();
  void MoveRecord(recordform::RecordMove move);
  void DeleteRecord();
  void ShowOutcome(const recordform::RecordOutcome& outcome);
  std::vector<TerminalInput> ReadBatch(int waitMs);
  // What the terminal sent next: a batch decoded, with the rest of a paste
  // that comes in several reads.
  std::vector<TerminalEvent> ReadEvents();

  std::optional<std::filesystem::path> file_;
  std::unique_ptr<TerminalForm> form_;
  std::unique_ptr<FormView> view_;
  InputDecoder decoder_;
  std::unique_ptr<recordform::RecordSession> records_;  // over form_'s fields: released first
  bool quit_ = false;
};

}  // namespace kiv::tui
