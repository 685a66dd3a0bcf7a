#pragma once
// The field of .ui forms where it was included from before it had a folder of
// its own: a form saved by Qt Designer keeps the include the plugin gave it
// then, and the code uic writes for it still builds.
#include <kivinput/qtui/KivInputUiField.h>
