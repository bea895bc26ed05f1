#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a few seconds each, starting
# from its committed seed corpus (fuzz/corpus/<target>); what a run finds
# goes into <build dir>/corpus/<target>.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=${2:-20}
status=0
for target in "$build"/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  seeds="fuzz/corpus/$name"
  mkdir -p "$corpus"
  [ -d "$seeds" ] || { echo "== $name: no seed corpus in $seeds" >&2; status=1; continue; }
  echo "== $name ($seconds s)"
  # -timeout: an input that hangs is a failure after 10 s, not after the
  # default 20 minutes, so the whole run stays within its time.
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "$corpus" "$seeds" \
      </dev/null >"$build/$name.log" 2>&1; then
    tail -40 "$build/$name.log"
    status=1
  fi
done
exit $status
