#!/usr/bin/env bash
# The supervisor's pid file names the PLINTH that runs and no other process,
# and the supervisor leaves no process of its own behind when it ends, nor
# waits for good for a PLINTH that sleeps through its SIGTERM. With
# "requests": every restart request starts PLINTH again, whenever it lands;
# with "starts": a stop as it starts PLINTH ends it, and no PLINTH runs on.
#
#   supervise-plinth-test.sh SCRIPT [requests | starts]
set -uo pipefail
script=$1
cases=${2:-stops}
source "$(dirname "$0")/script-test.sh"
bystander=0
pty_holder=0
script_test_cleanup_also() {
  ((bystander > 0)) && kill -KILL "$bystander" 2>/dev/null
  ((pty_holder > 0)) && kill -KILL "$pty_holder" 2>/dev/null
}

# The stand-in for PLINTH: each run says its process id on the fifo
# "started"; with SLEEPY set, it sleeps through a first SIGTERM; with
# FIRST_RESTARTS set, the first run of a case then waits for
# a line on the fifo "go" and asks for a restart (exit code 4); every other
# one runs until it is stopped, as a program named PLINTH.
fifo=$work/started
mkfifo "$fifo"
exec {started}<>"$fifo"
mkfifo "$work/go"
exec {go}<>"$work/go"
cat >"$work/PLINTH" <<'PROGRAM'
#!/usr/bin/env bash
# One that sleeps through the first SIGTERM, and ends on the second.
if [[ -n "${SLEEPY:-}" ]]; then
  terms=0
  trap 'terms=$((terms + 1))' TERM
fi
runs=$(($(cat "$WORK/runs" 2>/dev/null || echo 0) + 1))
echo "$runs" >"$WORK/runs"
echo "$$" >"$WORK/started"
if ((runs == 1)) && [[ -n "${FIRST_RESTARTS:-}" ]]; then
  read -r _ <"$WORK/go"
  exit 4
fi
if [[ -n "${SLEEPY:-}" ]]; then
  while ((terms < 2)); do sleep 0.05; done
  exit 143
fi
exec "$WORK/bin/PLINTH" 1000
PROGRAM
# The restart peer's stand-in: it is only stopped.
printf '#!/bin/sh\nexec "$WORK/bin/restart-peer" 1000\n' >"$work/peer"
chmod +x "$work/PLINTH" "$work/peer"
mkdir "$work/bin"
cp "$(command -v sleep)" "$work/bin/PLINTH"
cp "$(command -v sleep)" "$work/bin/restart-peer"
export WORK=$work

# Starts the supervisor in a session of its own (so that whatever it leaves
# behind is found by its session), logging to $work/log.
start_supervisor() {
  rm -f "$work/runs" "$work/log"
  setsid "$script" "$@" "$work/PLINTH" </dev/null >/dev/null 2>"$work/log" &
  session=$!
}
# Sets $started_pid to the next PLINTH's process id.
next_start() {
  started_pid=0
  read -t 10 -r -u "$started" started_pid || fail "no start of PLINTH within 10 s; log: $(cat "$work/log")"
}
# The supervisor's end: its status, then nothing of its session alive; a
# PLINTH killed on the way is the supervisor's to say, not bash's
# ("Killed").
expect_end() {
  expect_session_end "the supervisor" "$1" "log: $(cat "$work/log")"
  ! grep -qw Killed "$work/log" || fail "a line of bash's in the log: $(grep -w Killed "$work/log")"
  [[ ! -e "$work/plinth.pid" ]] || fail "the pid file outlives PLINTH"
}
pid_file_names() {
  local named
  named=$(cat "$work/plinth.pid" 2>/dev/null)
  [[ "$named" == "$1" ]] || fail "the pid file names \"$named\", not the running PLINTH $1"
}

if [[ $cases == requests ]]; then
  # Requests one at a time, each at a moment of its own: while PLINTH is
  # down after a kill, at a random moment or just as a pause of the
  # supervisor (a sleep of its own) has ended, or while PLINTH starts or
  # runs. Each must bring a new PLINTH; one that does not within 10 s is
  # lost, and a second request then frees the supervisor for the next.
  case_name="every restart request starts PLINTH again, whenever it lands"
  seed=${RANDOM_SEED:-$$}
  RANDOM=$seed
  start_supervisor --restart-peer "$work/peer"
  next_start
  tried=0
  lost=0
  while ((tried < 300 && lost < 10)); do
    previous=$started_pid
    moment=$((RANDOM % 3))
    if ((moment == 2)); then
      sleep "0.0$(printf '%02d' $((RANDOM % 50)))"
    else
      kill -9 "$started_pid"
      if ((moment == 1)); then
        sleep "0.$(printf '%03d' $((RANDOM % 200)))"
      else
        # The first pause that comes, and the request once it has ended
        # (a zombie, or gone).
        pause=""
        for _ in $(seq 1 200); do
          pause=$(pgrep -P "$session" -x sleep) && break
          sleep 0.01
        done
        while [[ -n $pause ]] && read_stat "$pause"; do :; done
      fi
    fi
    kill -USR1 "$session"
    tried=$((tried + 1))
    started_pid=0
    if ! read -t 10 -r -u "$started" started_pid; then
      lost=$((lost + 1))
      kill -USR1 "$session"
      next_start
    fi
    ((started_pid != previous)) || fail "request $tried: PLINTH $previous was not started again"
  done
  echo "restart requests: $tried tried, $lost lost (RANDOM_SEED=$seed)"
  ((lost == 0)) || fail "$lost of $tried restart requests were lost; log: $(tail -n 20 "$work/log")"
  kill -TERM "$session"
  expect_end 143
  finish
