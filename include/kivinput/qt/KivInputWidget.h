#pragma once
/// \class kiv::qt::KivInputWidget
/// KivInputWidget: the KivInput field as a Qt widget. It owns one masked edit
/// engine and one KivInput control, and is only their view: every edit, key,
/// paste and undo goes through the engine, and the widget draws the engine's
/// text (prompt characters included), selection and caret with the style's
/// line-edit frame and palette. The window's FormSite (FormSite.h) is its
/// container.
///
/// Deleting the field, or its window, is safe at any moment, also inside the
/// field's own signals and its message box: the call under way ends on the
/// field's parts (FieldCore.h), and the deleted field does nothing more.
///
/// \code
///   auto* date = new kiv::qt::KivInputWidget(form);
///   date->setObjectName("txtFecha");
///   date->setProperty("TypeInput", kiv::qt::KivInputWidget::ccDate);
///   date->setProperty("MinDateVar", kiv::qt::KivInputWidget::vvBOM);
///   connect(date, &kiv::qt::KivInputWidget::changed, [=] { qDebug() << date->value(); });
/// \endcode
///
/// Properties. Each of the control's public properties is a Q_PROPERTY of its
/// own name and type QVariant (TypeInput, MinNum, ..., Text), with a NOTIFY
/// signal `<Name>Changed` emitted when the control announces the property.
/// The lines follow the property table (kivinput/control/PropertyTable.h); a test
/// holds them to it. An
/// enumeration property reads as its Q_ENUM below and takes one, a number or
/// a name ("ccDate"). A READ that fails gives the invalid QVariant, a WRITE
/// that fails changes what the control's setter leaves; both report the
/// failure (failureReported, and a warning). The control's Enabled is the
/// widget's own `enabled` (set explicitly: a disabled parent does not change
/// it), and its Font is the widget's `font`: the field draws with font(), and
/// a font the control is given (a loaded form) becomes the widget's font.
///
/// Mouse and keys. A click puts the caret where it was clicked, on a mask
/// literal at the next typing position; a drag selects, a double click
/// selects all, the context menu offers Undo, Redo, Cut, Copy, Paste, Delete
/// and Select All. The pointer over the field is the I-beam, or the one its
/// MousePointer names (the field sets it when the mouse first enters it, so
/// a widget's cursor() reads the parent's until then). Key presses become the engine's KeyDown and one Char per
/// UTF-16 unit typed, releases KeyUp; in right-to-left text Left and Right
/// reach the engine swapped, so each moves the caret the way it points, as
/// in a line edit. Enter is always the field's (a dialog's default button
/// does not fire); Tab and Backtab move Qt's focus. Input
/// methods: the commit string is typed at the caret (a replacement range the
/// method asks for is not applied), the preedit is only drawn.

#include <QBasicTimer>
#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include <kivinput/control/KivInput.h>
#include <kivinput/platform/container/FieldHost.h>
#include <kivinput/platform/maskedit/MaskedEditBox.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/qt/FieldAccessible.h>
#include <kivinput/qt/FieldEvents.h>
#include <kivinput/qt/FormSite.h>
#include <kivinput/qt/QtClipboard.h>

class QMenu;
class QTextLayout;

