#!/bin/bash
# The test keeper ends what is the test's and nothing else:
#
# - a marked process that ends, and whose number is given to a process
#   without the mark, while the keeper is between its look and its SIGKILL
#   (MIRELTA_TEST_KEEPER_PAUSE_MS holds it there): the other process runs on.
#   The number is handed on through ns_last_pid, in a PID namespace of the
#   test's own (root's right; elsewhere this case is skipped, saying why).
# - a `test-keeper run` killed by SIGKILL: its script, a child of the script
#   and one in a session of its own all end with it.
#
#   keeper-test.sh TEST-KEEPER
set -u
keeper=$1

# Inside the PID namespace (its first process): the marked sleep, the keeper
# that looks at it, and an unmarked sleep given its number during the pause.
# Says "innocent ran on", "innocent ended" or why it could not try.
if [[ ${2:-} == inside ]]; then
  dir=$3
  source "$(dirname "$0")/../../scripts/own-traps.sh"
  mark=MIRELTA_TEST_KEPT_reused=1
  env "$mark" sleep 600 &
  marked=$!
  until grep -qzxF "$mark" "/proc/$marked/environ" 2>/dev/null; do sleep 0.01; done
  # The test the keeper watches: this subshell, its parent, which ends once
  # the keeper has left it (no exec: the keeper is its child).
  (
    MIRELTA_TEST_KEEPER_PAUSE_MS=3000 "$keeper" watch "$BASHPID" "$mark" >"$dir/ready" 2>"$dir/keeper.err"
    :
  )
  for ((tries = 0; tries < 400; tries++)); do
    grep -q "pausing" "$dir/keeper.err" && break
    sleep 0.05
  done
  grep -q "pausing" "$dir/keeper.err" || { echo "the keeper never paused: $(cat "$dir/keeper.err")"; exit 1; }
  kill -KILL "$marked"
  wait "$marked" 2>/dev/null
  echo $((marked - 1)) >/proc/sys/kernel/ns_last_pid
  sleep 600 &
  innocent=$!
  ((innocent == marked)) || { echo "could not give number $marked again (got $innocent)"; exit 1; }
  read -r _ watcher <"$dir/ready"
  for ((tries = 0; tries < 400; tries++)); do
    read_stat "$watcher" || break
    sleep 0.05
  done
  if kill -0 "$innocent" 2>/dev/null; then echo "innocent ran on"; else echo "innocent ended"; fi
  kill -KILL "$innocent" 2>/dev/null
  exit 0
fi

source "$(dirname "$0")/script-test.sh"

case_name="an unmarked process given a marked one's number during the keeper's pause"
if ((EUID != 0)); then
  echo "skipped: $case_name: a PID namespace and its ns_last_pid need root's rights"
elif ! unshare --pid --fork --mount-proc true 2>"$work/unshare"; then
  echo "skipped: $case_name: no PID namespace of the test's own here: $(cat "$work/unshare")"
else
  said=$(timeout -s KILL 60 unshare --pid --fork --mount-proc "$0" "$keeper" inside "$work" 2>&1)
  [[ $said == "innocent ran on" ]] ||
    fail "the keeper's SIGKILL did not stay with the process it looked at: $said"$'\n'"$(cat "$work/keeper.err")"
  ! grep -q "^  sleep 600" "$work/keeper.err" || fail "the keeper named a process it did not end:"$'\n'"$(cat "$work/keeper.err")"
fi

case_name="a run killed by SIGKILL"
ids=$work/ids
# The script: a child, one in a session of its own, then itself a sleep.
"$keeper" run -- bash -c 'sleep 600 & echo $! >>"$1"; setsid sleep 600 & echo $! >>"$1"; echo $$ >>"$1"; exec sleep 600' \
  script "$ids" >"$work/run.out" 2>&1 &
run=$!
for ((tries = 0; tries < 400; tries++)); do
  all_sleep=1
  mapfile -t started 2>/dev/null <"$ids" || started=()
  for pid in "${started[@]}"; do
    [[ $(cat "/proc/$pid/comm" 2>/dev/null) == sleep ]] || all_sleep=0
  done
  ((${#started[@]} == 3 && all_sleep)) && break
  sleep 0.05
done
((${#started[@]} == 3)) || fail "the script did not start its sleeps: $(cat "$work/run.out")"
kill -KILL "$run"
wait "$run" 2>/dev/null
running() {
  local pid left=""
  for pid in "${started[@]}"; do
    read_stat "$pid" && left+=" $pid"
  done
  printf '%s' "$left"
}
for ((tries = 0; tries < 400; tries++)); do
  [[ -z $(running) ]] && break
  sleep 0.05
done
left=$(running)
if [[ -n $left ]]; then
  fail "still running 20 s after the run's SIGKILL:$left"
  kill -KILL $left 2>/dev/null
fi
finish
