#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, as root or through sudo.
# libclang-rt-dev holds clang's sanitizer runtimes, which clang only
# recommends: without it the asan build cannot link. libncurses-dev (ncursesw)
# is for the terminal front end, tmux for its tests in a real terminal.
# qt6-tools-dev (QUiLoader) is for a Qt benchmark; its CMake files need libqt6opengl6-dev.
set -euo pipefail
packages=(build-essential g++ clang libclang-rt-dev cmake ninja-build pkg-config libicu-dev
          libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
          libedit-dev tmux libncurses-dev
          qt6-base-dev qt6-base-private-dev libgl-dev xvfb xauth
          qt6-tools-dev qt6-tools-dev-tools designer-qt6 libqt6opengl6-dev)
# The AT-SPI check of the Qt field (tests/qt/atspi): a real accessibility
# client (python3-pyatspi) on the accessibility bus (at-spi2-core) of a D-Bus
# session (dbus-run-session is in dbus), typing real X keys (xdotool).
packages+=(python3-pyatspi at-spi2-core dbus xdotool)
# libqt6sql6-sqlite: Qt's SQLite driver (QSQLITE), for the test that binds fields
# to a QSqlTableModel with QDataWidgetMapper (qt6-base-dev holds QtSql itself).
packages+=(libqt6sql6-sqlite)
# libsqlite3-dev and libpq-dev: the client libraries of the records library's
# stores; postgresql: the server its tests start in a temporary folder.
packages+=(libsqlite3-dev libpq-dev postgresql)
# emscripten, googletest (GoogleTest's sources, built with em++) and nodejs:
# the wasm preset's core libraries and their tests, run under Node.
packages+=(emscripten googletest nodejs)
# chromium: the web front end in headless Chromium (its tests, its benchmarks and
# kivinput-host --front web), driven over the DevTools pipe by a small Node
# module (web/host/devtools.mjs).
packages+=(chromium)
# file: CPack asks it which packaged files are programs, for their Debian
# dependencies (the packages stage of scripts/test.sh).
packages+=(file)
# help2man writes the programs' manual pages from their --help; lintian checks
# the Debian packages (the packages stage of scripts/test.sh).
packages+=(help2man lintian)
# doxygen and graphviz (its diagrams) write the API reference (the docs target).
packages+=(doxygen graphviz)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
