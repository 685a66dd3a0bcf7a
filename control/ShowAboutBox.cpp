// KivInput::ShowAboutBox lives with the about box it shows.

#include <kivinput/control/KivInput.h>
#include <kivinput/designer/AboutBox.h>

namespace kiv {

void KivInput::ShowAboutBox() {
  IFormServices& forms = *site_.forms;
  // A fresh dialog for every call; it is released when the call ends.
  auto dialog = std::make_shared<designer::AboutBox>(forms);
  try {
    forms.ShowModal(*dialog, 1);
  } catch (...) {
    // A failed show leaves no dialog loaded behind it.
    if (dialog->IsLoaded()) dialog->Unload();
    throw;
  }
  if (dialog->IsLoaded()) forms.Unload(*dialog);
}

}  // namespace kiv
