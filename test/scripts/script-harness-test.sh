#!/bin/bash
# The harness of the scripts' tests (test-keeper run): a test that leaves a
# process running, in any session, fails naming it, the process is ended,
# and nothing waits for the output it held open.
#
#   script-harness-test.sh TEST-KEEPER
set -u
keeper=$1
source "$(dirname "$0")/script-test.sh"
fixture="$(dirname "$0")/fixtures/leaves-behind.sh"

# mode, the status the harness ends with, and whether it names a sleep
cases=(
  "sleeper 1 named"
  "daemon 1 named"
  "nothing 0 -"
  "skip 77 -"
)
for row in "${cases[@]}"; do
  read -r mode expected named <<<"$row"
  case_name=$mode
  rm -f "$work/id" "$work/out"
  # Read through a pipe to its end, as ctest reads a test's output: the end
  # comes only once nothing holds the pipe open.
  { "$keeper" run -- "$fixture" "$mode" "$work/id" 2>&1; echo "status $?"; } | cat >"$work/out" &
  reader=$!
  for ((tries = 0; tries < 600; tries++)); do
    kill -0 "$reader" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$reader" 2>/dev/null; then
    fail "the fixture or what holds its output still ran 30 s on:"$'\n'"$(cat "$work/out")"
    [[ -s $work/id ]] && kill -KILL "$(cat "$work/id")" 2>/dev/null
    continue
  fi
  wait "$reader"
  said=$(cat "$work/out")
  grep -qx "status $expected" <<<"$said" || fail "ended otherwise than with $expected:"$'\n'"$said"
  if [[ $named == named ]]; then
    grep -q "^FAILED: .*leaves-behind.sh left running, ended now:" <<<"$said" ||
      fail "no line naming what was left:"$'\n'"$said"
    grep -q "^  sleep 600 (pid $(cat "$work/id"), session " <<<"$said" ||
      fail "the sleep (pid $(cat "$work/id" 2>/dev/null)) is not named:"$'\n'"$said"
  else
    ! grep -q "left running" <<<"$said" || fail "named what was not left:"$'\n'"$said"
  fi
  if [[ -s $work/id ]] && kill -0 "$(cat "$work/id")" 2>/dev/null &&
    [[ $(ps -o stat= -p "$(cat "$work/id")") != Z* ]]; then
    fail "the sleep (pid $(cat "$work/id")) still runs"
    kill -KILL "$(cat "$work/id")"
  fi
done

# A copy of the test's shell that a signal ends between its fork and its
# exec runs the test's EXIT trap: the work folder stays the test's.
case_name="a program stopped as it starts leaves the test its work folder"
for ((try = 0; try < 300; try++)); do
  sleep 5 </dev/null >/dev/null 2>&1 &
  kill -TERM $! 2>/dev/null
done
wait
[[ -d $work ]] || fail "the work folder was removed by a copy of the test's shell"
finish
