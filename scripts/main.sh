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
# With --web [FILE] it builds the web module (the wasm preset), serves it on
# 127.0.0.1 (port $KIVINPUT_WEB_PORT, or a free one) and prints the address of
# the form runner page with the form open; it serves until stopped.
# With no FILE the intake form keeps what is entered: its records go to a SQLite file in
# the user's data folder, $XDG_DATA_HOME/kivinput/admision.db
# (~/.local/share/kivinput/admision.db by default), made when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
if [ "${1:-}" = "--web" ]; then
  command -v em++ >/dev/null || { echo "em++ not found (Debian: emscripten): the web module cannot be built" >&2; exit 1; }
  NODE_PATH=/usr/share/nodejs cmake --preset wasm >/dev/null
  NODE_PATH=/usr/share/nodejs cmake --build --preset wasm -j "$(nproc)" --target kivinput_host_web_module >&2
  web=build/wasm/web
  served=forms/admision.json
  if [ -n "${2:-}" ]; then
    mkdir -p "$web/forms/opened"
    cp "$2" "$web/forms/opened/"
    served="forms/opened/$(basename "$2")"
  fi
  exec node "$web/static-server.mjs" "$web" "${KIVINPUT_WEB_PORT:-0}" "$served"
fi
file="${1:-}"
form="${file:-examples/forms/admision.json}"
records=()
if [ -z "$file" ]; then
  data="${XDG_DATA_HOME:-$HOME/.local/share}/kivinput"
  mkdir -p "$data"
  records=(--db "$data/admision.db")
fi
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
        exec "$qt" "${records[@]}" "$form"
      fi
    fi
    if [ -t 0 ] && [ -t 1 ]; then
      cmake --preset release >/dev/null
      cmake --build --preset release -j "$(nproc)" --target kivinput-tui >&2
      exec build/release/apps/tui/kivinput-tui "$form" "${records[@]}"
    fi
    ;;
esac
cmake --preset release >/dev/null
# Build progress goes to standard error: standard output is the transcript.
cmake --build --preset release -j "$(nproc)" --target kivinput-host >&2
exec build/release/apps/host/kivinput-host "$script"
