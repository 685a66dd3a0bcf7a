// The about box: its window settings and items, and its button.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include <kivinput/designer/AboutBox.h>

namespace kiv::designer {
namespace {

TEST(AboutBoxData, WindowSettings) {
  const AboutWindow& w = AboutBox::Window();
  EXPECT_EQ(w.clientWidth, 6030);
  EXPECT_EQ(w.clientHeight, 3810);
  EXPECT_EQ(w.borderStyle, 4) << "fixed tool window";
  EXPECT_EQ(w.caption, u"");
  EXPECT_FALSE(w.maxButton);
  EXPECT_FALSE(w.minButton);
  EXPECT_FALSE(w.showInTaskbar);
  EXPECT_TRUE(w.centredOnScreen);
  EXPECT_FALSE(w.movable);
  EXPECT_EQ(w.icon.width, 32);
  EXPECT_EQ(w.icon.height, 32);
  EXPECT_EQ(w.icon.colors, 16);
  ASSERT_EQ(w.icon.rows.size(), 32u);
  for (std::string_view row : w.icon.rows) {
    EXPECT_EQ(row.size(), 32u);
    EXPECT_EQ(row.find_first_not_of("0123456789ABCDEF"), std::string_view::npos) << row;
  }
}

struct ItemRow {
  const char16_t* name;
  AboutItemKind kind;
  const char16_t* parent;
  int left;
  int top;
  int width;
  int height;
  TextAlignment alignment;
  bool border;
  bool grey;
};

constexpr auto kPanel = AboutItemKind::Panel;
constexpr auto kLabel = AboutItemKind::Label;
constexpr auto kL = TextAlignment::Left;
constexpr auto kC = TextAlignment::Center;

// Parents first; a line runs from (left, top) by (width, height).
constexpr ItemRow kExpectedItems[] = {
    {u"SSPanel2", kPanel, u"", 120, 120, 3615, 1005, kL, false, true},
    {u"Label1", kLabel, u"SSPanel2", 120, 120, 3255, 255, kL, false, true},
    {u"lblVersion", kLabel, u"SSPanel2", 240, 360, 2970, 255, kC, false, false},
    {u"Label2", kLabel, u"SSPanel2", 360, 600, 2655, 255, kC, false, true},
    {u"Label8", kLabel, u"", 3960, 360, 1935, 255, kC, false, true},
    {u"SSPanel1(0)", kPanel, u"", 1200, 1320, 3615, 1095, kL, false, true},
    {u"lblAutor(0)", kLabel, u"SSPanel1(0)", 240, 120, 3135, 255, kC, true, true},
    {u"lblTel", kLabel, u"SSPanel1(0)", 600, 480, 2535, 255, kC, false, true},
    {u"lblInternet", kLabel, u"SSPanel1(0)", 600, 720, 2535, 255, kC, false, true},
    {u"SSPanel1(1)", kPanel, u"", 2280, 2520, 3615, 615, kL, false, true},
    {u"lblAutor(2)", kLabel, u"SSPanel1(1)", 240, 120, 3135, 255, kC, true, true},
    {u"Line1", AboutItemKind::Line, u"", 120, 3240, 5760, 0, kL, false, false},
    {u"cmdAceptar", AboutItemKind::CommandButton, u"", 4920, 3360, 975, 375, kC, false, false},
};

TEST(AboutBoxData, ItemsAsDesigned) {
  const auto items = AboutBox::Items();
  ASSERT_EQ(items.size(), std::size(kExpectedItems));
  for (std::size_t i = 0; i < items.size(); ++i) {
    const AboutItem& it = items[i];
    const ItemRow& e = kExpectedItems[i];
    SCOPED_TRACE(ToUtf8(e.name));
    EXPECT_EQ(it.name, e.name);
    EXPECT_EQ(it.kind, e.kind);
    EXPECT_EQ(it.parent, e.parent);
    EXPECT_EQ(it.left, e.left);
    EXPECT_EQ(it.top, e.top);
    EXPECT_EQ(it.width, e.width);
    EXPECT_EQ(it.height, e.height);
    if (it.kind == kLabel) {
      EXPECT_EQ(it.alignment, e.alignment);
    }
    EXPECT_EQ(it.singleBorder, e.border);
    EXPECT_EQ(it.backColor, e.grey ? std::optional<OleColor>(Rgb(192, 192, 192)) : std::nullopt);
    EXPECT_EQ(FindAboutItem(e.name), &it);
  }
  const AboutItem* line = FindAboutItem(u"Line1");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->left + line->width, 5880) << "the separator ends at 5880, 3240";
  EXPECT_EQ(line->top + line->height, 3240);
}

TEST(AboutBoxData, FixedTexts) {
  EXPECT_EQ(FindAboutItem(u"lblVersion")->text, u"Versi\u00f3n 1.0  -  Febrero 1998");
  EXPECT_EQ(FindAboutItem(u"cmdAceptar")->text, u"&Aceptar");
}

TEST(AboutBoxData, MakerCreditContactAndLocationLinesNameThisProject) {
  for (const char16_t* name : {u"Label1", u"Label2", u"Label8", u"lblAutor(0)", u"lblTel", u"lblInternet",
                               u"lblAutor(2)"}) {
    const std::string text = ToUtf8(FindAboutItem(name)->text);
    std::string lower;
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_THAT(lower, ::testing::HasSubstr("kivinput")) << ToUtf8(name) << ": " << text;
  }
}

TEST(AboutBoxData, ItemsStayInsideTheirParent) {
  for (const AboutItem& it : AboutBox::Items()) {
    int width = AboutBox::Window().clientWidth;
    int height = AboutBox::Window().clientHeight;
    if (!it.parent.empty()) {
      const AboutItem* p = FindAboutItem(it.parent);
      ASSERT_NE(p, nullptr) << ToUtf8(it.name);
      EXPECT_EQ(p->kind, AboutItemKind::Panel);
      EXPECT_LT(p - AboutBox::Items().data(), &it - AboutBox::Items().data()) << "parents come first";
      width = p->width;
      height = p->height;
    }
    EXPECT_LE(it.left + it.width, width) << ToUtf8(it.name);
    EXPECT_LE(it.top + it.height, height) << ToUtf8(it.name);
  }
}

// Form services that record what they are asked and run the user's part of a
// modal show.
class RecordingForms final : public IFormServices {
 public:
  void ShowModal(IModalForm& form, std::int32_t style) override {
    calls.push_back("show " + ToUtf8(form.FormName()) + " " + std::to_string(style));
    form.Load();
    if (whileShown) whileShown(form);
  }
  void Unload(IModalForm& form) override {
    calls.push_back("unload " + ToUtf8(form.FormName()));
    form.Unload();
  }
  std::vector<std::string> calls;
  std::function<void(IModalForm&)> whileShown;
};

TEST(AboutBoxButton, AceptarUnloadsThroughTheFormServicesAndASecondUnloadDoesNothing) {
  RecordingForms forms;
  AboutBox box(forms);
  EXPECT_EQ(box.FormName(), u"dlgAbout");
  box.Load();
  box.cmdAceptar_Click();
  EXPECT_FALSE(box.IsLoaded());
  EXPECT_EQ(forms.calls, std::vector<std::string>{"unload dlgAbout"});
  box.Unload();
  EXPECT_FALSE(box.IsLoaded());
}

}  // namespace
}  // namespace kiv::designer
