# shellcheck shell=bash
# A script's traps run in the script's own process alone, and its signals
# reach the programs it started, never a copy of itself. A program started
# in the background ("program &") is, until its exec, a copy of the script
# that holds the script's traps. A signal meant for the program (the stop's
# SIGTERM, a Ctrl-C to the whole group) that lands in that window would run
# the script's stop in the copy, which would then stop the copy's siblings
# and say their ends; or bash takes it for a trap that never runs, as the
# exec comes first, and the program never sees it.
#
# So a trap first asks trap_is_ours: in a copy, the signal does what it
# would have done to the program, and ends the copy by its default action.
# And a script sends a signal to a program it started with kill_started,
# which sends it only once the program has replaced the copy (or ended).
#
# The process is read off /proc: in that window bash's own BASHPID may still
# give the script's id.
#
# It is also the scripts' one home of the rules about processes: the stat
# line of /proc/PID/stat (read_stat), a process as its number and its
# start time (read_start, same_process, signal_same), and the clock since
# boot (read_clock).
#
#   source scripts/own-traps.sh
#   trap 'trap_is_ours TERM && stop' TERM
#   stop() { trap_is_ours EXIT || return 0; ...; }   # an EXIT trap's function
#   kill_started TERM "$pid"      # kill's status; quiet
#   wait_ended "$pid" [COMMAND...]   # its status, once it has really ended
#   read_stat PID                 # proc_state, proc_parent, ... (below)
#   read_clock                    # $now: microseconds since boot
#
# A trapped signal cuts the wait builtin short, with 128 + its number, and
# where it lands just as that wait reaps a child, bash 5.2 drops what it
# reaped: the child counts as running for good, and a later wait for it (or
# for any child) blocks until some other child ends, if one ever does. So a
# script never waits again for a child that has ended (wait_ended), and
# pauses in the foreground ("sleep 0.1"), whose end no trap cuts short: the
# trap runs once it is over. (Not in "read -t": a trap that reads cancels
# the outer read's time-out.)
#
# And a trap that runs while bash 5.2 runs a command substitution may fail
# to parse ("unexpected EOF while looking for matching `)'") and never run:
# its signal is lost. So where a signal may come at any time and none may
# be lost (the supervisor's loop), a script runs none.

# bash says "Killed" on standard error for a child that SIGKILL ended (one
# killed from outside, or by a stop's last round), at whatever command of
# the script runs then; the script says each end itself. bash says
# nothing for a signal that the script traps, and SIGKILL, which no
# process can catch or ignore, it takes a trap for all the same.
trap '' KILL

own_traps_taken=0
trap_is_ours() {
  # Its own read: the trap may land between the script's read_stat and its
  # use of what that read.
  local self proc_pid proc_state proc_parent proc_group proc_session proc_terminal proc_start
  read_stat self
  self=$proc_pid
  if [[ $self == "$$" ]]; then
    [[ $1 == EXIT ]] || own_traps_taken=$((own_traps_taken + 1))
    return 0
  fi
  if [[ $1 != EXIT ]]; then
    trap - "$1"
    kill -s "$1" "$self"
  fi
  return 1
}

# Waits (up to about 10 s) until the command line of PID is no longer the
# script's own.
await_exec() {
  local -a own started
  local tries
  mapfile -d '' own </proc/$$/cmdline
  for ((tries = 0; tries < 1000; tries++)); do
    started=()
    mapfile -d '' started 2>/dev/null <"/proc/$1/cmdline" || return 0
    [[ "${started[*]}" == "${own[*]}" ]] || return 0
    sleep 0.01
  done
}

# Sends SIGNAL to PID once it has replaced the script's copy; kill's status.
kill_started() {
  [[ $2 =~ ^[0-9]+$ ]] && (($2 > 0)) || return 1 # kill takes 0 for the script's own group
  await_exec "$2"
  kill -"$1" "$2" 2>/dev/null
}

