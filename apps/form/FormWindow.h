#pragma once
// The main window of kivinput-form: one form file as a window. The form's
// caption is the window's title; the File menu opens, saves (the atomic save
// of FileAccess.h, in the writer's own format) and closes forms, asking
// before unsaved changes are lost; Field > Properties opens the property
// sheet on the focused field (what it writes marks the form unsaved, as
// typing does), and Field > Design mode puts every field at design time,
// where a double click on a field opens its sheet; Help > About shows the
// field's about box; the status bar shows the control under the focus with
// what it accepts, the latest Error event of a field in event mode, whether
// the form has unsaved changes, and design mode while it is on.
//
// With records (openRecords, --db) the form's entries are stored in its
// table through the record bar (RecordBar.h): its submit button and F9
// store, the bar's buttons and PageUp/PageDown browse, F8 deletes after a
// question; the status bar's record label shows what was done and where the
// form stands ("Registro 3 de 12"). What is typed is then the store's and
// leaves the form unmodified; a change of a field's settings still marks it
// (kivinput/recordform/FormChanges.h). Closing the window, or opening another
// form, with an entry not submitted asks first
// (RecordSession::HasUnsavedEntry); No keeps it on the screen. A
// form opened later keeps its entries in the same store, when it names a
// table.
//
// A file that cannot be opened or saved is told in a message box with the
// reader's or writer's error text, and the form on the screen stays as it
// was. The fields' Platform (regional settings, today) must outlive the
// window. Built on a RunnerPlatform, the window tells it the locale of each
// form it shows, so that a form's own locale holds unless --locale was given.

#include <QMainWindow>
#include <QPointer>

#include "apps/form/FormView.h"
#include "apps/form/RecordBar.h"
#include "apps/form/RunnerOptions.h"

class QAction;
class QLabel;

namespace kiv::formrunner {

// A text that quotes a file, a script or the user (an error text, a file's
// name, a field's message) as the runner shows it: its control characters
// escaped as {U+XXXX}.
QString Escaped(const QString& text);

class FormWindow final : public QMainWindow {
  Q_OBJECT

 public:
  explicit FormWindow(const Platform& platform, QWidget* parent = nullptr);
  explicit FormWindow(RunnerPlatform& platform, QWidget* parent = nullptr);
  ~FormWindow() override;

  // Opens `path` in place of the current form (no question: the callers
  // ask). False when it cannot be read, after the message box; the current
  // form stays.
  bool openFile(const QString& path);
  // Writes the form to `path`, which becomes the window's file. False after
  // the message box when it cannot be written; the file is as it was.
  bool saveTo(const QString& path);
  // An empty form with no file.
  void newForm();
  // Keeps the form's entries in the store at `where` (a SQLite file or a
  // postgresql:// URI), now and for the forms opened later. False after a
  // message box when the store cannot be opened, its table does not fit the
  // form, or the form names no table.
  bool openRecords(const QString& where);
  // The record bar of the form on the screen; null without records.
  RecordBar* records() const { return records_; }
  QLabel* recordLabel() const { return recordLabel_; }

  FormView* form() const { return form_; }
  QString fileName() const { return file_; }
  bool isModified() const { return modified_; }
  QLabel* focusLabel() const { return focusLabel_; }
  QLabel* designLabel() const { return designLabel_; }
  // Field > Properties, enabled while the focus is on a field of the form.
  QAction* propertiesAction() const { return properties_; }
  // Field > Design mode, checkable.
  QAction* designModeAction() const { return designMode_; }

 public slots:
  void fileNew();
  void fileOpen();
  bool fileSave();
  bool fileSaveAs();
  void about();
  // The property sheet on `field`; on the focused field when null.
  void editProperties(kiv::qt::KivInputWidget* field = nullptr);
  void setDesignMode(bool design);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void TakeForm(FormView* view, const QString& file);
  void SetModified(bool modified);
  // True when the form may be replaced or closed: nothing unsaved, or the
  // user saved or discarded it.
  bool MayLeave();
  void Fail(const QString& what, const QString& file, const QString& why);
  void FocusMoved(QWidget* now);
  // The record bar for the form on the screen (none without a store or a table).
  bool AttachRecords();
  // The form's field that has the window's focus, or null.
  qt::KivInputWidget* FocusedField() const;

  const Platform& platform_;
  persistence::FormLocaleProvider* formLocale_ = nullptr;  // null: the platform's settings alone
  QPointer<FormView> form_;
  QString file_;
  bool modified_ = false;
  QLabel* focusLabel_ = nullptr;
  QLabel* modifiedLabel_ = nullptr;
  QLabel* designLabel_ = nullptr;
  QLabel* recordLabel_ = nullptr;
  QString recordsWhere_;               // empty: no records
  QPointer<RecordBar> records_;
  QAction* about_ = nullptr;
  QAction* properties_ = nullptr;
  QAction* designMode_ = nullptr;
};

}  // namespace kiv::formrunner
