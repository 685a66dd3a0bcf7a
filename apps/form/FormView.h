#pragma once
// The controls of one form file on a widget: each KivInput a KivInputWidget,
// each CommandButton a QPushButton (its tag the dynamic property "tag", its
// text the name without the "cmd" prefix: the file holds no caption for a
// button) and each Label a QLabel, the buddy of the field after it when that
// field is the next control in the file. Places and sizes are the file's
// twips at the screen's logical DPI (1440 twips per inch); the tab order is
// the file's.
//
// Capture gives the form back as a document: the fields' settings as each
// field writes them, labels and buttons as they were read, each control's
// place as read unless its widget has been moved since, and the form's
// locale and record as read; while records are kept, each field's entry as
// the file held it (kivinput/recordform/FormFileEntry.h).
//
// A form of more than kLayerSize controls has them on layers of kLayerSize
// each, in the file's order, over the whole widget (so that Qt's painting
// stays shallow); a control's place is the same on its layer as on the form.
//
// Design mode puts every field at design time (KivInputWidget::
// setDesignMode: keys not filtered, entries not checked); a double click on
// a field then asks for its property sheet instead of selecting all.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include <kivinput/persistence/FormFile.h>
#include <kivinput/platform/oleaut/Platform.h>
#include <kivinput/qt/KivInputWidget.h>
#include <kivinput/recordform/FormFileEntry.h>

namespace kiv::formrunner {

class FormView final : public QWidget {
  Q_OBJECT

 public:
  // Builds the document's controls on a new widget of `parent`; `platform`
  // must outlive it. A field that refuses its stored settings, or a control
  // class the runner does not know, is a FormFileError naming `fileLabel`.
  FormView(const persistence::FormDocument& doc, const Platform& platform, const std::string& fileLabel,
           QWidget* parent);
  static constexpr std::size_t kLayerSize = 256;
  ~FormView() override;

  const Text& Caption() const { return caption_; }
  // Where the form's entries are stored, as the document named it; Capture
  // writes it back, with the form's locale.
  const std::optional<persistence::FormRecordSpec>& Record() const { return record_; }
  // The locale the form names ("es-ES"); empty: none.
  const Text& Locale() const { return locale_; }
  persistence::FormDocument Capture(const std::string& fileLabel) const;
  QList<qt::KivInputWidget*> Fields() const;

  // Whether the form's entries are kept as records (a record bar over its
  // fields): then what is typed is the store's and `edited` comes only for
  // a change of a field's settings (kivinput/recordform/FormChanges.h).
  void setRecordsKept(bool kept) { recordsKept_ = kept; }
  bool recordsKept() const { return recordsKept_; }

  // Every field at design time (true) or at run time (false, the start).
  void setDesignMode(bool design);
  bool designMode() const { return designMode_; }

  // Twips to pixels at `dpi` dots per inch, and back.
  static int ToPixels(double twips, int dpi);
  static double ToTwips(int pixels, int dpi);

  QSize sizeHint() const override;

 signals:
  // The form file would be written otherwise now: a field's settings
  // changed, or its text while no records are kept.
  void edited();
  // A field in event mode raised Error.
  void fieldError(const QString& field, const QString& code, const QString& message);
  // A field was double-clicked in design mode.
  void propertiesRequested(kiv::qt::KivInputWidget* field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Entry {
    persistence::ControlRecord record;  // as read; a field's properties are not kept
    QPointer<QWidget> widget;
    QRect placed;                       // the geometry the record gave
    recordform::FormFileEntry fileEntry;  // a field's entry as the file held it
  };
  void Watch(qt::KivInputWidget* field);
  class Layer;
  class Builder;  // the form builder's factory (FormBuilder.h)


  Text caption_;
  Text locale_;
  std::optional<persistence::FormRecordSpec> record_;
  std::vector<Entry> entries_;
  std::vector<Layer*> layers_;  // children, in the file's order; none for a small form
  QSize extent_;
  bool designMode_ = false;
  bool recordsKept_ = false;
};

}  // namespace kiv::formrunner
