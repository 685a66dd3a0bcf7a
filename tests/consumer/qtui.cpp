// Links the installed QtUi component: the example's form, made in Qt
// Designer and compiled by uic, holds an age field whose stored settings make
// it a whole number from 18 to 99 that must be filled in.
#include <QApplication>
#include <cstdio>

#include "ui_EntryForm.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget form;
  Ui::EntryForm ui;
  ui.setupUi(&form);
  struct Entry {
    const char* text;
    bool acceptable;
  };
  int failures = 0;
  for (const Entry entry : {Entry{"42", true}, Entry{"17", false}, Entry{"99", true}, Entry{"", false}}) {
    ui.txtEdad->setText(QString::fromLatin1(entry.text));
    if (ui.txtEdad->hasAcceptableInput() != entry.acceptable) {
      std::fprintf(stderr, "\"%s\" should be %s\n", entry.text, entry.acceptable ? "acceptable" : "refused");
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
