#!/usr/bin/env bash
# Whether every C++ source of the project follows .clang-format; names each
# line that does not. `scripts/check-format.sh --fix` formats them in place.
set -euo pipefail
source "$(dirname "$0")/script-arguments.sh"
arguments_usage check-format.sh "usage: scripts/check-format.sh [-h | --help] [--fix]   (--fix formats the files in place)"
arguments_help "$@"
if (($# > 1)); then
  arguments_refuse_word "$2"
elif [[ $# == 1 && $1 != --fix ]]; then
  arguments_refuse_word "$1"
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
