#include "apps/form/FormWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <algorithm>
#include <exception>

#include <kivinput/headless/FormStorage.h>
#include <kivinput/qt/PropertySheet.h>
#include <kivinput/qt/QtConversions.h>
#include <kivinput/values/DateOrder.h>

namespace kiv::formrunner {

using qt::KivInputWidget;

namespace {

const QString kFilter = QStringLiteral("Form files (*.json);;All files (*)");

}  // namespace

QString Escaped(const QString& text) { return qt::ToQString(EscapeControls(qt::FromQString(text))); }

FormWindow::FormWindow(RunnerPlatform& platform, QWidget* parent) : FormWindow(platform.Get(), parent) {
  formLocale_ = &platform.FormLocale();
}

FormWindow::FormWindow(const Platform& platform, QWidget* parent) : QMainWindow(parent), platform_(platform) {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&New"), QKeySequence::New, this, &FormWindow::fileNew);
  file->addAction(QStringLiteral("&Open..."), QKeySequence::Open, this, &FormWindow::fileOpen);
  file->addAction(QStringLiteral("&Save"), QKeySequence::Save, this, &FormWindow::fileSave);
  file->addAction(QStringLiteral("Save &As..."), QKeySequence::SaveAs, this, &FormWindow::fileSaveAs);
  file->addSeparator();
  file->addAction(QStringLiteral("&Quit"), QKeySequence::Quit, this, &QWidget::close);
  QMenu* field = menuBar()->addMenu(QStringLiteral("F&ield"));
  properties_ = field->addAction(QStringLiteral("&Properties..."), this, [this] { editProperties(); });
  designMode_ = field->addAction(QStringLiteral("&Design mode"));
  designMode_->setCheckable(true);
  connect(designMode_, &QAction::toggled, this, &FormWindow::setDesignMode);
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  about_ = help->addAction(QStringLiteral("&About KivInput..."), this, &FormWindow::about);

  focusLabel_ = new QLabel(this);
  focusLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  modifiedLabel_ = new QLabel(this);
  designLabel_ = new QLabel(this);
  focusLabel_->setContentsMargins(4, 0, 4, 0);
  modifiedLabel_->setContentsMargins(4, 0, 4, 0);
  designLabel_->setContentsMargins(4, 0, 4, 0);
  recordLabel_ = new QLabel(this);
  recordLabel_->setContentsMargins(4, 0, 4, 0);
  statusBar()->addPermanentWidget(focusLabel_, 1);
  statusBar()->addPermanentWidget(recordLabel_);
  statusBar()->addPermanentWidget(designLabel_);
  statusBar()->addPermanentWidget(modifiedLabel_);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusMoved(now); });
  newForm();
}

FormWindow::~FormWindow() {
  // The form and its fields go while this window is still whole: their focus
  // changes and signals reach it during their destruction.
  delete takeCentralWidget();
  disconnect(qApp, nullptr, this, nullptr);
}

void FormWindow::TakeForm(FormView* view, const QString& file) {
  // The old form goes with its fields at once, before anything moves the
  // focus: a field that is gone gets no LostFocus, so an entry of a form
  // being closed is not checked. The window's container stays. The record
  // bar over the old fields goes first.
  delete records_;
  recordLabel_->clear();
  delete takeCentralWidget();
  form_ = view;
  setCentralWidget(view);
  view->show();
  file_ = file;
  setWindowTitle(qt::ToQString(view->Caption()));
  connect(view, &FormView::edited, this, [this] { SetModified(true); });
  connect(view, &FormView::fieldError, this, [this](const QString& field, const QString& code, const QString& text) {
    statusBar()->showMessage(Escaped(QStringLiteral("%1: error %2: %3").arg(field, code, text)));
  });
  connect(view, &FormView::propertiesRequested, this, &FormWindow::editProperties);
  view->setDesignMode(designMode_->isChecked());
  about_->setEnabled(!view->Fields().isEmpty());
  statusBar()->clearMessage();
  SetModified(false);
  adjustSize();
  // Room in the status bar for the focused field's description.
  resize(std::max(width(), 520), height());
  if (!recordsWhere_.isEmpty() && view->Record()) AttachRecords();
  if (!view->Fields().isEmpty()) view->Fields().front()->setFocus(Qt::OtherFocusReason);
  // Also before the window is shown, when Qt's focus moves nowhere yet.
  properties_->setEnabled(FocusedField() != nullptr);
  FocusMoved(QApplication::focusWidget());
}

void FormWindow::newForm() {
  persistence::FormDocument doc;
  doc.caption = u"Form1";
  if (formLocale_ != nullptr) formLocale_->ShowForm(doc.locale);
  TakeForm(new FormView(doc, platform_, "", this), QString());
}

bool FormWindow::openFile(const QString& path) {
  const std::string label = path.toStdString();
  try {
    const persistence::FormDocument doc = persistence::ReadFormFile(path.toStdString());
    // The fields are built under the regional settings they will run in;
    // the form on the screen keeps its own when the new one fails.
    if (formLocale_ != nullptr) formLocale_->ShowForm(doc.locale);
    std::unique_ptr<FormView> view;
    try {
      view = std::make_unique<FormView>(doc, platform_, label, this);
    } catch (...) {
      if (formLocale_ != nullptr && form_ != nullptr) formLocale_->ShowForm(form_->Locale());
      throw;
    }
    view->hide();  // until it takes the old form's place
    TakeForm(view.release(), path);
    return true;
  } catch (const std::exception& e) {
    Fail(QStringLiteral("opened"), path, QString::fromUtf8(e.what()));
    return false;
  }
}

