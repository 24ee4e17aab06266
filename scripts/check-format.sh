#!/usr/bin/env bash
# Whether every C++ source of the project follows .clang-format; names each
# line that does not. `scripts/check-format.sh --fix` formats them in place.
set -euo pipefail
usage="usage: scripts/check-format.sh [--fix]   (--fix formats the files in place)"
if [[ $# == 1 && ( $1 == -h || $1 == --help ) ]]; then
  echo "$usage"
  exit 0
elif (($# > 1)) || [[ $# == 1 && $1 != --fix ]]; then
  {
    printf 'check-format.sh: unknown argument %q\n' "${2:-$1}"
    echo "$usage"
  } >&2
  exit 2
fi
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find exam controller updater common test bench -name '*.cpp' -o -name '*.h' | sort)
fi
if [[ "${1:-}" == "--fix" ]]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run --Werror "${files[@]}"
fi
