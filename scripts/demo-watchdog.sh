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
# (lines "PID START WHAT", scripts/demo-programs.sh, after its first line
# "mark TOKEN") are stopped, the last started first, each while its id and
# start time are still its own: SIGTERM, then after 5 s SIGTERM again,
# after 5 s more SIGKILL. Then every process whose environment holds
# MIRELTA_DEMO_RUN=TOKEN, the mark run.sh gives all it starts (its build,
# PLINTH under the supervisor, the restart peer, a program started but not
# yet noted), is stopped the same way. The terminal's settings, SETTINGS as
# "stty -g" gave them on TTY at run.sh's start, are put back, as the
# console bridge may have been killed in its raw mode.
#
# It is given run.sh's two locks open (LOCK, the demo folder's, and
# USER_LOCK, the user's) and holds them from run.sh's start on, so that no
# new demo starts until the old one has gone: once run.sh has gone it
# names itself in both files, and empties them as it ends.
#
# With --left FOLDER, it stops what a demo of FOLDER left running once its
# run.sh and its watchdog were both killed: the programs of each record
# FOLDER/run-*.programs, and what carries its mark; only while no demo
# runs from FOLDER (its lock is free).
#
# Usage: demo-watchdog.sh PID START RECORD LOCK USER_LOCK TOKEN [TTY SETTINGS]
#        demo-watchdog.sh --left FOLDER
set -uo pipefail

here=${BASH_SOURCE[0]%/*}
[[ $here != "${BASH_SOURCE[0]}" ]] || here=.
source "$here/script-arguments.sh"
arguments_usage demo-watchdog.sh "usage: demo-watchdog.sh [-h | --help] PID START RECORD LOCK USER_LOCK TOKEN [TTY SETTINGS] | demo-watchdog.sh --left FOLDER"
arguments_help "$@"
source "$here/demo-programs.sh"
say() { printf '%s\n' "demo-watchdog: $1" >&2 2>/dev/null || true; }

# Stops the programs of RECORD, then what carries TOKEN; adds what it
# stopped to the list "stopped".
stopped=()
stop_recorded() {
  local record=$1 token=$2 pid start name i
  local -a pids=() starts=() names=()
  while read -r pid start name; do
    [[ $pid =~ ^[0-9]+$ ]] || continue
    pids+=("$pid")
    starts+=("$start")
    names+=("$name")
  done <"$record"
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    if [[ ${names[i]} == - ]]; then
      names[i]=process
      read -r 'names[i]' 2>/dev/null <"/proc/${pids[i]}/comm" || names[i]=process
    fi
    signal_same TERM "${pids[i]}" "${starts[i]}" || continue
    stopped+=("${names[i]} (${pids[i]})")
    end_within demo-watchdog "${names[i]} (${pids[i]})" "${pids[i]}" "${starts[i]}" 5 ||
      say "${names[i]} (${pids[i]}) still runs after SIGKILL"
  done
  if [[ -n "$token" ]]; then
    demo_stop_marked demo-watchdog "$token"
    stopped+=("${demo_marked[@]}")
  fi
}
say_stopped() {
  if ((${#stopped[@]} > 0)); then
    printf -v list '%s, ' "${stopped[@]}"
    say "stopped ${list%, }; nothing of that demo runs"
  else
    say "nothing of that demo ran"
  fi
}

if [[ "${1:-}" == --left ]]; then
  (($# == 2)) || arguments_refuse "--left takes one folder"
  folder=$2
  trap '' PIPE
  if ! exec {lock}<>"$folder/run.lock"; then
    say "$folder holds no demo (no run.lock)"
    exit 1
  fi
  # A second at most for the pause of a watchdog killed in it, which
  # holds the lock until its end.
  if ! flock -w 1 "$lock"; then
    say "a demo runs from $folder: stop it with its stop line"
    exit 1
  fi
  shopt -s nullglob
  records=("$folder"/run-*.programs)
  for record in "${records[@]}"; do
    word="" token=""
    { read -r word token || true; } <"$record"
    [[ $word == mark ]] || token=""
    say "stopping what the demo of $record left running"
    stop_recorded "$record" "$token"
    rm -f "$record"
  done
  ((${#records[@]} > 0)) || say "no demo of $folder left anything running"
  ((${#records[@]} == 0)) || say_stopped
  exit 0
fi

if [[ ${1:-} == -* ]]; then
  arguments_refuse_word "$1"
elif (($# != 6 && $# != 8)); then
  arguments_refuse "$# arguments, not 6 or 8"
fi
watched=$1
watched_start=$2
record=$3
lock_file=$4
user_lock_file=$5
token=$6
tty=${7:-}
settings=${8:-}

# Its pause runs in the background, and the SIGTERM of run.sh's stop ends
# the wait for it, and it, at once: run.sh's stop waits for the watchdog's
# end. The wait is bounded by the pause's own 0.2 s. (A trap that lands as
# the wait reaps the pause may leave bash counting it as running, but the
# trap ends the watchdog.)
pause=0
pause_start=""
trap 'trap_is_ours TERM && { ((pause == 0)) || signal_same TERM "$pause" "$pause_start"; exit 0; }' TERM
while same_process "$watched" "$watched_start"; do
  sleep 0.2 &
  pause=$!
  read_start "$pause" || true
  pause_start=$proc_start
  wait "$pause"
  pause=0
done
[[ -e "$record" ]] || exit 0

# From here on, nothing stops the watchdog but SIGKILL: the stop line of
# run.sh's table signals the process named in LOCK, which is this one now.
trap '' TERM INT HUP QUIT PIPE
echo "$$" >"$lock_file"
printf '%s\n%s\n' "$$" "${lock_file%/*}" >"$user_lock_file"
say "run.sh (process id $watched) ended without its stop: stopping what it started"
# The terminal first, so that the user's shell has it back at once, and
# again at the end, over what a program ending on the way left.
give_terminal_back() {
  [[ -n "$tty" && -n "$settings" ]] && stty "$settings" <"$tty" 2>/dev/null
}
give_terminal_back

stop_recorded "$record" "$token"

if give_terminal_back; then say "the terminal's settings are as they were at run.sh's start"; fi
rm -f "$record"
: >"$lock_file"
: >"$user_lock_file"
say_stopped
exit 0
