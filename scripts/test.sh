#!/usr/bin/env bash
# Builds and runs every test: a g++ debug build and a clang build with the
# address and undefined-behaviour sanitizers, warnings as errors in both;
# then each fuzz target for 15 seconds on the committed corpus, a shared
# build, and the Debian packages installed and used.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=${JOBS:-$(nproc)}
# The build trees take about 4 GB together. Under CI (CI=true) each stage's
# tree is removed once the stage has passed, so that at most one or two stand
# at a time; elsewhere they are kept for the next run.
df -h . | awk 'NR == 2 { print "disk: " $4 " free of " $2 " where the build trees go" }'
done_with() {
  if [ "${CI:-}" = true ]; then
    rm -rf "$@"
  fi
}
# The core libraries and their unit tests built for WebAssembly (the wasm
# preset) and run under Node. Its web module (the scripted host's page) is
# kept for the native stages' kivinput-host --front web, which then build no
# module of their own.
echo "== wasm =="
web_module=()
if command -v em++ >/dev/null; then
  cmake --preset wasm -DKIVINPUT_WERROR=ON >/dev/null
  cmake --build --preset wasm -j "$jobs"
  ctest --preset wasm -j "$jobs"
  rm -rf build/web-module
  mkdir -p build/web-module
  (cd build/wasm/web && cp -r *.html *.js *.mjs *.wasm forms ../../web-module/)
  web_module=(-DKIVINPUT_WEB_MODULE_DIR="$PWD/build/web-module")
  done_with build/wasm
else
  echo "em++ not found (Debian: emscripten): the WebAssembly build is not built or tested"
fi

for preset in debug asan; do
  echo "== $preset =="
  cmake --preset "$preset" -DKIVINPUT_WERROR=ON "${web_module[@]}" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
  done_with "build/$preset"
done
done_with build/web-module

# Each fuzz target for 15 seconds on the committed corpus.
echo "== fuzz =="
JOBS=$jobs scripts/fuzz.sh --check 15
done_with build/fuzz

# Shared libraries: a release build of only the libraries, installed in a
# scratch prefix, and the consumer project built against them.
echo "== shared =="
cmake -S . -B build/shared -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DKIVINPUT_WERROR=ON \
      -DKIVINPUT_SHARED=ON -DKIVINPUT_BUILD_TESTS=OFF -DKIVINPUT_BUILD_BENCHMARKS=OFF -DKIVINPUT_BUILD_APPS=OFF >/dev/null
cmake --build build/shared -j "$jobs"
readelf -d build/shared/libkivinput_control.so | grep -q 'SONAME.*\[libkivinput_control\.so\.1\]' \
  || { echo "libkivinput_control.so lacks the soname libkivinput_control.so.1"; exit 1; }
# Hidden visibility: what the headers mark is exported, the error type with its
# typeinfo included (catch clauses in other libraries need it).
nm -D --defined-only build/shared/libkivinput_oleaut.so | c++filt | grep -q ' typeinfo for kiv::PlatformError$' \
  || { echo "libkivinput_oleaut.so does not export the typeinfo of kiv::PlatformError"; exit 1; }
front_ends=()
[ -e build/shared/libkivinput_Qt.so ] && front_ends+=(Qt)
[ -e build/shared/libkivinput_QtUi.so ] && front_ends+=(QtUi)
[ -e build/shared/libkivinput_tui.so ] && front_ends+=(Tui)
cmake -DBUILD_DIR=build/shared -DSOURCE_DIR="$PWD" -DWORK_DIR="$PWD/build/shared/consumer-check" -DCXX=g++ \
      -DLIBDIR=lib "-DFRONT_ENDS=$(IFS=,; echo "${front_ends[*]}")" -P tests/consumer/check.cmake
done_with build/shared

# Debian packages: a release build of the libraries and programs, cpack, the
# packages installed on this machine, the consumer project built against
# them, and the packages removed again (also when a step fails). Skipped when
# they are installed already (left as they are) or without root.
echo "== packages =="
cmake -S . -B build/packages -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DKIVINPUT_WERROR=ON \
      -DCMAKE_INSTALL_PREFIX=/usr -DKIVINPUT_BUILD_TESTS=OFF -DKIVINPUT_BUILD_BENCHMARKS=OFF -DKIVINPUT_WEB_MODULE=OFF >/dev/null
cmake --build build/packages -j "$jobs"
rm -f build/packages/*.deb
(cd build/packages && cpack -G DEB >/dev/null)
debs=(build/packages/*.deb)
names=()
for deb in "${debs[@]}"; do
  names+=("$(dpkg-deb -f "$deb" Package)")
done
echo "made: ${names[*]}"
# Debian's checks of the packages: any error fails the stage.
lintian --fail-on error "${debs[@]}"
check_installed_packages() {
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! sudo -n true 2>/dev/null; then
      echo "not root: the packages are not installed and checked"
      return
    fi
    sudo=(sudo -n)
  fi
  if dpkg-query -W "${names[@]}" >/dev/null 2>&1; then
    echo "KivInput packages are installed on this machine already: not checked, left as they are"
    return
  fi
  trap "${sudo[*]} dpkg -r ${names[*]} >/dev/null" EXIT
  "${sudo[@]}" dpkg -i "${debs[@]}" >/dev/null
  local front_ends=()
  [ -e build/packages/libkivinput_Qt.a ] && front_ends+=(Qt)
  [ -e build/packages/libkivinput_QtUi.a ] && front_ends+=(QtUi)
  [ -e build/packages/libkivinput_tui.a ] && front_ends+=(Tui)
  cmake -DPREFIX=/usr -DSOURCE_DIR="$PWD" -DWORK_DIR="$PWD/build/packages/consumer-check" -DCXX=g++ \
        -DLIBDIR="$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' build/packages/CMakeCache.txt)" \
        "-DFRONT_ENDS=$(IFS=,; echo "${front_ends[*]}")" -P tests/consumer/check.cmake
  kivinput-host --version
  "${sudo[@]}" dpkg -r "${names[@]}" >/dev/null
  trap - EXIT
}
check_installed_packages