fi

# A stop at a moment of its own just after the supervisor's start: before
# its traps, before PLINTH's start, while PLINTH starts or once it runs.
# Whenever it lands, the supervisor ends by it and no PLINTH runs on (one
# started after the stop would be waited for until it ended by itself).
if [[ $cases == starts ]]; then
  case_name="a SIGTERM as the supervisor starts PLINTH ends it, and no PLINTH runs on"
  seed=${RANDOM_SEED:-$$}
  RANDOM=$seed
  for ((try = 1; try <= 60; try++)); do
    start_supervisor --restart-peer "$work/peer" --pid-file "$work/plinth.pid"
    sleep "0.0$(printf '%02d' $((RANDOM % 40)))"
    kill -TERM "$session"
    if ! session_ended_within 10; then
      fail "try $try (RANDOM_SEED=$seed): the supervisor still runs 10 s after SIGTERM; log: $(cat "$work/log")"
      kill -KILL $(session_processes) 2>/dev/null
    fi
    # A stop before the traps ends the supervisor at once, which may leave a
    # child of a command substitution for init to reap: only what still runs
    # 5 s later ran on.
    for ((tries = 0; tries < 100; tries++)); do
      session_processes >/dev/null || break
      sleep 0.05
    done
    expect_end 143
    # Each start's line, read so that the next try's is its own.
    while read -t 0 -u "$started" && read -r -u "$started" _; do :; done
    ((failures == 0)) || break
  done
  finish
fi

case_name="the pid file follows PLINTH over a restart; killing by it spares a namesake"
FIRST_RESTARTS=1 start_supervisor --pid-file "$work/plinth.pid"
next_start
first=$started_pid
pid_file_names "$first"
echo >&"$go"
next_start
pid_file_names "$started_pid"
((first != started_pid)) || fail "the restart did not start a new PLINTH"
"$work/bin/PLINTH" 1000 &
bystander=$!
disown "$bystander"
kill -9 "$(cat "$work/plinth.pid")"
expect_end 137
kill -0 "$bystander" 2>/dev/null || fail "the other process of the same name was killed too"

case_name="SIGTERM stops PLINTH and the supervisor, the pid file goes with them"
start_supervisor --pid-file "$work/plinth.pid"
next_start
pid_file_names "$started_pid"
kill -TERM "$session"
expect_end 143

case_name="a PLINTH that sleeps through SIGTERM: a second one ends it, within the stop's bound"
SLEEPY=1 start_supervisor --restart-peer "$work/peer" --pid-file "$work/plinth.pid"
next_start
kill -TERM "$session"
if ! session_ended_within 10; then
  fail "the supervisor still runs 10 s after SIGTERM"
  kill -KILL "$session"
fi
expect_end 143
grep -qxF "supervise-plinth: PLINTH still runs 2 s after SIGTERM: sending SIGTERM again" "$work/log" ||
  fail "no word of the second SIGTERM; log: $(cat "$work/log")"

case_name="a supervisor that leads its session takes no serial line for its controlling terminal"
# A pseudo-terminal for COM1, its other end held by a python3 of the test's
# own, and a tty-release that does nothing (the stand-in PLINTH sets no mode).
python3 -c 'import os, time
main, line = os.openpty()
print(os.ttyname(line), flush=True)
os.close(line)
time.sleep(600)' >"$work/pty" &
pty_holder=$!
file_within "$work/pty" && until [[ -s $work/pty ]]; do sleep 0.05; done
read -r line <"$work/pty"
printf '#!/bin/sh\nexit 0\n' >"$work/tty-release"
chmod +x "$work/tty-release"
PLINTH_COM1=$line start_supervisor --tty-release "$work/tty-release" --pid-file "$work/plinth.pid"
next_start
read_stat "$session" || fail "no supervisor to look at"
((proc_session == session)) || fail "the supervisor leads no session of its own (session $proc_session)"
((proc_terminal == 0)) || fail "the supervisor took a controlling terminal (device $proc_terminal), its COM1 $line"
read_stat "$started_pid" && ((proc_terminal == 0)) || fail "PLINTH has a controlling terminal (device $proc_terminal)"
find "/proc/$session/fd" -lname "$line" | grep -q . || fail "the supervisor does not hold its COM1 $line"
find "/proc/$started_pid/fd" -lname "$line" | grep -q . && fail "PLINTH was handed the supervisor's hold on $line"
kill -TERM "$session"
expect_end 143
kill -KILL "$pty_holder" 2>/dev/null
wait "$pty_holder" 2>/dev/null
pty_holder=0

case_name="SIGTERM while waiting for a restart request leaves nothing behind"
start_supervisor --restart-peer "$work/peer" --pid-file "$work/plinth.pid"
next_start
kill -9 "$started_pid"
wait_for_text "$work/log" "PLINTH ended by signal 9: waiting for a restart request"
[[ ! -e "$work/plinth.pid" ]] || fail "the pid file names a PLINTH that is down"
kill -TERM "$session"
expect_end 137

finish
