#pragma once
// The records of a form in kivinput-form: a tool bar over the form's record
// session (kivinput/recordform/RecordSession.h), which stores what is entered in the
// form's table and shows stored records again.
//
//   Guardar (F9)          submits: every field checked in tab order, as on
//                         a focus loss; then the record stored
//   |< < > >| (Ctrl+PgUp, PgUp, PgDown, Ctrl+PgDown)   first, previous,
//                         next, last record
//   Nuevo (Ctrl+N is the file's; Ctrl+Shift+N)         a new empty record
//                         (a move that would drop an entry not stored asks
//                         first; No, the default, keeps it)
//   Borrar (F8)           deletes the shown record after a question
//
// The form's submit button (the record section names it) submits too, when
// it is clicked or pressed with Space: a click submits only when the button
// keeps the focus, so that a refused entry that took the focus back is not
// checked a second time. The bar's `line`, for the status bar, says what the
// last action did and where the form stands among its records: "Registro 2
// guardado — Registro nuevo (2 guardados)", "Registro 3 de 12". The
// session's texts are Spanish, as the fields' messages are.

#include <QString>
#include <QToolBar>
#include <memory>

#include <kivinput/recordform/RecordSession.h>
#include "apps/form/FormView.h"

class QAction;

namespace kiv::formrunner {

class RecordBar final : public QToolBar {
  Q_OBJECT

 public:
  // The session must hold the fields of `view`, which must outlive the bar.
  RecordBar(FormView* view, std::unique_ptr<recordform::RecordSession> session, QWidget* parent);
  ~RecordBar() override;

  recordform::RecordSession& session() { return *session_; }
  QString line() const { return line_; }
  QAction* submitAction() const { return submit_; }
  QAction* firstAction() const { return first_; }
  QAction* previousAction() const { return previous_; }
  QAction* nextAction() const { return next_; }
  QAction* lastAction() const { return last_; }
  QAction* newAction() const { return new_; }
  QAction* deleteAction() const { return delete_; }

 public slots:
  void submit();
  void move(int move);  // a recordform::RecordMove
  // Asks first, in a question box.
  void deleteShown();

 signals:
  // After every action, also when nothing changed.
  void lineChanged(const QString& line);

 private:
  void Show(const recordform::RecordOutcome& outcome);

  std::unique_ptr<recordform::RecordSession> session_;
  QString line_;
  QAction* submit_ = nullptr;
  QAction* first_ = nullptr;
  QAction* previous_ = nullptr;
  QAction* next_ = nullptr;
  QAction* last_ = nullptr;
  QAction* new_ = nullptr;
  QAction* delete_ = nullptr;
};

// A yes/no question about the records (delete, leave or drop an entry not stored),
// its buttons in the records' language ("Sí", "No") and No the default, so
// that Enter loses nothing. While it is open the form's field keeps the
// focus as it had it (no LostFocus and GotFocus, its caret where it was).
// True when the answer is Sí.
bool AskRecordQuestion(QWidget* parent, const QString& caption, const QString& question);

}  // namespace kiv::formrunner
