#!/usr/bin/env bash
# Builds and runs every test: a g++ debug build and a clang build with the
# address and undefined-behaviour sanitizers, warnings as errors in both;
# then each fuzz target for 15 seconds on the committed corpus.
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
echo "== fuzz =="
JOBS=$jobs scripts/fuzz.sh --check 15
