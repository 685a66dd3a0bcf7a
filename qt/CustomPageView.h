#pragma once
// The page Custom as Qt widgets: the page model's seventeen fields
// (kivinput/designer/PropertyPageCustom.h) at the layout's places and sizes, twips
// turned into pixels at the screen's logical DPI, focus in the layout's tab
// order. The model holds the fields' state: what the user types or clicks
// goes to the model (whose handlers mark the page changed through its site),
// and after a transfer the widgets show what the model holds.

#include <QLabel>
#include <QWidget>
#include <memory>

#include <kivinput/designer/PropertyPageCustom.h>
#include <kivinput/platform/oleaut/Export.h>

class QCheckBox;
class QLineEdit;

namespace kiv::qt {

class KIVINPUT_QT_EXPORT CustomPageView final : public QWidget {
  Q_OBJECT

 public:
  // `site` and `locale` must outlive the page.
  CustomPageView(IPropertyPageSite& site, const ILocaleProvider& locale, QWidget* parent = nullptr);
  ~CustomPageView() override;

  designer::PropertyPageCustom& model() { return *page_; }

  // The model's transfers; the widgets show the fields afterwards, also when
  // the transfer failed (PlatformError, naming the property, goes on).
  void selectionChanged();
  void applyChanges();

  // The widget of a field of the layout ("txtMinNum"), or null.
  QWidget* field(const QString& name) const;
  // The field that edits `property`, or null.
  QWidget* fieldFor(const QString& property) const;

  QSize sizeHint() const override { return pageSize_; }
  QSize minimumSizeHint() const override { return pageSize_; }

 private:
  void ShowModel();

  std::unique_ptr<designer::PropertyPageCustom> page_;
  QSize pageSize_;
};

}  // namespace kiv::qt
