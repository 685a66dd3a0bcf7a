#!/usr/bin/env bash
# Regenerates the pictures of the Qt field (right-to-left text beside a QLineEdit
# in qt-rtl.png among them) and of kivinput-form in docs/: builds the debug preset
# and renders them under a real X server (Xvfb) when xvfb-run is there, on
# Qt's offscreen platform otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "${JOBS:-4}" --target kivinput-screenshots kivinput-form-screenshots
mkdir -p docs
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" env QT_QPA_PLATFORM=xcb build/debug/kivinput-screenshots docs
  xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" env QT_QPA_PLATFORM=xcb \
    build/debug/apps/form/kivinput-form-screenshots docs examples/forms
else
  QT_QPA_PLATFORM=offscreen build/debug/kivinput-screenshots docs
  QT_QPA_PLATFORM=offscreen build/debug/apps/form/kivinput-form-screenshots docs examples/forms
fi
# Qt Designer with the KivInput plugin, when Designer, xdotool and imagemagick
# are installed.
if [ -x /usr/lib/qt6/bin/designer ] && command -v xdotool >/dev/null && command -v import >/dev/null; then
  cmake --build --preset debug -j "${JOBS:-4}" --target kivinput_designer_plugin
  scripts/designer-screenshots.sh
fi
