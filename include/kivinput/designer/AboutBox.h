#pragma once
// The about box dlgAbout: a small modal dialog with the component's version
// line and its maker, credit, contact and location lines. Its window settings
// and items are data the front ends lay out; positions and sizes are in twips
// relative to the item's parent.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include <kivinput/platform/interfaces/ControlSite.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Font.h>

namespace kiv::designer {

// The grey of the panels and of every label but the version line.
inline constexpr OleColor kAboutGrey = Rgb(192, 192, 192);

enum class AboutItemKind { Panel, Label, Line, CommandButton };
enum class TextAlignment { Left, Center };

struct KIVINPUT_DESIGNER_EXPORT AboutItem {
  std::u16string_view name;    // "SSPanel1(0)": an element of a control array shows its index
  AboutItemKind kind;
  std::u16string_view parent;  // the panel it stands in; empty for the form
  int left;                    // a line: from (left, top) to (left + width, top + height)
  int top;
  int width;
  int height;
  std::u16string_view text;    // a label's text or a button's caption ("&" marks the access key)
  TextAlignment alignment;
  bool singleBorder;                  // a single-line border around the label
  std::optional<OleColor> backColor;  // nullopt: the platform's default
};

// The standard 16-colour palette index of each pixel, one hex digit each.
struct KIVINPUT_DESIGNER_EXPORT AboutIcon {
  int width;
  int height;
  int colors;
  std::span<const std::string_view> rows;  // `height` rows of `width` digits
};

struct KIVINPUT_DESIGNER_EXPORT AboutWindow {
  int clientWidth;   // twips
  int clientHeight;
  int borderStyle;   // 4: fixed tool window, thin title bar, no resizing
  std::u16string_view caption;  // empty: no title text
  bool maxButton;
  bool minButton;
  bool showInTaskbar;
  bool centredOnScreen;  // placed in the middle of the screen when shown
  bool movable;
  AboutIcon icon;
};

KIVINPUT_DESIGNER_EXPORT const AboutWindow& AboutWindowSettings();
// The items, parents before the items they hold.
KIVINPUT_DESIGNER_EXPORT std::span<const AboutItem> AboutItems();
KIVINPUT_DESIGNER_EXPORT const AboutItem* FindAboutItem(std::u16string_view name);

// The dialog as the container's forms service shows it. It exists only during
// a call of KivInput::ShowAboutBox.
class KIVINPUT_DESIGNER_EXPORT AboutBox final : public IModalForm, public std::enable_shared_from_this<AboutBox> {
 public:
  // `forms` serves the button's unload and must outlive the dialog.
  explicit AboutBox(IFormServices& forms) : forms_(forms) {}

  static const AboutWindow& Window() { return AboutWindowSettings(); }
  static std::span<const AboutItem> Items() { return AboutItems(); }

  // The button's click: unloads the dialog, which ends its modal show.
  void cmdAceptar_Click();

  // IModalForm
  Text FormName() const override { return u"dlgAbout"; }
  bool IsLoaded() const override { return loaded_; }
  void Load() override { loaded_ = true; }
  void Unload() override { loaded_ = false; }

 private:
  IFormServices& forms_;
  bool loaded_ = false;
};

}  // namespace kiv::designer
