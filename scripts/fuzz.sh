#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz: clang, libFuzzer, address and
# undefined-behaviour sanitizers) and runs each of them for a given time.
#
#   scripts/fuzz.sh [--check] [SECONDS] [TARGET...]
#
# SECONDS is the time for each target (60 when not given); the targets are
# form_file, conversions, host_script and events (all when none is named).
# A run starts from the committed corpus fuzz/corpus/TARGET and the seeds
# (the example forms and the test forms, the example scripts). Afterwards the
# new inputs that reach something the corpus does not are merged into
# fuzz/corpus/TARGET, ready to commit. With --check (CI) nothing is kept.
#
# FUZZ_WORKERS=N runs N processes for each target (libFuzzer's fork mode).
# A finding (a crash, a sanitizer report, a failed check, a leak, a timeout)
# makes the script fail; its input is kept as build/fuzz/findings/TARGET-*:
# run build/fuzz/fuzz/fuzz_TARGET on that file to see it again.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
keep=1
if [ "${1:-}" = "--check" ]; then
  keep=0
  shift
fi
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(form_file conversions host_script events)
workers=${FUZZ_WORKERS:-1}

scripts/deps.sh
cmake --preset fuzz -DKIVINPUT_WERROR=ON >/dev/null
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}" --target $(printf 'fuzz_%s ' "${targets[@]}")

bin=$root/build/fuzz/fuzz
findings=$root/build/fuzz/findings
logs=$root/build/fuzz/logs
mkdir -p "$findings" "$logs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The example scripts alone, without their transcripts.
mkdir -p "$work/scripts"
cp examples/*.kvs "$work/scripts/"

status=0
for t in "${targets[@]}"; do
  corpus=$root/fuzz/corpus/$t
  fresh=$work/new-$t
  mkdir -p "$corpus" "$fresh"
  seeds=()
  case $t in
    form_file) seeds=("$root/examples/forms" "$root/tests/data/forms") ;;
    host_script) seeds=("$work/scripts") ;;
  esac
  args=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1
        -artifact_prefix="$findings/$t-")
  [ -f "fuzz/$t.dict" ] && args+=(-dict="$root/fuzz/$t.dict")
  [ "$workers" -gt 1 ] && args+=(-fork="$workers")
  echo "== fuzz_$t: ${seconds}s =="
  # New inputs go to the first folder; the others are read only.
  if (cd "$work" && "$bin/fuzz_$t" "${args[@]}" "$fresh" "$corpus" "${seeds[@]}") >"$logs/$t.log" 2>&1; then
    grep -E '^(#[0-9]+|Done|stat::number_of_executed_units|stat::average_exec_per_sec)' "$logs/$t.log" | tail -3
  else
    status=1
    echo "fuzz_$t: a finding (log: $logs/$t.log)"
    grep -E 'ERROR|finding:|SUMMARY|Test unit written|artifact' "$logs/$t.log" | head -20
  fi
  if [ "$keep" -eq 1 ]; then
    "$bin/fuzz_$t" -merge=1 "$corpus" "$fresh" >"$logs/$t-merge.log" 2>&1 || true
    echo "corpus: $(find "$corpus" -type f | wc -l) inputs in fuzz/corpus/$t"
  fi
done
exit $status
