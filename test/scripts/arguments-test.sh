#!/usr/bin/env bash
# The arguments of the commands a user runs by hand (run.sh, test.sh and the
# scripts beside them), on a copy of them whose every tool is a stand-in
# that notes it was run: --help prints the usage on the output and ends
# with 0, an argument the command does not know is refused with the usage
# on standard error and exit code 2, and neither runs a tool or leaves a
# file behind (a build/ or demo/ folder). An argument a command does take
# goes on to its work.
#
#   arguments-test.sh REPOSITORY
set -uo pipefail
repository=$1
source "$(dirname "$0")/script-test.sh"

tree=$work/tree
stubs=$work/stubs
mkdir -p "$tree/scripts" "$tree/test/fuzz/corpus/one" "$tree/test/packaging" "$stubs" "$work/build"
cp "$repository/run.sh" "$repository/test.sh" "$tree/"
cp "$repository/test/packaging/package-stage.sh" "$tree/test/packaging/"
for script in run-pc-tool.sh ctest-selection.sh tsan.sh fuzz.sh check-format.sh setup.sh script-arguments.sh \
  demo-watchdog.sh demo-screen.sh demo-settings.sh supervise-plinth.sh own-traps.sh demo-programs.sh ctest-stage.py \
  script_arguments.py build-configured.sh check-includes.py; do
  cp "$repository/scripts/$script" "$tree/scripts/"
done
chmod +x "$tree/scripts/"*.sh "$tree/scripts/"*.py "$tree/test/packaging/"*.sh
# The python commands run on the machine's own python3, a stand-in below.
python=$(command -v python3)
# A build folder of run.sh's, for run-pc-tool.sh's build to start in.
: >"$work/build/CMakeCache.txt"
for tool in cmake ctest dpkg-query sudo apt-get clang-format clang++ git python3 Xvfb; do
  printf '#!/bin/sh\necho %s >>%q\nexit 1\n' "$tool" "$work/started" >"$stubs/$tool"
  chmod +x "$stubs/$tool"
done
# Every file of the copy, to find what a command left.
(cd "$tree" && find . | sort) >"$work/files"

