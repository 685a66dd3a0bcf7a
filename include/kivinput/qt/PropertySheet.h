#pragma once
// The property sheet of a KivInputWidget: a modal dialog with one tab for
// each of the control's property pages, in the order the control names them
// (Custom, then the colour page for BackColor and ForeColor, then the font
// page for Font), and OK, Cancel and Apply.
//
//   kiv::qt::PropertySheet::editProperties(*field);  // modal; QDialog::Accepted after OK
//
// The sheet is the pages' container: it reaches the field late-bound through
// the control's dispatch interface, the only control of its selection. The
// Custom page is the page model (kivinput/designer/PropertyPageCustom.h) laid out by
// CustomPageView: its SelectionChanged runs when the sheet opens, its
// ApplyChanges on Apply and on OK. The echoes of the opening load do not
// count as edits: Apply is enabled only once the user changed a field on
// some page.
//
// Apply and OK apply the pages that hold edits, in tab order (OK with no
// edits writes nothing, so no property is announced as changed). The first
// failing write ends the apply: nothing after it is written, the sheet shows
// the failure (its description names the property) and moves the focus to
// that property's field, Apply stays enabled, and OK leaves the sheet open.
// Cancel and closing the window write nothing more.

#include <QDialog>
#include <QPointer>
#include <memory>

#include <kivinput/platform/interfaces/PropertyPage.h>
#include <kivinput/platform/oleaut/Export.h>

class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace kiv {
class KivInputDispatch;
}

namespace kiv::qt {

class ColorPage;
class CustomPageView;
class FontPage;
class KivInputWidget;

class KIVINPUT_QT_EXPORT PropertySheet final : public QDialog, private IPropertyPageSite {
  Q_OBJECT

 public:
  // Loads the pages from `field`; a page whose load fails shows the failure
  // (the sheet opens all the same, the fields after it keep their text).
  explicit PropertySheet(KivInputWidget& field, QWidget* parent = nullptr);
  ~PropertySheet() override;

  // Opens the sheet on `field` modally (its parent: the field's window) and
  // returns QDialog's result when it closes.
  static int editProperties(KivInputWidget& field, QWidget* parent = nullptr);

  // Applies the changed pages (the Apply button); false when a write failed.
  bool apply();

  // The failure the sheet shows; empty when there is none.
  QString failure() const;

  QTabWidget* tabs() const { return tabs_; }
  CustomPageView* customPage() const { return custom_; }
  ColorPage* colorPage() const { return color_; }
  FontPage* fontPage() const { return font_; }
  QPushButton* applyButton() const;
  QPushButton* okButton() const;
  QPushButton* cancelButton() const;

  void accept() override;

 private:
  // IPropertyPageSite
  DispatchRef SelectedControl(std::size_t index) override;
  std::size_t SelectedCount() const override { return 1; }
  void SetChanged(bool changed) override;

  void Load();
  void UpdateApply();
  void ShowFailure(const QString& text, QWidget* page, QWidget* field);

  QPointer<KivInputWidget> field_;
  std::shared_ptr<KivInputDispatch> dispatch_;
  QTabWidget* tabs_ = nullptr;
  CustomPageView* custom_ = nullptr;
  ColorPage* color_ = nullptr;
  FontPage* font_ = nullptr;
  QLabel* failure_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
  bool customChanged_ = false;
};

}  // namespace kiv::qt
