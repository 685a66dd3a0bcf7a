#pragma once
/// \class kiv::KivInput
/// KivInput: a single-line data-entry field. It embeds one masked edit box that
/// does all the editing, owns the entry rules and their settings, forwards the
/// box's key and change events to the host, and checks a finished entry when
/// the box loses the focus.
///
/// Everything runs on the container's thread, one event at a time. Failures of
/// the box, the container or a conversion are PlatformErrors; they end the
/// member the host called and reach it as that member's failure.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include <kivinput/platform/interfaces/ControlSite.h>
#include <kivinput/platform/interfaces/EditBox.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Platform.h>
#include <kivinput/platform/oleaut/Variant.h>
#include <kivinput/values/Enums.h>

namespace kiv {

namespace validation {
struct Verdict;
struct NumberBounds;
}

class KIVINPUT_CONTROL_EXPORT KivInput final : public IEditBoxEvents {
 public:
  /// The control becomes the box's event handler. `box`, the site's services
  /// and `platform` must outlive the control.
  KivInput(IEditBox& box, const ControlSite& site, const Platform& platform);
  ~KivInput() override;
  KivInput(const KivInput&) = delete;
  KivInput& operator=(const KivInput&) = delete;

  // --- calls from the container ---------------------------------------------
  void UserControl_InitProperties();  ///< creation defaults of a new control
  void UserControl_Resize();          ///< the box fills the control
  /// Saving and loading the settings: UserControl_WriteProperties and
  /// UserControl_ReadProperties (kivinput/persistence/ControlPersistence.h) work on
  /// the control through this surface.

  /// The control's own settings as its members hold them: what is saved with
  /// the form, read and restored as stored, with no setter, no rule and no
  /// announcement.
  struct OwnSettings {
    eTypeInput typeInput = ccString;
    Variant minNum;
    Variant maxNum;
    Variant minDate;
    Variant maxDate;
    eMinMaxDateVar minDateVar = vvNoVar;
    eMinMaxDateVar maxDateVar = vvNoVar;
    bool allowEmpty = false;
    eLUCase luCase = noCase;
    std::int16_t dec = 0;
    bool selectWhenFocus = false;
    bool allowMsgBox = false;
  };
  OwnSettings StoredSettings() const;
  void RestoreSettings(const OwnSettings& s);

  // --- property surface ------------------------------------------------------
  eTypeInput GetTypeInput() const;
  void PutTypeInput(eTypeInput t);
  Variant GetMinNum();
  void PutMinNum(const Variant& v);
  Variant GetMaxNum();
  void PutMaxNum(const Variant& v);
  Variant GetMinDate();
  void PutMinDate(const Variant& v);
  Variant GetMaxDate();
  void PutMaxDate(const Variant& v);
  eMinMaxDateVar GetMinDateVar() const;
  void PutMinDateVar(eMinMaxDateVar c);
  eMinMaxDateVar GetMaxDateVar() const;
  void PutMaxDateVar(eMinMaxDateVar c);
  bool GetAllowEmpty() const;
  void PutAllowEmpty(bool v);
  eLUCase GetLUCase() const;
  void PutLUCase(eLUCase v);
  std::int16_t GetDec() const;
  void PutDec(std::int16_t n);
  /// Shows the about box modally.
  void ShowAboutBox();
  bool GetSelectWhenFocus() const;
  void PutSelectWhenFocus(bool v);
  bool GetAllowMsgBox() const;
  void PutAllowMsgBox(bool v);
  /// Passed through to the box.
  std::int32_t GetBackColor();
  void PutBackColor(std::int32_t v);
  std::int32_t GetForeColor();
  void PutForeColor(std::int32_t v);
  bool GetEnabled();
  void PutEnabled(bool v);
  std::int32_t GetMousePointer();
  void PutMousePointer(std::int32_t v);
  FontRef GetFont();
  void PutRefFont(FontRef font);
  std::int16_t GetMaxLength();
  void PutMaxLength(std::int16_t v);
  std::int32_t GetSelLength();
  void PutSelLength(std::int32_t v);
  std::int32_t GetSelStart();
  void PutSelStart(std::int32_t v);
  Text GetSelText();
  void PutSelText(const Text& v);
  Text GetMask();
  void PutMask(const Text& mask);
  Text GetText();
  void PutText(Text t);  ///< the text protocol

  // --- handlers of the box's events -----------------------------------------
  void MaskEd_Change();
  void MaskEd_KeyDown(std::int16_t& keyCode, std::int16_t& shift);
  void MaskEd_KeyPress(std::int16_t& keyAscii);
  void MaskEd_KeyUp(std::int16_t& keyCode, std::int16_t& shift);
  void MaskEd_GotFocus();
  void MaskEd_LostFocus();

  // --- internal operations (not reachable through automation) ---------------
  /// The check of a finished entry. With message boxes on, a refusal returns
  /// false with its text in sMsg. With them off, a refusal with a code reaches
  /// the host as the Error event instead, sMsg stays as it was and the result
  /// is true, except for a refused time, which returns false. An empty entry
  /// that AllowEmpty refuses has no code: false with its text in sMsg, in both
  /// modes, and no event.
  bool ValidateText(Text& sMsg);
  /// The check of MaskEd_LostFocus without its decision whether to check
  /// (whatever control is active, at design time too): ValidateText, and on
  /// a refusal with message boxes on the focus back into the box, the message
  /// box and the text selected again; in event mode the refusal is the Error
  /// event. A form's submit runs it on the first field that is not
  /// acceptable, so that the refusal is the one a focus loss gives. Each step
  /// goes on after a failure of the platform, as on a focus loss.
  void CheckAsOnFocusLoss();
  /// Message slots 1..8 of the latest refusal with each code.
  const Text& ErrorMessage(int code) const;

