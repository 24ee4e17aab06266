#!/usr/bin/env bash
# The long hunt: every fuzz target under libFuzzer for the given time, all at
# once, one process (one core) each.
#
#   scripts/fuzz.sh [seconds] [target...]     (default 600 s, every target)
#
# Targets are the folder names under test/fuzz/corpus/, one per fuzz target
# (test/README.md's fuzz table says what each feeds). Each run starts from its
# seed corpus (and, for the PNG decoder, from the PNG files in
# ../shared/data/ where present) and grows a working corpus in
# build-fuzz/hunt/<target>/corpus; a crashing input lands in
# build-fuzz/hunt/<target>/ as crash-*, leak-*, timeout-* or oom-*. Mend what
# it shows and add the input to test/fuzz/corpus/<target>/, so that the test
# command runs it from then on. The figures of each run (inputs per second,
# coverage, corpus) are printed at the end; the script fails when any run
# found something.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/fuzz.sh [-h | --help] [seconds] [target...]   (default 600 s, every target of test/fuzz/corpus/)"
known=()
for dir in test/fuzz/corpus/*/; do known+=("$(basename "$dir")"); done
source scripts/script-arguments.sh
arguments_usage fuzz.sh "$usage" "targets: ${known[*]}"
arguments_help "$@"
refuse() { arguments_refuse "$1"; }
seconds=${1:-600}
[[ $seconds =~ ^[0-9]+$ ]] || refuse "$(printf '%q is no number of seconds' "$seconds")"
shift || true
if (($# > 0)); then
  targets=("$@")
  for target in "${targets[@]}"; do
    [[ " ${known[*]} " == *" $target "* ]] || refuse "$(printf 'no fuzz target %q (targets: %s)' "$target" "${known[*]}")"
  done
else
  targets=("${known[@]}")
fi

command -v clang++ >/dev/null || { echo "fuzz.sh: clang is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
source test/sanitizers/env.sh
jobs=$(nproc 2>/dev/null || echo 4)
echo "fuzz.sh: configuring and building the fuzz targets in build-fuzz/"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELTA_FUZZ=ON
cmake --build build-fuzz -j"$jobs"

pids=()
for target in "${targets[@]}"; do
  binary=build-fuzz/bin/fuzz_$target
  [[ -x $binary ]] || { echo "fuzz.sh: no fuzz target $target" >&2; exit 1; }
  hunt=build-fuzz/hunt/$target
  mkdir -p "$hunt/corpus"
  seeds=("test/fuzz/corpus/$target")
  if [[ $target == png_decoder ]]; then
    for extra in ../shared/data/pngsuite ../shared/data/png-crashers; do
      [[ -d $extra ]] && seeds+=("$extra")
    done
  fi
  # -timeout: an input that takes this long counts as a hang.
  "$binary" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$hunt/" "$hunt/corpus" "${seeds[@]}" >"$hunt/log" 2>&1 &
  pids+=($!)
  echo "fuzz.sh: $target for $seconds s (log: $hunt/log)"
done

failed=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed=1
done

# cov/edges: instrumented edges reached, of all in the target (the project's
# code and what it inlines from headers); the system libraries it calls, Qt
# and libpng, are not instrumented.
printf '\n%-22s %10s %14s %8s %10s %s\n' target "inputs/s" "cov/edges" ft corpus found
for target in "${targets[@]}"; do
  hunt=build-fuzz/hunt/$target
  last=$(grep -E '^#[0-9]+' "$hunt/log" | tail -1 || true)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$hunt/log")
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([^ ]*\).*/\1/p' <<<"$last")
  edges=$(sed -n 's/^INFO: Loaded [0-9]* modules *(\([0-9]*\) inline 8-bit counters).*/\1/p' "$hunt/log" | head -1)
  found=$(cd "$hunt" && ls -1 crash-* leak-* timeout-* oom-* slow-unit-* 2>/dev/null | tr '\n' ' ' || true)
  printf '%-22s %10s %14s %8s %10s %s\n' "$target" "${rate:-?}" "${cov:-?}/${edges:-?}" "${ft:-?}" "${corp:-?}" \
    "${found:-nothing}"
done
exit $failed