namespace kiv::qt {

class FieldCore;

class KIVINPUT_QT_EXPORT KivInputWidget : public QWidget,
                                          private ISiteField,
                                          private IFieldFront {
  Q_OBJECT
  Q_PROPERTY(QVariant TypeInput READ getTypeInput WRITE putTypeInput NOTIFY TypeInputChanged)
  Q_PROPERTY(QVariant MinNum READ getMinNum WRITE putMinNum NOTIFY MinNumChanged)
  Q_PROPERTY(QVariant MaxNum READ getMaxNum WRITE putMaxNum NOTIFY MaxNumChanged)
  Q_PROPERTY(QVariant MinDate READ getMinDate WRITE putMinDate NOTIFY MinDateChanged)
  Q_PROPERTY(QVariant MaxDate READ getMaxDate WRITE putMaxDate NOTIFY MaxDateChanged)
  Q_PROPERTY(QVariant MinDateVar READ getMinDateVar WRITE putMinDateVar NOTIFY MinDateVarChanged)
  Q_PROPERTY(QVariant MaxDateVar READ getMaxDateVar WRITE putMaxDateVar NOTIFY MaxDateVarChanged)
  Q_PROPERTY(QVariant AllowEmpty READ getAllowEmpty WRITE putAllowEmpty NOTIFY AllowEmptyChanged)
  Q_PROPERTY(QVariant LUCase READ getLUCase WRITE putLUCase NOTIFY LUCaseChanged)
  Q_PROPERTY(QVariant Dec READ getDec WRITE putDec NOTIFY DecChanged)
  Q_PROPERTY(QVariant SelectWhenFocus READ getSelectWhenFocus WRITE putSelectWhenFocus NOTIFY SelectWhenFocusChanged)
  Q_PROPERTY(QVariant AllowMsgBox READ getAllowMsgBox WRITE putAllowMsgBox NOTIFY AllowMsgBoxChanged)
  Q_PROPERTY(QVariant BackColor READ getBackColor WRITE putBackColor NOTIFY BackColorChanged)
  Q_PROPERTY(QVariant ForeColor READ getForeColor WRITE putForeColor NOTIFY ForeColorChanged)
  Q_PROPERTY(QVariant MousePointer READ getMousePointer WRITE putMousePointer NOTIFY MousePointerChanged)
  Q_PROPERTY(QVariant MaxLength READ getMaxLength WRITE putMaxLength NOTIFY MaxLengthChanged)
  Q_PROPERTY(QVariant SelLength READ getSelLength WRITE putSelLength NOTIFY SelLengthChanged)
  Q_PROPERTY(QVariant SelStart READ getSelStart WRITE putSelStart NOTIFY SelStartChanged)
  Q_PROPERTY(QVariant SelText READ getSelText WRITE putSelText NOTIFY SelTextChanged)
  Q_PROPERTY(QVariant Mask READ getMask WRITE putMask NOTIFY MaskChanged)
  Q_PROPERTY(QVariant Text READ getText WRITE putText NOTIFY TextChanged)
  /// The language of the field's messages: "es" (Spanish), "en", "fr", "de",
  /// "pt" (kivinput/messages/Catalogue.h); "" (at first) follows the Platform the field
  /// was given, whose messages are Spanish unless its host chose others. An
  /// unknown code is refused and reported, and the language stays.
  Q_PROPERTY(QString messageLanguage READ messageLanguage WRITE setMessageLanguage NOTIFY messageLanguageChanged)
  /// The typed API (KivInputWidgetTyped.cpp), in Qt's terms beside the
  /// control's own properties above; see "Typed API" below.
  Q_PROPERTY(InputType inputType READ inputType WRITE setInputType NOTIFY inputTypeChanged DESIGNABLE false STORED false)
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY minimumChanged DESIGNABLE false STORED false)
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY maximumChanged DESIGNABLE false STORED false)
  Q_PROPERTY(QDate minimumDate READ minimumDate WRITE setMinimumDate NOTIFY minimumDateChanged DESIGNABLE false
                 STORED false)
  Q_PROPERTY(QDate maximumDate READ maximumDate WRITE setMaximumDate NOTIFY maximumDateChanged DESIGNABLE false
                 STORED false)
  Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged USER true DESIGNABLE false STORED false)
  Q_PROPERTY(bool acceptableInput READ hasAcceptableInput NOTIFY acceptableInputChanged DESIGNABLE false
                 STORED false)

 public:
  enum eTypeInput { ccString = kiv::ccString, ccInteger = kiv::ccInteger, ccReal = kiv::ccReal,
                    ccDate = kiv::ccDate, ccTime = kiv::ccTime };
  Q_ENUM(eTypeInput)
  enum eLUCase { noCase = kiv::noCase, toUpperCase = kiv::toUpperCase, toLowerCase = kiv::toLowerCase };
  Q_ENUM(eLUCase)
  enum eMinMaxDateVar {
    vvNoVar = kiv::vvNoVar, vvDate = kiv::vvDate, vvBOM = kiv::vvBOM, vvEOM = kiv::vvEOM, vvBOY = kiv::vvBOY,
    vvEOY = kiv::vvEOY, vvDate_Mas1 = kiv::vvDate_Mas1, vvDate_Menos1 = kiv::vvDate_Menos1,
    vvBOM_Mas1 = kiv::vvBOM_Mas1, vvBOM_Menos1 = kiv::vvBOM_Menos1, vvEOM_Mas1 = kiv::vvEOM_Mas1,
    vvEOM_Menos1 = kiv::vvEOM_Menos1, vvBOY_Mas1 = kiv::vvBOY_Mas1, vvBOY_Menos1 = kiv::vvBOY_Menos1,
    vvEOY_Mas1 = kiv::vvEOY_Mas1, vvEOY_Menos1 = kiv::vvEOY_Menos1
  };
  Q_ENUM(eMinMaxDateVar)

  /// The kind of value the field takes (the control's TypeInput; a
  /// TypeInput outside the enumeration reads as Text, as the field treats it).
  enum class InputType { Text = kiv::ccString, Integer = kiv::ccInteger, Real = kiv::ccReal, Date = kiv::ccDate,
                         Time = kiv::ccTime };
  Q_ENUM(InputType)

  /// NewControl runs the control's creation defaults; Loading leaves the
  /// control for its caller to load (UserControl_ReadProperties).
  enum class Creation { NewControl, Loading };
  explicit KivInputWidget(QWidget* parent = nullptr, Creation creation = Creation::NewControl,
                          const Platform& platform = DefaultPlatform());
  ~KivInputWidget() override;

  /// The control and its engine, for C++ code: their members throw
  /// PlatformError as documented there.
  KivInput& control() { return *control_; }
  MaskedEditBox& box() { return box_; }

  /// The entry as a typed value (value under Typed API below) and whether the
  /// check would accept it (the control's IsAcceptable()); a failure is
  /// reported and gives the invalid QVariant, or false.
  QVariant value();
  bool hasAcceptableInput();

  // --- Typed API ---------------------------------------------------------------
  /// The settings and the entry as Qt types. Each setter goes through the
  /// control's own setters (their rules, announcements and NOTIFY signals
  /// hold), in an order that cannot trip over the bounds already stored; a
  /// failure is reported (failureReported) as for the properties above.
  ///
  /// Number bounds are numbers: minimum() is -infinity and maximum()
  /// +infinity when the bound is not set; an infinite or NaN bound given to a
  /// setter clears it. An Integer field reads and takes its bounds as its
  /// check does, within -32768..32767 (the creation default 2147483647 of
  /// MaxNum reads 32767, and a bound beyond the range is stored as the range's
  /// end). setRange(min, max) with max < min leaves both at min.
  /// Date bounds are dates: the invalid QDate is no bound. minimumDate() and
  /// maximumDate() give the bound in force today, a relative one (MinDateVar)
  /// resolved; setMinimumDate(), setMaximumDate() and setDateRange() set
  /// absolute bounds, replacing a relative code on the side they set (and on
  /// the other side only when it would otherwise lie beyond the new bound).
  ///
  /// value, the widget's USER property (QDataWidgetMapper, item delegates),
  /// is the entry as a typed value: QString, int, double, QDate or QTime by
  /// inputType, the invalid QVariant for an empty entry or one that is no
  /// value of the type (see KivInput::Value). setValue() writes the entry as
  /// the user would have typed it, through the control's text protocol (no
  /// Change event, no check): the invalid or null QVariant empties it; a
  /// number or a numeric text for Integer and Real, a QDate, a QDateTime or an
  /// ISO 8601 text ("2026-12-25") for Date, a QTime or "hh:mm[:ss]" for Time.
  /// A value the type cannot take is reported as TypeMismatch and changes
  /// nothing.
  ///
  /// Signals: editingFinished() when the focus has left at run time with an
  /// acceptable entry and no refusal (the check passed it); inputRejected()
  /// when a typed character is refused: by the keystroke filter, by the mask
  /// (no input position after the caret takes it) or by MaxLength; and
  /// acceptableInputChanged(bool) whenever hasAcceptableInput() changes, as
  /// the user types or a setting changes, without running the check or
  /// showing anything (a failure of the decision counts as not acceptable and
  /// is not reported there). valueChanged and acceptableInputChanged are
  /// emitted only on a change; the bound and type signals when the control
  /// announces the property, once for each typed call.
  InputType inputType() const;
  void setInputType(InputType type);
  double minimum();
  double maximum();
  void setMinimum(double min);
  void setMaximum(double max);
  void setRange(double min, double max);
  QDate minimumDate();
  QDate maximumDate();
  void setMinimumDate(QDate min);
  void setMaximumDate(QDate max);
  void setDateRange(QDate min, QDate max);
  void setValue(const QVariant& value);
  /// The handler of the engine's events the field installed: a host that
  /// puts a handler of its own between the engine and the field passes each
  /// event on to this one.
  IEditBoxEvents& engineEvents();

  QString messageLanguage() const { return extra_ != nullptr ? extra_->messageLanguage : QString(); }
  void setMessageLanguage(const QString& code);

  /// The text of the latest refusal (message box or Error event) until the
  /// text next changes; empty when the entry stands unrefused.
  QString refusal() const { return extra_ != nullptr ? extra_->refusal : QString(); }
  /// What the field accepts, in words, for assistive technology (Spanish, as
  /// the field's messages are), with the bounds in force and the date order
  /// of the regional settings in force: "Número entero desde 0 hasta 99,
  /// obligatorio", "Fecha, día/mes/año, desde 01/02/1998 hasta 28/02/1998".
  QString acceptsDescription();
  /// Design time, as a form designer hosts the field: keys reach the handlers
  /// unfiltered and no entry is checked (the control's Ambient.UserMode is
  /// false). Run time unless set.
  void setDesignMode(bool design);
  bool designMode() const;

  /// The context menu the right button opens (the caller owns it).
  QMenu* createContextMenu();
  /// The point where a character position is drawn, and the position nearest
  /// to a point (widget coordinates), for tests and accessibility.
  QRect caretRect() const;
  int positionAt(const QPoint& point) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  /// Property READ and WRITE functions (see Properties above).
  QVariant getTypeInput();
  void putTypeInput(const QVariant& v);
  QVariant getMinNum();
  void putMinNum(const QVariant& v);
  QVariant getMaxNum();
  void putMaxNum(const QVariant& v);
  QVariant getMinDate();
  void putMinDate(const QVariant& v);
  QVariant getMaxDate();
  void putMaxDate(const QVariant& v);
  QVariant getMinDateVar();
  void putMinDateVar(const QVariant& v);
  QVariant getMaxDateVar();
  void putMaxDateVar(const QVariant& v);
  QVariant getAllowEmpty();
  void putAllowEmpty(const QVariant& v);
  QVariant getLUCase();
  void putLUCase(const QVariant& v);
  QVariant getDec();
  void putDec(const QVariant& v);
  QVariant getSelectWhenFocus();
  void putSelectWhenFocus(const QVariant& v);
  QVariant getAllowMsgBox();
  void putAllowMsgBox(const QVariant& v);
  QVariant getBackColor();
  void putBackColor(const QVariant& v);
  QVariant getForeColor();
  void putForeColor(const QVariant& v);
  QVariant getMousePointer();
  void putMousePointer(const QVariant& v);
  QVariant getMaxLength();
  void putMaxLength(const QVariant& v);
  QVariant getSelLength();
  void putSelLength(const QVariant& v);
  QVariant getSelStart();
  void putSelStart(const QVariant& v);
  QVariant getSelText();
  void putSelText(const QVariant& v);
  QVariant getMask();
  void putMask(const QVariant& v);
  QVariant getText();
  void putText(const QVariant& v);

 public slots:
  /// The about box, a modal dialog laid out from its model.
  void showAboutBox();
  /// The editing operations, through the engine (as the context menu does).
  void undo();
  void redo();
  void cut();
  void copy();
  void paste();
  void deleteSelection();
  void selectAll();

 signals:
  /// The control's events; see FieldEvents.h for changing their arguments.
  void keyDown(kiv::qt::KeyArgs* key);
  void keyPress(kiv::qt::KeyPressArgs* key);
  void keyUp(kiv::qt::KeyArgs* key);
  void changed();
  void error(kiv::qt::ErrorArgs* error);
  /// The container's change notification: the property's name.
  void propertyChanged(const QString& name);
  /// A failure inside a Qt event or a property access of this field.
  void failureReported(const QString& description);
  void messageLanguageChanged();
  /// The typed API's signals (see Typed API above).
  void inputTypeChanged(kiv::qt::KivInputWidget::InputType type);
  void minimumChanged(double min);
  void maximumChanged(double max);
  void minimumDateChanged(QDate min);
  void maximumDateChanged(QDate max);
  void valueChanged(const QVariant& value);
  void acceptableInputChanged(bool acceptable);
  void editingFinished();
  void inputRejected();

  void TypeInputChanged();
  void MinNumChanged();
  void MaxNumChanged();
  void MinDateChanged();
  void MaxDateChanged();
  void MinDateVarChanged();
  void MaxDateVarChanged();
  void AllowEmptyChanged();
  void LUCaseChanged();
  void DecChanged();
  void SelectWhenFocusChanged();
  void AllowMsgBoxChanged();
  void BackColorChanged();
  void ForeColorChanged();
  void MousePointerChanged();
  void MaxLengthChanged();
  void SelLengthChanged();
  void SelStartChanged();
  void SelTextChanged();
  void MaskChanged();
  void TextChanged();

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void timerEvent(QTimerEvent* e) override;
  void changeEvent(QEvent* e) override;
  void connectNotify(const QMetaMethod& signal) override;

 private:
  friend class FieldCore;

  FormSite& Site();
 protected:
  /// Runs `op`, reporting its failure as this field's.
  void Guard(const std::function<void()>& op) noexcept;

 private:
  /// Runs `op` as a toolkit event of the window (keys queued meanwhile run
  /// after it); a failure is reported.
  void Run(const std::function<void(FieldCore&)>& op) noexcept;
  /// A property READ (the invalid QVariant on failure) and WRITE.
  QVariant Read(const std::function<QVariant()>& get) noexcept;
  void Write(const std::function<void()>& put) noexcept { Guard(put); }
  /// Reports the exception being handled.
  void ReportCurrent() noexcept;
  void Refused(const QString& text);
  QRect ContentsRect() const;
  // The direction the text runs and aligns in, as a line edit decides it:
  // the text's own (right to left for Arabic), the widget's when empty.
  Qt::LayoutDirection TextDirection() const;
  void BuildLayout(QTextLayout& layout) const;
  void BuildLayout(QTextLayout& layout, const QString& text) const;
  int ScrollFor(const QTextLayout& layout, int caretIndex, int width) const;
  void RestartBlink();
  /// Sets the mouse pointer the box's MousePointer asks for.
  void ShowPointer();
  void SyncFromBox(EditChanges what);
  void Announce(const QString& name);
  /// The typed API's part (KivInputWidgetTyped.cpp): the signals due after
  /// the control announced `name` (empty: the entry changed), a key the
  /// filter refused, and the end of a focus loss.
  void TypedAnnounce(const QString& announced);
  void KeyRefused();
  void FocusLeftTyped(int refusalsBefore);
  /// value() and hasAcceptableInput() without reporting a failure (the
  /// invalid QVariant, false).
  QVariant ValueQuietly();
  bool AcceptableQuietly();
  void WriteDateRange(eMinMaxDateVar minVar, QDate min, eMinMaxDateVar maxVar, QDate max);
  class TypedCall;

  /// ISiteField
  void SiteFocusArrived() override;
  void SiteFocusLeft() override;
  void SiteKeyArrived(const KeyStroke& key) override;
  /// IFieldFront: the field's host (FieldHost.h) asks the widget for what
  /// Qt does; the control's events and announcements become signals.
  void KeyDown(std::int16_t& keyCode, std::int16_t& shift) override;
  void KeyPress(std::int16_t& keyAscii) override;
  void KeyUp(std::int16_t& keyCode, std::int16_t& shift) override;
  void Change() override;
  void Error(kiv::Text& sCodErr, kiv::Text& sMsgErr) override;
  void Announced(TextView property) override;
  void EditChanged(EditChanges what) noexcept override;
  /// The engine's SetFocus: the form's focus moves here.
  void RequestFocus() override;
  std::int32_t ShowMessage(const kiv::Text& prompt, std::int32_t style, const kiv::Text& caption) override;
  void SendKeys(const kiv::Text& keys, bool wait) override;
  IControlView& ActiveControl() override { return Site().ActiveControl(); }
  void ShowForm(IModalForm& form, std::int32_t style) override;
  void UnloadForm(IModalForm& form) override;
  FontRef AmbientFont() override;
  float AmbientWidth() override;
  float AmbientHeight() override;
  /// The field as the form sees it.
  kiv::Text Name() override { return FormSite::NameOf(this); }
  kiv::Text Tag() override { return FormSite::TagOf(this); }
  /// The window's report, and failureReported.
  void Report(const PlatformError& failure) override;

  /// What most fields of a form never need, made at its first use (Extra()):
  /// a thousand untouched fields keep none of it.
  struct Extra {
    QString messageLanguage;
    QString preedit;                ///< the input method's text being composed
    int preeditCursor = 0;
    QString refusal;
    int refusals = 0;               ///< refusals announced so far
    QPointer<QWidget> shownForm;    ///< the dialog of ShowModal while it is shown
    /// The typed API's calls under way (TypedCall) and the signals they hold
    /// back; the last value and acceptability told, once someone listens.
    int typedCalls = 0;
    QStringList heldBack;
    std::optional<QVariant> toldValue;
    std::optional<bool> toldAcceptable;
  };
  Extra& More() {
    if (extra_ == nullptr) extra_ = std::make_unique<Extra>();
    return *extra_;
  }
  int Refusals() const { return extra_ != nullptr ? extra_->refusals : 0; }
  /// The input method's text being composed (empty when none), and the
  /// caret's place in it.
  const QString& Preedit() const;
  int PreeditCaret() const;

  /// The parts; every call into them holds them too. box_ and control_ are
  /// the core's, for the widget's own use while it exists.
  std::shared_ptr<FieldCore> core_;
  MaskedEditBox& box_;
  KivInput* control_ = nullptr;
  std::unique_ptr<Extra> extra_;
  QPointer<FormSite> site_;
  QBasicTimer blink_;             ///< the caret's blink (no object of its own per field)
  int blinkInterval_ = 1;
  bool caretOn_ = true;
  bool dragging_ = false;
  bool syncing_ = false;         ///< the widget is taking a state the engine has
  std::int16_t keyDownLeft_ = 0; ///< KeyDown's code as the handlers left it
  FieldSpeech speech_;           // what assistive technology was told
  int userEdits_ = 0;            // the user's edits under way (keys, commands)
  mutable int hscroll_ = 0;      ///< pixels of the text scrolled out on the left
  /// The layout of the text last drawn without the focus, shared with the
  /// fields that show the same text (KivInputWidgetPaint.cpp).
  std::shared_ptr<const QTextLayout> sharedLayout_;
};

}  // namespace kiv::qt
