// Links the installed terminal component: under a UTF-8 locale a wide
// character takes two columns.
#include <clocale>

#include <kivinput/tui/TerminalText.h>

int main() {
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) return 2;
  return kiv::tui::ToCells(u"a\u4e00b").Width() == 4 ? 0 : 1;
}
