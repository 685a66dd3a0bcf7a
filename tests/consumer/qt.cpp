// Links the installed Qt component: a date field's mask, set through its
// property as a form designer would.
#include <QApplication>

#include <kivinput/qt/KivInputWidget.h>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kiv::qt::KivInputWidget field;
  field.setProperty("TypeInput", kiv::qt::KivInputWidget::ccDate);
  return field.property("Mask").toString() == QStringLiteral("##/##/####") ? 0 : 1;
}
