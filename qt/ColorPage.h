#pragma once
// The colour page of the property sheet: BackColor and ForeColor of the
// field, each picked from a list of the system colours (OLE colours with the
// high bit set, drawn as the field's palette draws them) and a 16-colour
// palette, or any colour through QColorDialog ("Custom colour..."). The page
// keeps the picked values until the sheet applies them; only the properties
// the user picked a colour for are written.

#include <QWidget>
#include <array>
#include <optional>

#include <kivinput/platform/interfaces/Dispatch.h>
#include <kivinput/platform/oleaut/Export.h>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kiv::qt {

class KIVINPUT_QT_EXPORT ColorPage final : public QWidget {
  Q_OBJECT

 public:
  explicit ColorPage(QWidget* parent = nullptr);

  // Reads both colours from the control (through its dispatch interface) and
  // drops the picks; a failure (PlatformError) goes to the caller.
  void load(IDispatchObject& control);
  // Writes the picked colours, BackColor first; the first failure ends it and
  // goes to the caller with the property's name in front of its description.
  void apply(IDispatchObject& control);
  bool isChanged() const { return changed_; }

  // The property shown ("BackColor" or "ForeColor") and its colour as the
  // page holds it (picked or loaded).
  QString currentProperty() const;
  void setCurrentProperty(const QString& name);
  OleColor value(const QString& property) const;
  // Picks a colour for the shown property, as a click in the list does.
  void pick(OleColor color);

 signals:
  // The user picked a colour.
  void edited();

 private:
  int Current() const;
  void ShowCurrent();
  void PickCustom();

  QComboBox* property_;
  QListWidget* list_;
  QPushButton* custom_;
  QLabel* sample_;
  QListWidgetItem* customItem_ = nullptr;  // the entry of a colour of neither list
  std::array<OleColor, 2> values_{};
  std::array<bool, 2> picked_{};
  bool changed_ = false;
  bool showing_ = false;  // the page moves the list's selection itself
};

}  // namespace kiv::qt
