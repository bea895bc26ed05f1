#!/usr/bin/env bash
# Fails when a C++ file is not formatted as .clang-format says (clang-format
# 14, as `make format` runs it); names every such file.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || {
  echo "check-format: clang-format is not installed" >&2
  exit 1
}
status=0
while IFS= read -r file; do
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file (make format)" >&2
    status=1
  fi
done < <(find src tests tools fuzz bench cmake -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
exit $status
