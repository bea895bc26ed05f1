#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while each, `parallel` of
# them at a time, starting from its committed seed corpus (fuzz/corpus/
# <target>, read only) and from what earlier runs found (<build dir>/corpus/
# <target>, where new finds go). A crash leaves its input in the build
# directory and its log is shown.
# Usage: run-fuzzers.sh BUILD [SECONDS [PARALLEL]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=${2:-20}
parallel=${3:-1}
runs_wanted=${RUNS:-}

run_one() {
  local target=$1 name corpus seeds status=0
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  seeds="fuzz/corpus/$name"
  mkdir -p "$corpus"
  [ -d "$seeds" ] || { echo "== $name: no seed corpus in $seeds" >&2; return 1; }
  # -timeout: an input that hangs is a failure after 10 s, not after the
  # default 20 minutes, so the whole run stays within its time.
  local limit=()
  [ -z "$runs_wanted" ] || limit=(-runs="$runs_wanted")
  "$target" -max_total_time="$seconds" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/$name-" "$corpus" "$seeds" </dev/null >"$build/$name.log" 2>&1 ||
    status=$?
  if [ "$status" -ne 0 ]; then
    echo "== $name FAILED"
    tail -40 "$build/$name.log"
    return 1
  fi
  local last done runs took
  last=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' "$build/$name.log" | tail -1 || true)
  done=$(grep -Eo '^Done [0-9]+ runs in [0-9]+ second' "$build/$name.log" | tail -1 || true)
  runs=$(echo "$done" | awk '{print $2}')
  took=$(echo "$done" | awk '{print $5}')
  if [ -z "$runs" ]; then
    echo "== $name: no runs"
    return 1
  fi
  echo "== $name: $runs runs in $took s ($((runs / (took > 0 ? took : 1))) a second) ${last}"
  if [ -n "$runs_wanted" ] && [ "$runs" -lt "$runs_wanted" ]; then
    echo "== $name: short of $runs_wanted runs"
    return 1
  fi
}

status=0
running=0
for target in "$build"/fuzz_*; do
  [ -x "$target" ] && [ -f "$target" ] || continue
  run_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
