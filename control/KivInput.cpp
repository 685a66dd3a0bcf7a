#include <kivinput/control/KivInput.h>

#include <string>

#include <kivinput/platform/oleaut/Errors.h>
#include "control/validation/EntryCheck.h"

namespace kiv {

KivInput::KivInput(IEditBox& box, const ControlSite& site, const Platform& platform)
    : box_(box), site_(site), platform_(platform) {
  box_.SetEventSink(this);
}

KivInput::~KivInput() { box_.SetEventSink(nullptr); }

void KivInput::UserControl_InitProperties() {
  // The members only: no setter runs, nothing is announced, the box keeps the
  // settings it was created with.
  m_TypeInput = ccString;
  m_MinNum = Variant::Integer(0);
  m_MaxNum = Variant::Long(2147483647);
  m_MinDate = Variant(Text());
  m_MinDateVar = vvNoVar;
  m_MaxDate = Variant(Text());
  m_MaxDateVar = vvNoVar;
  m_AllowEmpty = true;
  m_LUCase = noCase;
  m_Dec = 2;
  m_SelectWhenFocus = true;
  m_AllowMsgBox = true;
}

KivInput::OwnSettings KivInput::StoredSettings() const {
  return {m_TypeInput, m_MinNum,    m_MaxNum, m_MinDate, m_MaxDate,         m_MinDateVar,
          m_MaxDateVar, m_AllowEmpty, m_LUCase, m_Dec,     m_SelectWhenFocus, m_AllowMsgBox};
}

void KivInput::RestoreSettings(const OwnSettings& s) {
  m_TypeInput = s.typeInput;
  m_MinNum = s.minNum;
  m_MaxNum = s.maxNum;
  m_MinDate = s.minDate;
  m_MaxDate = s.maxDate;
  m_MinDateVar = s.minDateVar;
  m_MaxDateVar = s.maxDateVar;
  m_AllowEmpty = s.allowEmpty;
  m_LUCase = s.luCase;
  m_Dec = s.dec;
  m_SelectWhenFocus = s.selectWhenFocus;
  m_AllowMsgBox = s.allowMsgBox;
}

void KivInput::UserControl_Resize() {
  box_.PutLeft(0.0f);
  box_.PutTop(0.0f);
  box_.PutHeight(site_.ambient->ScaleHeight());
  box_.PutWidth(site_.ambient->ScaleWidth());
}

void KivInput::MaskEd_Change() {
  if (!m_Updating) site_.events->Change();
}

Text KivInput::GetMask() { return box_.GetMask(); }

void KivInput::PutMask(const Text& mask) {
  box_.PutMask(mask);
  if (!m_Updating) Announce(u"Mask");
}

Text KivInput::GetText() { return box_.GetText(); }

// The one way the control writes a text into the box: without a mask the box
// stores the text unchanged, and the mask then goes back on. The box's Change
// events during the rewrite are swallowed. The three puts are one operation
// of the box: its view is told once, with the mask and the text in place. A
// text the box would refuse is refused before the mask comes off, so that a
// refusal leaves the selection and the history as they were.
void KivInput::PutText(Text t) {
  box_.CheckUnmaskedText(t);
  {
    // Ends before the announcement, as the last put did.
    const EditBoxOperation operation(box_);
    m_Updating = true;
    try {
      box_.PutTextThroughMask(t);
    } catch (const PlatformError&) {
      // The box refused a step and has its mask back: clear the flag before
      // the failure goes on, so that later changes still reach the host.
      m_Updating = false;
      throw;
    }
    m_Updating = false;
  }
  Announce(u"Text");
}

void KivInput::Announce(TextView name) { site_.notifier->PropertyChanged(name); }

const Text& KivInput::ErrorMessage(int code) const {
  if (code < 1 || code > 8) {
    Raise(ErrorCode::InvalidProcedureCall, "ErrorMessage: code " + std::to_string(code) + " is not 1 to 8");
  }
  static const Text kNone;
  return m_ErrorMessages ? (*m_ErrorMessages)[static_cast<std::size_t>(code - 1)] : kNone;
}

}  // namespace kiv
