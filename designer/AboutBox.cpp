#include <kivinput/designer/AboutBox.h>

namespace kiv::designer {

namespace {

// An entry field with a letter and a caret over a blue bar, on the dialog's grey. Digits
// index the standard 16-colour palette: 0 black, 4 navy, 7 silver, 8 grey,
// C blue, F white.
constexpr std::array<std::string_view, 32> kIconRows{
    "77777777777777777777777777777777",
    "77777777777777777777777777777777",
    "77777777777777777777777777777777",
    "77777777777777777777777777777777",
    "77777777777777777777777777777777",
    "77777777777777777777777777777777",
    "77777777777777777777777777777777",
    "77777777777777777777777777777777",
    "77888888888888888888888888888077",
    "778FFFFFFFFFFFFFFFFFFFFFFFFFF077",
    "778FFFFFFFFFFFFFFFFFFFFFFFFFF077",
    "778FFF44FFFF44FFF0FFFFFFFFFFF077",
    "778FFF44FFF44FFFF0FFFFFFFFFFF077",
    "778FFF44FF44FFFFF0FFFFFFFFFFF077",
    "778FFF44F44FFFFFF0FFFFFFFFFFF077",
    "778FFF4444FFFFFFF0FFFFFFFFFFF077",
    "778FFF4444FFFFFFF0FFFFFFFFFFF077",
    "778FFF44F44FFFFFF0FFFFFFFFFFF077",
    "778FFF44FF44FFFFF0FFFFFFFFFFF077",
    "778FFF44FFF44FFFF0FFFFFFFFFFF077",
    "778FFF44FFFF44FFF0FFFFFFFFFFF077",
    "778FFFFFFFFFFFFFFFFFFFFFFFFFF077",
    "778FFFFFFFFFFFFFFFFFFFFFFFFFF077",
    "77800000000000000000000000000077",
    "77777777777777777777777777777777",
    "77777777777777777777777777777777",
    "7777CCCCCCCCCCCCCCCCCCCCCCCC7777",
    "7777CCCCCCCCCCCCCCCCCCCCCCCC7777",
    "77777777777777777777777777777777",
    "77777777777777777777777777777777",
    "77777777777777777777777777777777",
    "77777777777777777777777777777777",
};

constexpr AboutWindow kWindow{
    6030, 3810,
    4,      // fixed tool window
    u"",    // no title text
    false,  // no maximise button
    false,  // no minimise button
    false,  // no taskbar entry
    true,   // centred on the screen
    false,  // cannot be dragged
    {32, 32, 16, kIconRows},
};

constexpr auto L = TextAlignment::Left;
constexpr auto C = TextAlignment::Center;
constexpr std::optional<OleColor> kGrey = kAboutGrey;
constexpr std::optional<OleColor> kDefault = std::nullopt;

// The three panels stand in a staircase from the top left to the bottom
// right; SSPanel1 and lblAutor are control arrays.
constexpr std::array<AboutItem, 13> kItems{{
    {u"SSPanel2", AboutItemKind::Panel, u"", 120, 120, 3615, 1005, u"", L, false, kGrey},
    {u"Label1", AboutItemKind::Label, u"SSPanel2", 120, 120, 3255, 255,
     u"KivInput, campo de entrada de datos", L, false, kGrey},
    {u"lblVersion", AboutItemKind::Label, u"SSPanel2", 240, 360, 2970, 255,
     u"Versi\u00f3n 1.0  -  Febrero 1998", C, false, kDefault},
    {u"Label2", AboutItemKind::Label, u"SSPanel2", 360, 600, 2655, 255, u"kivinput@example.org", C, false, kGrey},
    {u"Label8", AboutItemKind::Label, u"", 3960, 360, 1935, 255, u"Proyecto KivInput", C, false, kGrey},
    {u"SSPanel1(0)", AboutItemKind::Panel, u"", 1200, 1320, 3615, 1095, u"", L, false, kGrey},
    {u"lblAutor(0)", AboutItemKind::Label, u"SSPanel1(0)", 240, 120, 3135, 255,
     u"Desarrollado por el equipo KivInput", C, true, kGrey},
    {u"lblTel", AboutItemKind::Label, u"SSPanel1(0)", 600, 480, 2535, 255, u"Tel\u00e9fono KivInput: no publicado", C,
     false, kGrey},
    {u"lblInternet", AboutItemKind::Label, u"SSPanel1(0)", 600, 720, 2535, 255, u"soporte@kivinput.example.org", C,
     false, kGrey},
    {u"SSPanel1(1)", AboutItemKind::Panel, u"", 2280, 2520, 3615, 615, u"", L, false, kGrey},
    {u"lblAutor(2)", AboutItemKind::Label, u"SSPanel1(1)", 240, 120, 3135, 255,
     u"Con la ayuda de los colaboradores de KivInput", C, true, kGrey},
    {u"Line1", AboutItemKind::Line, u"", 120, 3240, 5760, 0, u"", L, false, kDefault},
    {u"cmdAceptar", AboutItemKind::CommandButton, u"", 4920, 3360, 975, 375, u"&Aceptar", C, false, kDefault},
}};

}  // namespace

const AboutWindow& AboutWindowSettings() { return kWindow; }

std::span<const AboutItem> AboutItems() { return kItems; }

const AboutItem* FindAboutItem(std::u16string_view name) {
  for (const AboutItem& item : kItems) {
    if (item.name == name) return &item;
  }
  return nullptr;
}

void AboutBox::cmdAceptar_Click() { forms_.Unload(*this); }

}  // namespace kiv::designer
