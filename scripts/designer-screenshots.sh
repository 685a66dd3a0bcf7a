#!/usr/bin/env bash
# Pictures of Qt Designer with the KivInput plugin: docs/qt-designer.png (the
# widget box's KivInput and the example form's field selected, its properties
# in the property editor), docs/qt-designer-properties.png (the rest of them)
# and docs/qt-designer-task-menu.png (its task menu). Designer runs docked, on a
# settings folder of its own, under Xvfb, driven by xdotool; `import`
# (imagemagick) captures the screen. The clicks are at the places Designer's
# default docked layout puts things on a 1280 x 800 screen.
# Needs: designer-qt6, xvfb, xdotool, imagemagick, and a debug build.
set -euo pipefail
cd "$(dirname "$0")/.."
designer=/usr/lib/qt6/bin/designer
work=$(mktemp -d)
mkdir -p "$work/config/QtProject" docs
printf '[UI]\ncurrentMode=2\n' >"$work/config/QtProject/designer.ini"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -dpi 96 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
sleep 1
XDG_CONFIG_HOME="$work/config" QT_PLUGIN_PATH="$PWD/build/debug/plugins" \
  "$designer" examples/qt-ui/EntryForm.ui >"$work/designer.log" 2>&1 &
designer_pid=$!
trap 'kill $designer_pid $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 5
window=$(xdotool search --onlyvisible --name "Designer" | head -1)
xdotool windowmove "$window" 0 0 windowsize "$window" 1280 800
sleep 1
# Close the resource browser and the action and signal/slot editors, so the
# property editor has the room; widen the right-hand docks.
for _ in 1 2 3; do xdotool mousemove 1272 547 click 1; sleep 0.5; done
xdotool mousemove 1019 300 sleep 0.3 mousedown 1 sleep 0.3 mousemove 900 300 sleep 0.3 mousemove 700 300 sleep 0.3 mouseup 1
# The widget box shows the KivInput group; the field is selected and the
# property editor scrolled to its own properties.
xdotool mousemove 128 91 click 1 type "Kiv"
xdotool mousemove 417 102 click 1
sleep 0.5
xdotool mousemove 900 650
for _ in $(seq 1 30); do xdotool click 5; done
# Back up to the head of the field's own group (its settings are not a row).
xdotool click 4 click 4
sleep 1
import -window root docs/qt-designer.png
# The rest of the field's properties: the dates and colours with their editors.
for _ in $(seq 1 10); do xdotool click 5; done
sleep 0.5
import -window root -crop 575x370+705+405 +repage docs/qt-designer-properties.png
xdotool mousemove 417 102 click 3
sleep 1
import -window root docs/qt-designer-task-menu.png
echo "docs/qt-designer.png docs/qt-designer-properties.png docs/qt-designer-task-menu.png"