# command | its arguments | exit code (- where it goes on) | where the usage goes (out, err, or
# "runs": the command went on to its work)
cases=(
  "run.sh|--help|0|out"
  "run.sh|-h|0|out"
  "run.sh|--bogus|2|err"
  "run.sh|demo|2|err"
  "run.sh|-h extra|2|err"
  "test.sh|--help|0|out"
  "test.sh|-h|0|out"
  "test.sh|--bogus|2|err"
  "test.sh|suite|2|err"
  "test.sh|-R|2|err"
  "test.sh|-R ^scripts\. --output-junit x|2|err"
  "test.sh|-R ^scripts\. -E Bench --repeat until-fail:2 -V|-|runs"
  "test.sh|--repeat until-pass:3|2|err"
  "test.sh|--repeat after-timeout:2|2|err"
  "test.sh|--repeat until-fail:0|2|err"
  "test.sh|--repeat|2|err"
  "scripts/tsan.sh|--repeat until-pass:2|2|err"
  "scripts/run-pc-tool.sh|--help|0|out"
  "scripts/run-pc-tool.sh|-h|0|out"
  "scripts/run-pc-tool.sh|--bogus|2|err"
  "scripts/run-pc-tool.sh|English|2|err"
  "scripts/run-pc-tool.sh|lang_English lang_Francais|2|err"
  "scripts/run-pc-tool.sh|lang_English autostarCable|-|runs"
  "scripts/demo-settings.sh|--help|0|out"
  "scripts/demo-settings.sh|-h|0|out"
  "scripts/demo-settings.sh|--bogus|2|err"
  "scripts/demo-settings.sh|exam sample.ini|2|err"
  "scripts/demo-settings.sh|--help exam|2|err"
  "scripts/tsan.sh|--help|0|out"
  "scripts/tsan.sh|--bogus|2|err"
  "scripts/tsan.sh|-R updater -j|2|err"
  "scripts/fuzz.sh|--help|0|out"
  "scripts/fuzz.sh|ten|2|err"
  "scripts/fuzz.sh|5 nosuch|2|err"
  "scripts/check-format.sh|--help|0|out"
  "scripts/check-format.sh|--fox|2|err"
  "scripts/setup.sh|--help|0|out"
  "scripts/setup.sh|--bogus|2|err"
  "scripts/setup.sh|--help extra|2|err"
  "scripts/fuzz.sh|--help extra|2|err"
  "scripts/check-format.sh|-h|0|out"
  "scripts/check-format.sh|--fix extra|2|err"
  "test.sh|-R x --help|2|err"
  "scripts/run-pc-tool.sh|lang_English --help|2|err"
  "scripts/demo-watchdog.sh|--help|0|out"
  "scripts/demo-watchdog.sh|--bogus|2|err"
  "scripts/demo-watchdog.sh|--left|2|err"
  "scripts/demo-screen.sh|--help|0|out"
  "scripts/demo-screen.sh|-h|0|out"
  "scripts/demo-screen.sh|--bogus|2|err"
  "scripts/demo-screen.sh||2|err"
  "scripts/supervise-plinth.sh|--help|0|out"
  "scripts/supervise-plinth.sh|--bogus PLINTH|2|err"
  "scripts/supervise-plinth.sh||2|err"
  "test/packaging/package-stage.sh|--help|0|out"
  "test/packaging/package-stage.sh|-h|0|out"
  "test/packaging/package-stage.sh|--bogus|2|err"
  "test/packaging/package-stage.sh|build|2|err"
  "test/packaging/package-stage.sh|--help extra|2|err"
  "scripts/ctest-stage.py|--help|0|out"
  "scripts/ctest-stage.py|-h|0|out"
  "scripts/ctest-stage.py|--bogus|2|err"
  "scripts/ctest-stage.py||2|err"
  "scripts/ctest-stage.py|--help build|2|err"
  "scripts/ctest-stage.py|no-such-build|2|err"
  "scripts/check-includes.py|--help|0|out"
  "scripts/check-includes.py|--help extra|2|err"
  "scripts/check-includes.py|--bogus|2|err"
  "scripts/check-includes.py|--root|2|err"
  "scripts/build-configured.sh|--help|0|out"
  "scripts/build-configured.sh|--bogus|2|err"
  "scripts/build-configured.sh|a b|2|err"
)
# The package stage goes on to its work as root alone.
((EUID != 0)) || cases+=("test/packaging/package-stage.sh||-|runs")
for row in "${cases[@]}"; do
  IFS='|' read -r command arguments expected usage <<<"$row"
  case_name="$command $arguments"
  read -ra words <<<"$arguments"
  rm -f "$work/started"
  status=0
  # Bounded: a command that went on despite the argument ends on its first
  # stand-in, well within this.
  run=("$tree/$command")
  [[ $command != *.py ]] || run=("$python" "$tree/$command")
  env PATH="$stubs:$PATH" RUN_BUILD_DIR="$work/build" RUN_DEMO_DIR="$work/demo" \
    timeout -s KILL 60 "${run[@]}" "${words[@]}" >"$work/out" 2>"$work/err" </dev/null || status=$?
  if [[ $usage == runs ]]; then
    [[ -s "$work/started" ]] || fail "did not go on to its work (exit code $status): $(cat "$work/err")"
    continue
  fi
  ((status == expected)) || fail "ended with $status, not $expected"
  quiet=out
  [[ $usage == out ]] && quiet=err
  grep -q '^usage: ' "$work/$usage" || fail "no usage line on its standard $usage:"$'\n'"$(cat "$work/out" "$work/err")"
  # The usage names the help request, as every command takes it.
  grep '^usage: ' "$work/$usage" | grep -qF -- '[-h | --help]' || fail "its usage does not name -h: $(grep '^usage: ' "$work/$usage")"
  [[ ! -s "$work/$quiet" ]] || fail "wrote to its standard $quiet too:"$'\n'"$(cat "$work/$quiet")"
  [[ ! -e "$work/started" ]] || fail "ran $(sort -u "$work/started" | tr '\n' ' ')"
  [[ ! -e "$work/demo" ]] || fail "made the demo folder"
  rm -rf "$work/demo"
  left=$(cd "$tree" && find . | sort | comm -13 "$work/files" -)
  [[ -z "$left" ]] || fail "left behind: $left"
  (cd "$tree" && find . | sort | comm -13 "$work/files" - | xargs -r rm -rf)
done
finish