bool FormWindow::openRecords(const QString& where) {
  recordsWhere_ = where;
  if (!form_->Record()) {
    Fail(QStringLiteral("store"), fileName(),
         QStringLiteral("The form names no table for its records (a form file of version 3 with \"record\")."));
    return false;
  }
  return AttachRecords();
}

bool FormWindow::AttachRecords() {
  delete records_;
  form_->setRecordsKept(false);
  std::vector<recordform::RecordField> fields;
  for (KivInputWidget* field : form_->Fields()) fields.push_back({qt::FromQString(field->objectName()), &field->control()});
  try {
    records_ = new RecordBar(form_, recordform::RecordSession::Open(recordsWhere_.toStdString(), *form_->Record(), std::move(fields)), this);
  } catch (const std::exception& e) {
    recordLabel_->clear();
    Fail(QStringLiteral("store"), recordsWhere_, QString::fromUtf8(e.what()));
    return false;
  }
  form_->setRecordsKept(true);
  addToolBar(Qt::TopToolBarArea, records_);
  connect(records_, &RecordBar::lineChanged, recordLabel_, &QLabel::setText);
  recordLabel_->setText(records_->line());
  // Room for the bar above the form, once the window's layout has taken it.
  QMetaObject::invokeMethod(
      this, [this] { resize(std::max(width(), sizeHint().width()), std::max(height(), sizeHint().height())); },
      Qt::QueuedConnection);
  return true;
}

bool FormWindow::saveTo(const QString& path) {
  try {
    persistence::WriteFormFile(form_->Capture(path.toStdString()), path.toStdString());
  } catch (const std::exception& e) {
    Fail(QStringLiteral("saved"), path, QString::fromUtf8(e.what()));
    return false;
  }
  file_ = path;
  SetModified(false);
  statusBar()->showMessage(Escaped(QStringLiteral("Saved %1").arg(path)), 5000);
  return true;
}

void FormWindow::Fail(const QString& what, const QString& file, const QString& why) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("kivinput-form"),
                  Escaped(QStringLiteral("The form could not be %1: %2").arg(what, file)), QMessageBox::Ok, this);
  box.setInformativeText(Escaped(why));
  box.exec();
}

void FormWindow::SetModified(bool modified) {
  modified_ = modified;
  modifiedLabel_->setText(modified ? QStringLiteral("Modified") : QString());
}

bool FormWindow::MayLeave() {
  // An entry not stored is asked about first; the form file after it.
  if (records_ != nullptr && records_->session().HasUnsavedEntry() &&
      !AskRecordQuestion(this, QStringLiteral("Salir"),
                         qt::ToQString(recordform::RecordSession::UnsavedEntryQuestion()))) {
    return false;
  }
  if (!modified_) return true;
  QMessageBox box(QMessageBox::Question, QStringLiteral("kivinput-form"),
                  QStringLiteral("The form \"%1\" has unsaved changes.").arg(windowTitle()),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.setInformativeText(QStringLiteral("Save them before it is closed?"));
  box.setDefaultButton(QMessageBox::Save);
  switch (box.exec()) {
    case QMessageBox::Save: return fileSave();
    case QMessageBox::Discard: return true;
    default: return false;
  }
}

void FormWindow::fileNew() {
  if (MayLeave()) newForm();
}

void FormWindow::fileOpen() {
  if (!MayLeave()) return;
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open a form"), QString(), kFilter);
  if (!path.isEmpty()) openFile(path);
}

bool FormWindow::fileSave() { return file_.isEmpty() ? fileSaveAs() : saveTo(file_); }

bool FormWindow::fileSaveAs() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save the form as"), file_, kFilter);
  return !path.isEmpty() && saveTo(path);
}

void FormWindow::about() {
  // The focused field's box, or the first field's.
  auto* field = qobject_cast<KivInputWidget*>(QApplication::focusWidget());
  if (field == nullptr || !form_->isAncestorOf(field)) {
    const QList<KivInputWidget*> fields = form_->Fields();
    if (fields.isEmpty()) return;
    field = fields.front();
  }
  field->showAboutBox();
}

KivInputWidget* FormWindow::FocusedField() const {
  auto* field = qobject_cast<KivInputWidget*>(focusWidget());
  return field != nullptr && form_ != nullptr && form_->isAncestorOf(field) ? field : nullptr;
}

void FormWindow::editProperties(KivInputWidget* field) {
  if (field == nullptr) field = FocusedField();
  if (field == nullptr) return;
  // What the sheet writes is announced by the field as a change of its
  // property, which marks the form unsaved (FormView::edited).
  qt::PropertySheet::editProperties(*field, this);
}

void FormWindow::setDesignMode(bool design) {
  if (designMode_->isChecked() != design) {
    designMode_->setChecked(design);  // comes back here through toggled
    return;
  }
  if (form_ != nullptr) form_->setDesignMode(design);
  designLabel_->setText(design ? QStringLiteral("Design mode") : QString());
}

void FormWindow::closeEvent(QCloseEvent* event) {
  if (MayLeave()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void FormWindow::FocusMoved(QWidget* now) {
  if (now == nullptr || form_ == nullptr || !form_->isAncestorOf(now)) return;
  properties_->setEnabled(qobject_cast<KivInputWidget*>(now) != nullptr);
  QString text = now->objectName();
  if (auto* field = qobject_cast<KivInputWidget*>(now)) {
    // What it accepts, the date order of the settings in force included.
    text += QStringLiteral(" \u2014 ") + field->acceptsDescription();
  }
  // The whole text as the tip, as much as fits in the bar.
  focusLabel_->setToolTip(text);
  focusLabel_->setText(focusLabel_->fontMetrics().elidedText(text, Qt::ElideRight, focusLabel_->width()));
}

}  // namespace kiv::formrunner
