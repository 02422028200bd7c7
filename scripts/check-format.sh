#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format (the
# version Debian 12 ships, 14) makes of it with the project's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
FORMAT="${CLANG_FORMAT:-clang-format}"
mapfile -t dateien < <(git ls-files '*.cpp' '*.h')
if ! "$FORMAT" --dry-run --Werror "${dateien[@]}"; then
  echo "Formatierung weicht ab: clang-format -i auf die genannten Dateien anwenden." >&2
  exit 1
fi
echo "Formatierung in Ordnung (${#dateien[@]} Dateien)"
