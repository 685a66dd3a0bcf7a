#include "qt/KeyMap.h"

#include <utility>

#include <kivinput/platform/interfaces/Keys.h>

namespace kiv::qt {

namespace {

// Named keys whose Qt code is not their virtual-key number.
constexpr std::pair<int, std::int16_t> kNamedKeys[] = {
    {Qt::Key_Backspace, vk::Back},  {Qt::Key_Tab, vk::Tab},        {Qt::Key_Backtab, vk::Tab},
    {Qt::Key_Return, vk::Return},   {Qt::Key_Enter, vk::Return},   {Qt::Key_Shift, vk::Shift},
    {Qt::Key_Control, vk::Control}, {Qt::Key_Alt, vk::Alt},        {Qt::Key_AltGr, vk::Alt},
    {Qt::Key_Pause, 19},            {Qt::Key_CapsLock, 20},        {Qt::Key_Escape, vk::Escape},
    {Qt::Key_Space, vk::Space},     {Qt::Key_PageUp, vk::PageUp},  {Qt::Key_PageDown, vk::PageDown},
    {Qt::Key_End, vk::End},         {Qt::Key_Home, vk::Home},      {Qt::Key_Left, vk::Left},
    {Qt::Key_Up, vk::Up},           {Qt::Key_Right, vk::Right},    {Qt::Key_Down, vk::Down},
    {Qt::Key_Print, 44},            {Qt::Key_Insert, vk::Insert},  {Qt::Key_Delete, vk::Delete},
    {Qt::Key_Meta, 91},             {Qt::Key_Menu, 93},            {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    // Punctuation: the US key that types the character, shifted or not.
    {Qt::Key_Semicolon, 186},       {Qt::Key_Colon, 186},          {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},            {Qt::Key_Comma, 188},          {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},           {Qt::Key_Underscore, 189},     {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},         {Qt::Key_Slash, 191},          {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},       {Qt::Key_AsciiTilde, 192},     {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},       {Qt::Key_Backslash, 220},      {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221},    {Qt::Key_BraceRight, 221},     {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},        {Qt::Key_Exclam, vk::Digit(1)}, {Qt::Key_At, vk::Digit(2)},
    {Qt::Key_NumberSign, vk::Digit(3)}, {Qt::Key_Dollar, vk::Digit(4)},
};

// Keys of the numeric keypad with numbers of their own.
constexpr std::pair<int, std::int16_t> kKeypadKeys[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107}, {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},   {Qt::Key_Comma, 110}, {Qt::Key_Slash, 111},
};

}  // namespace

std::int16_t VirtualKeyOf(int qtKey, bool keypad) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
    return static_cast<std::int16_t>(keypad ? 96 + (qtKey - Qt::Key_0) : qtKey);
  }
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<std::int16_t>(qtKey);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<std::int16_t>(vk::F1 + (qtKey - Qt::Key_F1));
  if (keypad) {
    for (const auto& [key, code] : kKeypadKeys) {
      if (key == qtKey) return code;
    }
  }
  for (const auto& [key, code] : kNamedKeys) {
    if (key == qtKey) return code;
  }
  return 0;
}

std::int16_t ShiftBitsOf(Qt::KeyboardModifiers modifiers) {
  int bits = 0;
  if (modifiers & Qt::ShiftModifier) bits |= keymod::Shift;
  if (modifiers & Qt::ControlModifier) bits |= keymod::Ctrl;
  if (modifiers & Qt::AltModifier) bits |= keymod::Alt;
  return static_cast<std::int16_t>(bits);
}

std::vector<char16_t> TypedUnits(const QKeyEvent& e) {
  std::vector<char16_t> units;
  const QString text = e.text();
  // Ctrl with a letter (and no Alt: Ctrl+Alt may be AltGr) types the letter's
  // control code, whatever text the platform put in the event; with another
  // printable character it types nothing.
  const bool ctrl = (e.modifiers() & Qt::ControlModifier) && !(e.modifiers() & Qt::AltModifier);
  for (const QChar c : text) {
    char16_t unit = c.unicode();
    if (unit == 0x7F) continue;  // Delete is a key, not a character
    if (ctrl && unit >= 0x20) {
      if (!((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z'))) continue;
      unit = static_cast<char16_t>(unit & 0x1F);
    }
    units.push_back(unit);
  }
  if (units.empty()) {
    switch (e.key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: units.push_back(static_cast<char16_t>(keychar::Enter)); break;
      case Qt::Key_Backspace: units.push_back(static_cast<char16_t>(keychar::Backspace)); break;
      case Qt::Key_Escape: units.push_back(static_cast<char16_t>(keychar::Escape)); break;
      default: break;
    }
  }
  return units;
}

MaskedEditBox::Command ShortcutOf(const QKeyEvent& e) {
  using Command = MaskedEditBox::Command;
  // The platform's key bindings of the edit commands, asked once: the theme
  // builds each list anew on every question, and each key asked six. A key
  // matches a binding as QKeyEvent::matches has it: the keypad and group
  // switch modifiers make no difference.
  struct Binding {
    QKeySequence::StandardKey key;
    Command command;
    QList<QKeySequence> sequences;
  };
  static const std::vector<Binding> bindings = [] {
    std::vector<Binding> b = {{QKeySequence::Copy, Command::Copy, {}},   {QKeySequence::Cut, Command::Cut, {}},
                              {QKeySequence::Paste, Command::Paste, {}}, {QKeySequence::Undo, Command::Undo, {}},
                              {QKeySequence::Redo, Command::Redo, {}},   {QKeySequence::SelectAll, Command::SelectAll, {}}};
    for (Binding& one : b) one.sequences = QKeySequence::keyBindings(one.key);
    return b;
  }();
  constexpr int kIgnored = static_cast<int>(Qt::KeypadModifier) | static_cast<int>(Qt::GroupSwitchModifier);
  const QKeySequence pressed(QKeyCombination::fromCombined((e.modifiers().toInt() | e.key()) & ~kIgnored));
  for (const Binding& one : bindings) {
    if (one.sequences.contains(pressed)) return one.command;
  }
  return Command::None;
}

}  // namespace kiv::qt