  // --- typed access for host programs (control/validation/EntryCheck.cpp) ----------
  /// Both read the box, the settings, the locale and today at the moment of
  /// the call, as the check does, and have no effect at all: no event, no
  /// message box, no write of the box, no change of the message slots or of
  /// the focus. A failure of the box or the platform goes to the caller as a
  /// PlatformError, as for every other member.
  ///
  /// Whether ValidateText, called now, would return true and report no code:
  /// false for every refusal, also one that event mode reports as Error while
  /// ValidateText returns true, and false for an empty entry that AllowEmpty
  /// refuses. The check writes a completed date into the box before testing
  /// it; this tests it as the box would show it: the completed text when the
  /// box's mask takes it (IEditBox::Fits), and otherwise the empty layout the
  /// box would show (the box wipes "1/05/1998" under "##/##/####", and
  /// "12/05/1998" under "##-##-####", and the check refuses both). Only a box
  /// that fails one of the check's writes cannot be foreseen.
  bool IsAcceptable();
  /// The entry as a typed value, or Empty: always for an empty entry
  /// (ClipText empty), and where the entry is not a value of the field's type.
  ///  - ccString (and a TypeInput outside 0..4): the box's Text as a String.
  ///  - ccInteger: an Integer when the check's reading of the text under the
  /// \code
  ///    locale gives a whole number in -32768..32767; a fractional text reads
  ///    rounded, halves to even, as the plain-form rewrite writes it. Empty for
  ///    no number and for a number beyond that range.
  /// \endcode
  ///  - ccReal: the Double read under the locale, the number the check
  /// \code
  ///    compares with the bounds; Empty for no number.
  /// \endcode
  ///  - ccDate: the Date the check tests against the bounds, that is the
  /// \code
  ///    completed date when the typed digits complete to one, inside the
  ///    bounds or not; Empty where the check refuses with code 7.
  /// \endcode
  ///  - ccTime: a Date holding the time of day (seconds a host mask shows
  /// \code
  ///    included) where the check accepts the time; Empty where it refuses it.
/// \endcode
  Variant Value();
  /// Value() where IsAcceptable() is true, and nothing where it is false,
  /// from one reading of the entry (a submit that checks every field and
  /// collects their values reads each once). The same absence of effects.
  std::optional<Variant> AcceptedValue();

  IEditBox& Box() { return box_; }
  const ControlSite& Site() const { return site_; }
  const Platform& PlatformServices() const { return platform_; }

 private:
  /// IEditBoxEvents
  void OnChange() override { MaskEd_Change(); }
  void OnKeyDown(std::int16_t& keyCode, std::int16_t& shift) override { MaskEd_KeyDown(keyCode, shift); }
  void OnKeyPress(std::int16_t& keyAscii) override { MaskEd_KeyPress(keyAscii); }
  void OnKeyUp(std::int16_t& keyCode, std::int16_t& shift) override { MaskEd_KeyUp(keyCode, shift); }
  void OnGotFocus() override { MaskEd_GotFocus(); }
  void OnLostFocus() override { MaskEd_LostFocus(); }

  void ApplyTypeMask();
  bool FilterKey(std::int16_t& keyAscii);
  bool SignFlip(std::int16_t& keyAscii, const Text& text);
  void Announce(TextView name);
  RegionalSettings Settings() const { return platform_.Settings(); }
  Variant ToNumber(const Variant& v) const;
  Variant ToDate(const Variant& v) const;

  /// Steps of ValidateText (validation/). The Evaluate steps decide for
  /// ValidateText and IsAcceptable alike; `write` says whether the completed
  /// date goes into the box before it is tested (the check) or is tested as
  /// the box would show it.
  validation::Verdict EvaluateEntry(bool write);
  validation::Verdict EvaluateNumberRange();
  validation::Verdict EvaluateDate(bool write);
  validation::Verdict EvaluateTime(bool write);
  Variant EntryNumber();
  Variant NumberValue(const Variant& entryNumber) const;
  void Report(int code, Text message, bool& result, Text& sMsg);
  void RewriteInteger();
  Variant NumberBoundForCheck(const Variant& stored) const;
  const validation::NumberBounds& NumberBoundsForCheck() const;

  IEditBox& box_;
  ControlSite site_;
  const Platform& platform_;

  /// Members, in the order of their declaration.
  bool m_Updating = false;
  bool m_AllowMsgBox = false;
  bool m_SelectWhenFocus = false;
  eTypeInput m_TypeInput = ccString;
  Variant m_MinNum;
  Variant m_MaxNum;
  Variant m_MinDate;
  eMinMaxDateVar m_MinDateVar = vvNoVar;
  Variant m_MaxDate;
  eMinMaxDateVar m_MaxDateVar = vvNoVar;
  bool m_AllowEmpty = false;
  eLUCase m_LUCase = noCase;
  std::int16_t m_Dec = 0;
  /// Slot i at index i - 1; made at the first refusal (most fields never
  /// refuse, and a form may hold a thousand of them).
  std::unique_ptr<std::array<Text, 8>> m_ErrorMessages;

  int m_BoundDepth = 0;  ///< depth of the mutual calls of the bound setters
  /// The number bounds as the last check read them, with what they were read
  /// from; made at the first check of a number field.
  mutable std::unique_ptr<validation::NumberBounds> m_NumberBounds;
};

}  // namespace kiv
