#include "apps/form/RecordBar.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <kivinput/qt/FormSite.h>
#include <kivinput/qt/QtConversions.h>

namespace kiv::formrunner {

using recordform::RecordMove;

RecordBar::RecordBar(FormView* view, std::unique_ptr<recordform::RecordSession> session, QWidget* parent)
    : QToolBar(QStringLiteral("Registros"), parent), session_(std::move(session)) {
  setObjectName(QStringLiteral("records"));
  const auto add = [this](const QString& text, const QKeySequence& key, const QString& name) {
    QAction* a = addAction(text);
    a->setObjectName(name);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    a->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
    return a;
  };
  submit_ = add(QStringLiteral("Guardar"), QKeySequence(Qt::Key_F9), QStringLiteral("submit"));
  addSeparator();
  first_ = add(QStringLiteral("|<"), QKeySequence(Qt::CTRL | Qt::Key_PageUp), QStringLiteral("first"));
  previous_ = add(QStringLiteral("<"), QKeySequence(Qt::Key_PageUp), QStringLiteral("previous"));
  next_ = add(QStringLiteral(">"), QKeySequence(Qt::Key_PageDown), QStringLiteral("next"));
  last_ = add(QStringLiteral(">|"), QKeySequence(Qt::CTRL | Qt::Key_PageDown), QStringLiteral("last"));
  new_ = add(QStringLiteral("Nuevo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), QStringLiteral("new"));
  addSeparator();
  delete_ = add(QStringLiteral("Borrar"), QKeySequence(Qt::Key_F8), QStringLiteral("delete"));
  first_->setToolTip(QStringLiteral("Primer registro (%1)").arg(first_->shortcut().toString(QKeySequence::NativeText)));
  previous_->setToolTip(QStringLiteral("Registro anterior (%1)").arg(previous_->shortcut().toString(QKeySequence::NativeText)));
  next_->setToolTip(QStringLiteral("Registro siguiente (%1)").arg(next_->shortcut().toString(QKeySequence::NativeText)));
  last_->setToolTip(QStringLiteral("Último registro (%1)").arg(last_->shortcut().toString(QKeySequence::NativeText)));
  connect(submit_, &QAction::triggered, this, &RecordBar::submit);
  connect(first_, &QAction::triggered, this, [this] { move(static_cast<int>(RecordMove::First)); });
  connect(previous_, &QAction::triggered, this, [this] { move(static_cast<int>(RecordMove::Previous)); });
  connect(next_, &QAction::triggered, this, [this] { move(static_cast<int>(RecordMove::Next)); });
  connect(last_, &QAction::triggered, this, [this] { move(static_cast<int>(RecordMove::Last)); });
  connect(new_, &QAction::triggered, this, [this] { move(static_cast<int>(RecordMove::New)); });
  connect(delete_, &QAction::triggered, this, &RecordBar::deleteShown);

  // The form's submit button. Its click runs after the focus move of its
  // press has been handled (posted, as every focus move of the form): when
  // a refused entry took the focus back, the button lost it and the click
  // submits nothing.
  for (QPushButton* button : view->findChildren<QPushButton*>()) {
    if (!session_->IsSubmitButton(qt::FromQString(button->objectName()))) continue;
    button->setAutoDefault(true);  // Enter on it presses it too, as Space does
    connect(button, &QPushButton::clicked, this, [this, button] {
      QMetaObject::invokeMethod(
          this,
          [this, button] {
            if (QApplication::focusWidget() == button) submit();
          },
          Qt::QueuedConnection);
    });
  }
  line_ = qt::ToQString(session_->Position());
}

RecordBar::~RecordBar() = default;

void RecordBar::Show(const recordform::RecordOutcome& outcome) {
  const QString position = qt::ToQString(session_->Position());
  const QString message = qt::ToQString(outcome.message);
  line_ = message.isEmpty() || message == position ? position : message + QStringLiteral(" \u2014 ") + position;
  emit lineChanged(line_);
}

void RecordBar::submit() { Show(session_->Submit()); }

void RecordBar::move(int move) {
  Show(session_->Move(static_cast<RecordMove>(move), [this](const Text& question) {
    return AskRecordQuestion(window(), QStringLiteral("Descartar"), qt::ToQString(question));
  }));
}

void RecordBar::deleteShown() {
  Show(session_->Delete([this](const Text& question) {
    return AskRecordQuestion(window(), QStringLiteral("Borrar"), qt::ToQString(question));
  }));
}

bool AskRecordQuestion(QWidget* parent, const QString& caption, const QString& question) {
  QMessageBox box(QMessageBox::Question, caption, question, QMessageBox::Yes | QMessageBox::No, parent);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sí"));
  box.button(QMessageBox::No)->setText(QStringLiteral("&No"));
  box.setDefaultButton(QMessageBox::No);
  // The window's deactivation by the box is no focus move of the form, as
  // under a field's own box: the field keeps the focus as it had it (no
  // LostFocus and GotFocus, no text selected anew), so that the clerk who
  // answers No types on where the caret was.
  const QPointer<qt::FormSite> site = parent != nullptr ? &qt::FormSite::For(parent) : nullptr;
  if (site != nullptr) site->FieldFormOpen(true);
  const bool yes = box.exec() == QMessageBox::Yes;
  if (site != nullptr) site->FieldFormOpen(false);
  return yes;
}

}  // namespace kiv::formrunner
