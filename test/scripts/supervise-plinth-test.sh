#!/usr/bin/env bash
# The supervisor's pid file names the PLINTH that runs and no other process,
# and the supervisor leaves no process of its own behind when it ends.
#
#   supervise-plinth-test.sh SCRIPT
set -uo pipefail
script=$1
source "$(dirname "$0")/script-test.sh"
bystander=0
script_test_cleanup_also() { ((bystander > 0)) && kill -KILL "$bystander" 2>/dev/null; }

# The stand-in for PLINTH: each run says its process id on the fifo
# "started"; with FIRST_RESTARTS set, the first run of a case then waits for
# a line on the fifo "go" and asks for a restart (exit code 4); every other
# one runs until it is stopped, as a program named PLINTH.
fifo=$work/started
mkfifo "$fifo"
exec {started}<>"$fifo"
mkfifo "$work/go"
exec {go}<>"$work/go"
cat >"$work/PLINTH" <<'PROGRAM'
#!/usr/bin/env bash
runs=$(($(cat "$WORK/runs" 2>/dev/null || echo 0) + 1))
echo "$runs" >"$WORK/runs"
echo "$$" >"$WORK/started"
if ((runs == 1)) && [[ -n "${FIRST_RESTARTS:-}" ]]; then
  read -r _ <"$WORK/go"
  exit 4
fi
exec "$WORK/bin/PLINTH" 1000
PROGRAM
# The restart peer's stand-in: it is only stopped.
printf '#!/bin/sh\nexec sleep 1000\n' >"$work/peer"
chmod +x "$work/PLINTH" "$work/peer"
mkdir "$work/bin"
cp "$(command -v sleep)" "$work/bin/PLINTH"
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
# The supervisor's end: its status, then nothing of its session alive.
expect_end() {
  expect_session_end "the supervisor" "$1" "log: $(cat "$work/log")"
  [[ ! -e "$work/plinth.pid" ]] || fail "the pid file outlives PLINTH"
}
pid_file_names() {
  local named
  named=$(cat "$work/plinth.pid" 2>/dev/null)
  [[ "$named" == "$1" ]] || fail "the pid file names \"$named\", not the running PLINTH $1"
}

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

case_name="SIGTERM while waiting for a restart request leaves nothing behind"
start_supervisor --restart-peer "$work/peer" --pid-file "$work/plinth.pid"
next_start
kill -9 "$started_pid"
wait_for_text "$work/log" "PLINTH ended by signal 9: waiting for a restart request"
[[ ! -e "$work/plinth.pid" ]] || fail "the pid file names a PLINTH that is down"
kill -TERM "$session"
expect_end 137

finish
