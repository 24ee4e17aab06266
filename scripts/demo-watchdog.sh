#!/usr/bin/env bash
# The demo's watchdog, which run.sh starts first, in a session of its own:
# should run.sh end without its stop (SIGKILL, the OOM killer, a crash of
# its shell), it stops what run.sh started, gives the terminal back and
# ends; after run.sh's own stop it ends at once (SIGTERM from run.sh, or
# RECORD gone). It is the one program of the demo that outlives run.sh, by
# a few seconds at most.
#
# run.sh is named by its id and start time (a reused id never counts), and
# is looked at every 0.2 s. Once it has gone, the programs in RECORD
# (lines "PID START NAME", scripts/demo-programs.sh) are stopped, the last
# started first, each while its id and start time are still its own:
# SIGTERM, then after 5 s SIGTERM again, after 5 s more SIGKILL. Then every
# process whose environment holds MIRELTA_DEMO_RUN=TOKEN, the mark run.sh
# gives all it starts (its build, PLINTH under the supervisor, the restart
# peer, a program started but not yet noted), is stopped the same way. The
# terminal's settings, SETTINGS as "stty -g" gave them on TTY at run.sh's
# start, are put back, as the console bridge may have been killed in its
# raw mode. While it stops, it holds LOCK (run.sh's lock, naming this
# process), so that a new demo starts only once the old one has gone.
#
# Usage: demo-watchdog.sh PID START RECORD LOCK TOKEN [TTY SETTINGS]
set -uo pipefail

if (($# != 5 && $# != 7)); then
  echo "usage: demo-watchdog.sh PID START RECORD LOCK TOKEN [TTY SETTINGS]" >&2
  exit 2
fi
watched=$1
watched_start=$2
record=$3
lock_file=$4
token=$5
tty=${6:-}
settings=${7:-}
source "$(dirname "${BASH_SOURCE[0]}")/demo-programs.sh"

trap 'trap_is_ours TERM && exit 0' TERM
# Pauses in the foreground: the SIGTERM's trap runs once the pause is over.
while same_process "$watched" "$watched_start"; do sleep 0.2; done
[[ -e "$record" ]] || exit 0

# From here on, nothing stops the watchdog but SIGKILL: the stop line of
# run.sh's table signals the process named in LOCK.
trap '' TERM INT HUP QUIT PIPE
say() { printf '%s\n' "demo-watchdog: $1" >&2 2>/dev/null || true; }
held=0
if exec {lock}<>"$lock_file" && flock -n "$lock"; then
  held=1
  echo "$$" >"$lock_file"
fi
say "run.sh (process id $watched) ended without its stop: stopping what it started"
# The terminal first, so that the user's shell has it back at once, and
# again at the end, over what a program ending on the way left.
give_terminal_back() {
  [[ -n "$tty" && -n "$settings" ]] && stty "$settings" <"$tty" 2>/dev/null
}
give_terminal_back

stopped=()
pids=()
starts=()
names=()
while read -r pid start name; do
  [[ $pid =~ ^[0-9]+$ ]] || continue
  pids+=("$pid")
  starts+=("$start")
  names+=("$name")
done <"$record"
for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
  if [[ ${names[i]} == - ]]; then
    names[i]=process
    read -r 'names[i]' 2>/dev/null <"/proc/${pids[i]}/comm"
  fi
  signal_same TERM "${pids[i]}" "${starts[i]}" || continue
  stopped+=("${names[i]} (${pids[i]})")
  end_within demo-watchdog "${names[i]} (${pids[i]})" "${pids[i]}" "${starts[i]}" 5 ||
    say "${names[i]} (${pids[i]}) still runs after SIGKILL"
done

# Whatever else carries run.sh's mark.
demo_stop_marked demo-watchdog "$token"
stopped+=("${demo_marked[@]}")

if give_terminal_back; then say "the terminal's settings are as they were at run.sh's start"; fi
rm -f "$record"
((held)) && : >"$lock_file"
if ((${#stopped[@]} > 0)); then
  printf -v list '%s, ' "${stopped[@]}"
  say "stopped ${list%, }; nothing of that demo runs"
else
  say "nothing of that demo ran"
fi
exit 0
