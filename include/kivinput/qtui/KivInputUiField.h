#pragma once
// KivInputUiField: the KivInput field as a form file (.ui) holds it, for Qt
// Designer, uic and QUiLoader. It is a KivInputWidget with two additions.
//
// Settings. The field's settings are one property, `settings`: the text of
// its property bag (UserControl_WriteProperties) as a JSON array of entries
// in the bag's order, each written as a form file writes a value:
//
//   [{"name": "TypeInput", "kind": "Long", "value": 3}, ...]
//
// Setting it loads the bag (UserControl_ReadProperties), which applies every
// value directly, so the field it gives does not depend on what was set
// before: the bounds that drag each other, the date variable that drops the
// absolute date and the type that replaces the mask cannot make the order of
// a .ui file's properties matter. It is the only property of the control a
// .ui stores. As in a form file, an entry left out takes the default its
// reading passes (StoredProperties.h). A text that is no bag leaves the field as it is and is
// reported (failureReported).
//
// The settings are stored but not designable: Designer's property editor
// does not show their JSON text; the typed properties below and the property
// sheet edit them.
//
// Typed properties. The control's properties that a form designer edits are
// shown again with their own types (the enumerations as their Q_ENUMs, for
// drop-down lists; the dates as QDate and the colours as QColor, for the
// editor's date and colour pickers), not stored: TypeInput, MinNum, MaxNum,
// MinDate, MaxDate, MinDateVar, MaxDateVar, AllowEmpty, LUCase, Dec,
// SelectWhenFocus, AllowMsgBox, BackColor, ForeColor, MaxLength, Mask and
// Text (the rows of the property table, kivinput/control/PropertyTable.h, marked for
// the Designer field; a test holds the two together). They read and write
// the widget's properties. MinDate and MaxDate
// read the bound in force (a relative one resolved); with no bound, the end
// of the dates a field holds on that side, 01/01/0100 or 31/12/9999 (a date
// editor has no "none"). Writing such an end (or beyond), the invalid QDate,
// or resetting them removes the bound. The
// colours read as drawn (a system colour through the palette); resetting
// them gives back the system colours of a new field (window background and
// window text).
//
// Design time. setDesignTime(true) is the container's answer to UserMode:
// false, so the field passes keys unfiltered and checks no entry (a field
// on a form that Qt Designer edits).

#include <QColor>
#include <QDate>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/qt/KivInputWidget.h>

namespace kiv::qt {

class KIVINPUT_QTUI_EXPORT KivInputUiField : public KivInputWidget {
  Q_OBJECT
  Q_PROPERTY(QString settings READ settings WRITE setSettings DESIGNABLE false STORED true)
  Q_PROPERTY(bool designTime READ designTime WRITE setDesignTime DESIGNABLE false STORED false)
  Q_PROPERTY(kiv::qt::KivInputWidget::eTypeInput TypeInput READ typeInput WRITE setTypeInput STORED false)
  Q_PROPERTY(QString MinNum READ minNum WRITE setMinNum STORED false)
  Q_PROPERTY(QString MaxNum READ maxNum WRITE setMaxNum STORED false)
  Q_PROPERTY(QDate MinDate READ minDate WRITE setMinDate RESET resetMinDate STORED false)
  Q_PROPERTY(QDate MaxDate READ maxDate WRITE setMaxDate RESET resetMaxDate STORED false)
  Q_PROPERTY(kiv::qt::KivInputWidget::eMinMaxDateVar MinDateVar READ minDateVar WRITE setMinDateVar STORED false)
  Q_PROPERTY(kiv::qt::KivInputWidget::eMinMaxDateVar MaxDateVar READ maxDateVar WRITE setMaxDateVar STORED false)
  Q_PROPERTY(bool AllowEmpty READ allowEmpty WRITE setAllowEmpty STORED false)
  Q_PROPERTY(kiv::qt::KivInputWidget::eLUCase LUCase READ luCase WRITE setLUCase STORED false)
  Q_PROPERTY(int Dec READ dec WRITE setDec STORED false)
  Q_PROPERTY(bool SelectWhenFocus READ selectWhenFocus WRITE setSelectWhenFocus STORED false)
  Q_PROPERTY(bool AllowMsgBox READ allowMsgBox WRITE setAllowMsgBox STORED false)
  Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor RESET resetBackColor STORED false)
  Q_PROPERTY(QColor ForeColor READ foreColor WRITE setForeColor RESET resetForeColor STORED false)
  Q_PROPERTY(int MaxLength READ maxLength WRITE setMaxLength STORED false)
  Q_PROPERTY(QString Mask READ mask WRITE setMask STORED false)
  Q_PROPERTY(QString Text READ text WRITE setText STORED false)

 public:
  explicit KivInputUiField(QWidget* parent = nullptr, const Platform& platform = DefaultPlatform());

  QString settings();
  void setSettings(const QString& json);

  bool designTime() const { return designMode(); }
  void setDesignTime(bool on) { setDesignMode(on); }

  // The typed properties (above); the setters are named as uic calls them.
  eTypeInput typeInput() { return getTypeInput().value<eTypeInput>(); }
  void setTypeInput(eTypeInput v) { putTypeInput(QVariant::fromValue(v)); }
  // The bounds as texts under the field's regional settings, as it reads
  // them back.
  QString minNum();
  void setMinNum(const QString& v) { putMinNum(v); }
  QString maxNum();
  void setMaxNum(const QString& v) { putMaxNum(v); }
  QDate minDate();
  void setMinDate(const QDate& v);
  void resetMinDate() { setMinDate(QDate()); }
  QDate maxDate();
  void setMaxDate(const QDate& v);
  void resetMaxDate() { setMaxDate(QDate()); }
  eMinMaxDateVar minDateVar() { return getMinDateVar().value<eMinMaxDateVar>(); }
  void setMinDateVar(eMinMaxDateVar v) { putMinDateVar(QVariant::fromValue(v)); }
  eMinMaxDateVar maxDateVar() { return getMaxDateVar().value<eMinMaxDateVar>(); }
  void setMaxDateVar(eMinMaxDateVar v) { putMaxDateVar(QVariant::fromValue(v)); }
  bool allowEmpty() { return getAllowEmpty().toBool(); }
  void setAllowEmpty(bool v) { putAllowEmpty(v); }
  eLUCase luCase() { return getLUCase().value<eLUCase>(); }
  void setLUCase(eLUCase v) { putLUCase(QVariant::fromValue(v)); }
  int dec() { return getDec().toInt(); }
  void setDec(int v) { putDec(v); }
  bool selectWhenFocus() { return getSelectWhenFocus().toBool(); }
  void setSelectWhenFocus(bool v) { putSelectWhenFocus(v); }
  bool allowMsgBox() { return getAllowMsgBox().toBool(); }
  void setAllowMsgBox(bool v) { putAllowMsgBox(v); }
  QColor backColor();
  void setBackColor(const QColor& v) { putBackColor(v); }
  void resetBackColor();
  QColor foreColor();
  void setForeColor(const QColor& v) { putForeColor(v); }
  void resetForeColor();
  int maxLength() { return getMaxLength().toInt(); }
  void setMaxLength(int v) { putMaxLength(v); }
  QString mask() { return getMask().toString(); }
  void setMask(const QString& v) { putMask(v); }
  QString text() { return getText().toString(); }
  void setText(const QString& v) { putText(v); }

 private:
  const Platform& platform_;
};

}  // namespace kiv::qt
