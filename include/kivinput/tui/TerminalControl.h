#pragma once
// A control of a terminal form, as the form and the focus rules see it: its
// extender's Name and Tag, its place in twips, whether it can take the focus.
// TerminalButton is the plain kind: Space or Enter clicks it.

#include <functional>

#include <kivinput/platform/focus/FocusParticipant.h>
#include <kivinput/platform/interfaces/ControlSite.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv::tui {

class TerminalForm;

// A place on the form, in twips.
struct KIVINPUT_TUI_EXPORT TwipsRect {
  double left = 0, top = 0, width = 0, height = 0;
};

class KIVINPUT_TUI_EXPORT TerminalControl : public IControlView, public IFocusParticipant {
 public:
  ~TerminalControl() override = default;
  TerminalControl(const TerminalControl&) = delete;
  TerminalControl& operator=(const TerminalControl&) = delete;

  Text Name() override { return name_; }
  Text Tag() override { return tag_; }
  Text FocusName() const override { return name_; }
  const Text& StoredName() const { return name_; }
  const Text& StoredTag() const { return tag_; }
  void SetTag(Text tag) { tag_ = std::move(tag); }

  TerminalForm& Form() const { return form_; }
  const TwipsRect& Place() const { return place_; }

 protected:
  TerminalControl(TerminalForm& form, Text name, Text tag, TwipsRect place)
      : form_(form), name_(std::move(name)), tag_(std::move(tag)), place_(place) {}

 private:
  TerminalForm& form_;
  Text name_;
  Text tag_;
  TwipsRect place_;
};

class KIVINPUT_TUI_EXPORT TerminalButton final : public TerminalControl {
 public:
  TerminalButton(TerminalForm& form, Text name, Text tag, TwipsRect place)
      : TerminalControl(form, std::move(name), std::move(tag), place) {}

  // A form file gives a button no caption: it shows its name without the
  // "cmd" prefix of the naming convention ("cmdAceptar" shows "Aceptar").
  Text Caption() const;

  bool CanFocus() override { return enabled; }
  bool enabled = true;
  std::function<void()> onClick;
  std::function<void()> onFocus;  // when the focus arrives

 private:
  void FocusArrived() override {
    if (onFocus) onFocus();
  }
  void FocusLeft() override {}
  void KeyArrived(const KeyStroke& key) override {
    if ((key.ch == u' ' || key.ch == u'\r') && onClick) onClick();
  }
};

}  // namespace kiv::tui
