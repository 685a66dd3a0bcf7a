#!/usr/bin/env bash
# Builds the scripted host and runs the example form of a date field with a
# relative bound, printing everything the control does.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
# Build progress goes to standard error: standard output is the transcript.
cmake --build --preset release -j "$(nproc)" --target kivinput-host >&2
exec build/release/apps/host/kivinput-host "${1:-examples/date-field.kvs}"
