#pragma once
// The font page of the property sheet: the field's Font, its face, size,
// bold, italic, underline and strikethrough, with a sample drawn in it. The
// page edits a copy of the control's font object; applying gives the control
// that copy (Font is put by reference), so nothing changes before the sheet
// applies.

#include <QWidget>

#include <kivinput/platform/interfaces/Dispatch.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Font.h>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;

namespace kiv::qt {

class KIVINPUT_QT_EXPORT FontPage final : public QWidget {
  Q_OBJECT

 public:
  explicit FontPage(QWidget* parent = nullptr);

  // Reads the control's Font (through its dispatch interface); a failure
  // (PlatformError) goes to the caller.
  void load(IDispatchObject& control);
  // Gives the control the edited font when the user changed it; a failure
  // goes to the caller, "Font: " in front of its description.
  void apply(IDispatchObject& control);
  bool isChanged() const { return changed_; }

  // The font as the page holds it.
  const kiv::Font& font() const { return font_; }

 signals:
  // The user changed an attribute.
  void edited();

 private:
  void ShowFont();
  void Edit(const std::function<void(kiv::Font&)>& change);

  QFontComboBox* face_;
  QComboBox* size_;
  QCheckBox* bold_;
  QCheckBox* italic_;
  QCheckBox* underline_;
  QCheckBox* strike_;
  QLabel* sample_;
  kiv::Font font_;
  bool changed_ = false;
  bool showing_ = false;  // the page fills its widgets itself
};

}  // namespace kiv::qt
