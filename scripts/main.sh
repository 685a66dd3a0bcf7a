#!/usr/bin/env bash
# The main job: opens the example intake form (or the form file FILE)
#   - in the Qt form runner when a display is available: built here first
#     (build/release/apps/form) when this checkout builds the Qt front end,
#     else kivinput-form on PATH;
#   - otherwise in the terminal front end, kivinput-tui, when standard input
#     and output are a terminal;
#   - otherwise (no terminal, as in CI) it builds the scripted host and prints
#     the transcript of the example script of a date field with a relative
#     bound, everything the control does. A FILE ending in .kvs is always run
#     as a script there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
file="${1:-}"
form="${file:-examples/forms/admision-v2.json}"
script=examples/date-field.kvs
case "$file" in
  *.kvs) script="$file" ;;
  *)
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      qt=""
      cmake --preset release >/dev/null
      if grep -q '^KIVINPUT_BUILD_QT:BOOL=ON$' build/release/CMakeCache.txt; then
        cmake --build --preset release -j "$(nproc)" --target kivinput-form >&2
        qt=build/release/apps/form/kivinput-form
      elif command -v kivinput-form >/dev/null 2>&1; then
        qt="$(command -v kivinput-form)"
      fi
      if [ -n "$qt" ]; then
        exec "$qt" "$form"
      fi
    fi
    if [ -t 0 ] && [ -t 1 ]; then
      cmake --preset release >/dev/null
      cmake --build --preset release -j "$(nproc)" --target kivinput-tui >&2
      exec build/release/apps/tui/kivinput-tui "$form"
    fi
    ;;
esac
cmake --preset release >/dev/null
# Build progress goes to standard error: standard output is the transcript.
cmake --build --preset release -j "$(nproc)" --target kivinput-host >&2
exec build/release/apps/host/kivinput-host "$script"
