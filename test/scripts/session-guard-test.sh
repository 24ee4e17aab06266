#!/usr/bin/env bash
# A test's signal to what a script under test left goes to that script's
# session alone: never to pgrep's own session, which "pgrep -s" takes an
# empty number or 0 for (ctest's, with the user's shell and every test
# beside it), nor to this script's own session or group.
#
#   session-guard-test.sh REPOSITORY
set -uo pipefail
if (($# != 1)); then
  echo "usage: session-guard-test.sh REPOSITORY" >&2
  exit 2
fi
repository=$1
# In a session of its own: should the guard fail, what it lets through ends
# this test, and nothing beside it.
[[ $(ps -o sid= -p $$ | tr -d ' ') == "$$" ]] || exec setsid --wait "$0" "$@"
source "$(dirname "$0")/script-test.sh"
source "$repository/scripts/own-traps.sh"

# Each case: a value of $session; none of them names a session of a script
# under test (this script leads its own), so no process is named.
own_session=$(ps -o sid= -p $$ | tr -d ' ')
for value in "" 0 "$own_session" "1 2"; do
  case_name="session \"$value\""
  session=$value
  named=$(session_processes -a) && fail "it is taken for a session of its own"
  [[ -z "$named" ]] || fail "it names processes:"$'\n'"$named"
done
session=0

case_name="a session of a script under test: its processes, and those alone"
setsid sleep 60 </dev/null >/dev/null 2>&1 &
session=$!
named=$(session_processes)
[[ "$named" == "$session" ]] || fail "it names \"${named//$'\n'/ }\", not $session"
kill -KILL $(session_processes) 2>/dev/null
session_ended_within 10 || fail "its process still runs 10 s after SIGKILL"
wait "$session" 2>/dev/null
session=0

# A script that sends a signal to a program it started by a number of 0 would
# send it to its own group: here the group of a shell of its own, which says
# whether it outlived the call.
for value in 0 ""; do
  case_name="kill_started TERM \"$value\""
  said=$(timeout 20 setsid bash -c 'source "$1/scripts/own-traps.sh"; kill_started TERM "$2"; echo "status $?"' \
    guard "$repository" "$value" 2>&1)
  [[ "$said" == "status 1" ]] || fail "the caller said \"$said\", not \"status 1\""
done

finish
