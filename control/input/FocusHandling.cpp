// Focus events of the box: the text is selected on entry, and the entry is
// checked when the focus leaves for a control that is not exempt (at run time
// only: in a form designer the user clicks through the fields).

#include <kivinput/control/KivInput.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/Errors.h>
#include "control/validation/Messages.h"

namespace kiv {

namespace {

// Whether a tag is "canfocus" in any case. A character's lower case is one
// character (ToLower keeps the others as they are), so only a tag of its
// length can be one, and the tag written so already is: the locale's case
// rules are asked only for the others.
bool IsCanFocusTag(TextView tag, const RegionalSettings& rs) {
  constexpr TextView kCanFocus = u"canfocus";
  if (tag.size() != kCanFocus.size()) return false;
  if (tag == kCanFocus) return true;
  for (std::size_t i = 0; i < tag.size(); ++i) {
    if (oleaut::ToLower(tag[i], rs) != kCanFocus[i]) return false;
  }
  return true;
}

// The caption the message box is given: in Spanish none (the container's
// default), otherwise the catalogue's, when it has one.
Text CaptionOf(const Platform& platform) {
  if (platform.messages == nullptr) return Text();
  const std::optional<TextView> caption = platform.messages->Find(messages::kCaption);
  return caption ? Text(*caption) : Text();
}

}  // namespace

void KivInput::MaskEd_GotFocus() {
  if (!GetSelectWhenFocus()) return;
  box_.PutSelStart(0);
  box_.PutSelLength(static_cast<std::int32_t>(box_.GetText().size()));
}

// Each step goes on after a failure of the platform: a failure in deciding
// leads to the check, one in the check to the message box steps, and each of
// those to the next.
void KivInput::MaskEd_LostFocus() {
  // 1. The check is skipped at design time, and when the focus went to a
  //    control of the same name (this control, or another of its array) or to
  //    one tagged "canfocus".
  try {
    if (!site_.ambient->UserMode()) return;
    IExtender& extender = *site_.extender;
    IControlView& active = extender.Parent().ActiveControl();
    const bool otherName = active.Name() != extender.Name();
    const bool notExempt = !IsCanFocusTag(active.Tag(), Settings());
    if (!(otherName && notExempt)) return;
  } catch (const PlatformError&) {
    // The mode or the active control cannot be read: check as for an
    // ordinary control at run time.
  }
  CheckAsOnFocusLoss();
}

void KivInput::CheckAsOnFocusLoss() {
  Text sMsg;

  // 2. The check; in event mode the refusal has already reached the host.
  try {
    const bool accepted = ValidateText(sMsg);
    const bool msgBox = GetAllowMsgBox();  // read after the check: the host's Error handler may change it
    if (accepted || !msgBox) return;
  } catch (const PlatformError&) {
    // A check that failed goes on to the message box.
  }

  // 3. The focus goes back into the box before the message box opens.
  try {
    box_.SetFocus();
  } catch (const PlatformError&) {
  }

  // 4. The message, with the information icon and the caption of the
  //    message language (in Spanish the container's default).
  try {
    site_.messageBox->Show(sMsg, msgbox::Information | msgbox::OkOnly, CaptionOf(platform_));
  } catch (const PlatformError&) {
  }

  // 5. The text is selected again after the message box has closed.
  try {
    MaskEd_GotFocus();
  } catch (const PlatformError&) {
  }
}

}  // namespace kiv
