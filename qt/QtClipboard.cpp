#include <kivinput/qt/QtClipboard.h>

#include <QClipboard>
#include <QGuiApplication>

#include <kivinput/qt/QtConversions.h>

namespace kiv::qt {

Text QtClipboard::GetText() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) Raise(ErrorCode::AutomationError, "Automation error: no clipboard");
  return FromQString(clipboard->text());
}

void QtClipboard::SetText(const Text& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) Raise(ErrorCode::AutomationError, "Automation error: no clipboard");
  clipboard->setText(ToQString(text));
}

}  // namespace kiv::qt