# Waits until PID, a child of the script, has ended; its status. A wait cut
# short by a trap is taken up again while PID runs (or is yet to be reaped);
# where PID ended meanwhile, the cut wait's status stands for its own, which
# bash may no longer have. Where a wait for another child may have missed
# PID's end, ask kill -0 first: a wait for a child counted as running for
# good would block. With COMMAND, each cut wait first runs it (a trap that
# asked PID to end bounds the rest of the wait so); where it fails, the cut
# wait's status is returned at once.
wait_ended() {
  local pid=$1 taken status
  shift
  while :; do
    taken=$own_traps_taken
    wait "$pid"
    status=$?
    ((own_traps_taken != taken)) && kill -0 "$pid" 2>/dev/null || return "$status"
    (($# == 0)) || "$@" || return "$status"
  done
}

# Whether a wait missed the end of PID, a child that has gone: bash counts it
# as running, and its status is lost. Runs a command substitution: only for
# a script whose traps are no longer set.
end_missed() {
  ! kill -0 "$1" 2>/dev/null && [[ $'\n'"$(jobs -rp)"$'\n' == *$'\n'"$1"$'\n'* ]]
}

# The stat line of a process (/proc/PID/stat, PID a number or "self"):
# sets proc_pid, proc_state (R, S, D, T, Z ...), proc_parent, proc_group,
# proc_session, proc_terminal (its controlling terminal's device number, 0
# for none) and proc_start (below). Fails where it runs no more (a zombie
# counts as ended), with proc_state empty. Builtins alone, IFS given: a trap
# may run it within "IFS= read", whose IFS it sees.
proc_pid="" proc_state="" proc_parent="" proc_group="" proc_session="" proc_terminal="" proc_start=""
read_stat() {
  local line
  local -a fields
  proc_pid="" proc_state="" proc_parent="" proc_group="" proc_session="" proc_terminal="" proc_start=""
  IFS= read -r line 2>/dev/null <"/proc/$1/stat" || return 1
  proc_pid=${line%% *}
  # The program's name, in parentheses, may hold blanks and parentheses.
  IFS=' ' read -ra fields <<<"${line##*) }"
  proc_state=${fields[0]} proc_parent=${fields[1]} proc_group=${fields[2]} proc_session=${fields[3]}
  proc_terminal=${fields[4]} proc_start=${fields[19]}
  [[ $proc_state != Z && $proc_state != X ]]
}

# A process is named by its id and its start time (field 22 of
# /proc/PID/stat, in clock ticks since boot): an id alone may by then be
# another program's, as ids are reused once their process has been reaped.
# Sets proc_start to PID's start time; fails where PID runs no more (a
# zombie counts as ended).
read_start() {
  read_stat "$1" || {
    proc_start=""
    return 1
  }
}
# Whether PID is still the process that started at START.
same_process() {
  read_start "$1" && [[ $proc_start == "$2" ]]
}
# Sends SIGNAL to PID only while it is the process that started at START.
signal_same() {
  same_process "$2" "$3" && kill -"$1" "$2" 2>/dev/null
}
# The same to the whole process group that PID leads (a build in a session
# of its own: cmake outlives a SIGTERM of its own until its compilers end),
# or to PID alone while it does not lead one yet.
signal_group_same() {
  same_process "$2" "$3" && { kill -"$1" -- "-$2" 2>/dev/null || kill -"$1" "$2" 2>/dev/null; }
}

# Waits for the end of PID (started at START), already sent SIGTERM: where
# it still runs after SECONDS, sends SIGTERM again (a program may sleep
# through one that lands just before its pause), and after SECONDS more
# SIGKILL, saying each on standard error as "WHO: NAME ...", each sent by
# SENDER (signal_same, or signal_group_same for a group). Pauses in the
# foreground, no wait for a trap to cut short; a stop's wait never lasts
# for good. Fails where even SIGKILL left it running for a second. It
# looks every 0.02 s, as a stop waits for its programs one after the
# other.
end_within() {
  # Each bound is time on the clock since boot, not a count of looks: on a
  # busy machine a look and its pause take far longer than they say. "now"
  # is this function's own (read_clock sets the caller's copy in bash).
  local who=$1 name=$2 pid=$3 start=$4 seconds=$5 send=${6:-signal_same} round now deadline
  for round in again kill last; do
    read_clock
    deadline=$((now + seconds * 1000000))
    while ((now < deadline)); do
      same_process "$pid" "$start" || return 0
      sleep 0.02
      read_clock
    done
    same_process "$pid" "$start" || return 0
    case $round in
      again)
        echo "$who: $name still runs $seconds s after SIGTERM: sending SIGTERM again" >&2
        "$send" TERM "$pid" "$start" || true
        ;;
      kill)
        echo "$who: $name still runs $((2 * seconds)) s after SIGTERM: sending SIGKILL" >&2
        "$send" KILL "$pid" "$start" || true
        seconds=1
        ;;
    esac
  done
  return 1
}

# The time since boot in microseconds, in $now (from /proc/uptime, to the
# hundredth of a second): a clock that the wall clock's steps do not move,
# read with no program of its own.
now=0
read_clock() {
  local up
  IFS=' ' read -r up _ </proc/uptime
  now=$((10#${up//./} * 10000))
}
