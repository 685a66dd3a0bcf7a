#!/usr/bin/env bash
# Builds and runs every test: a g++ debug build and a clang build with the
# address and undefined-behaviour sanitizers, warnings as errors in both.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=${JOBS:-$(nproc)}
for preset in debug asan; do
  echo "== $preset =="
  cmake --preset "$preset" -DKIVINPUT_WERROR=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

# Shared libraries: a release build of only the libraries, installed in a
# scratch prefix, and the consumer project built against them.
echo "== shared =="
cmake -S . -B build/shared -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DKIVINPUT_WERROR=ON \
      -DKIVINPUT_SHARED=ON -DKIVINPUT_BUILD_TESTS=OFF -DKIVINPUT_BUILD_BENCHMARKS=OFF -DKIVINPUT_BUILD_APPS=OFF >/dev/null
cmake --build build/shared -j "$jobs"
front_ends=()
[ -e build/shared/libkivinput_Qt.so ] && front_ends+=(Qt)
[ -e build/shared/libkivinput_tui.so ] && front_ends+=(Tui)
cmake -DBUILD_DIR=build/shared -DSOURCE_DIR="$PWD" -DWORK_DIR="$PWD/build/shared/consumer-check" -DCXX=g++ \
      -DLIBDIR=lib "-DFRONT_ENDS=$(IFS=,; echo "${front_ends[*]}")" -P tests/consumer/check.cmake
