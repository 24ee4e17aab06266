#!/usr/bin/env bash
# A stop's bound (end_within, scripts/own-traps.sh) is time on the clock
# since boot, not a count of looks: on a busy machine each look and its
# pause take far longer than they say, and a bound that counts them would
# send the second SIGTERM and the SIGKILL many seconds late. Here every
# pause overruns tenfold, as a starved script's would.
#
#   stop-bound-test.sh REPOSITORY
set -uo pipefail
if (($# != 1)); then
  echo "usage: stop-bound-test.sh REPOSITORY" >&2
  exit 2
fi
repository=$1
source "$(dirname "$0")/script-test.sh"
source "$repository/scripts/own-traps.sh"

case_name="a program that sleeps through SIGTERM, each pause of the stop 0.2 s long"
# Ignored SIGTERM is kept across the exec: only SIGKILL ends it.
setsid bash -c 'trap "" TERM; exec sleep 60' </dev/null >/dev/null 2>&1 &
sleeper=$!
until read_start "$sleeper" && [[ $(readlink "/proc/$sleeper/exe" 2>/dev/null) == */sleep ]]; do
  kill -0 "$sleeper" 2>/dev/null || break
  command sleep 0.01
done
start=$proc_start
kill -TERM "$sleeper"
sleep() { command sleep 0.2; }
read_clock
began=$now
end_within stop-bound-test "the sleeper" "$sleeper" "$start" 1 2>"$work/err"
status=$?
read_clock
unset -f sleep
took=$(((now - began) / 10000))
((status == 0)) || fail "end_within says it still runs after SIGKILL"
same_process "$sleeper" "$start" && fail "the sleeper still runs"
for line in "stop-bound-test: the sleeper still runs 1 s after SIGTERM: sending SIGTERM again" \
  "stop-bound-test: the sleeper still runs 2 s after SIGTERM: sending SIGKILL"; do
  grep -qxF -- "$line" "$work/err" || fail "no line \"$line\":"$'\n'"$(cat "$work/err")"
done
# Its bounds add up to 2 s (and one more for the SIGKILL): counted as 50
# looks a second, they took some 20 s here.
((took < 800)) || fail "the stop took $((took / 100)).$((took % 100)) s for bounds of 2 s"
wait "$sleeper" 2>/dev/null
finish
