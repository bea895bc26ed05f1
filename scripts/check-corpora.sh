#!/usr/bin/env bash
# Every fuzz target starts from a committed seed corpus: fails when a
# target of fuzz/ has no files in fuzz/corpus/<target>/ (make corpus writes
# them with the test kit).
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
for source in fuzz/fuzz_*.cpp; do
  name=$(basename "$source" .cpp)
  if [ -z "$(find "fuzz/corpus/$name" -type f 2>/dev/null | head -1)" ]; then
    echo "no seed corpus for $name in fuzz/corpus/$name (make corpus)" >&2
    status=1
  fi
done
exit $status
