// A program whose form is a .ui file compiled by uic: an age field, a whole
// number from 18 to 99 that must be filled in. Each argument is put in the
// field as its text, and the program prints whether the field's check
// accepts it and the value it gives:
//
//   $ kivinput-qt-ui 42 17 ""
//   "42": acceptable, value 42
//   "17": refused
//   "": refused

#include <QApplication>
#include <cstdio>

#include "ui_EntryForm.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget form;
  Ui::EntryForm ui;
  ui.setupUi(&form);
  for (int i = 1; i < argc; ++i) {
    const QString entry = QString::fromLocal8Bit(argv[i]);
    ui.txtEdad->setText(entry);
    if (ui.txtEdad->hasAcceptableInput()) {
      std::printf("\"%s\": acceptable, value %s\n", argv[i], qPrintable(ui.txtEdad->value().toString()));
    } else {
      std::printf("\"%s\": refused\n", argv[i]);
    }
  }
  return 0;
}
