#!/usr/bin/env bash
# The demo's stand-in for the device's launcher (on a device the systemd
# unit in controller/packaging/ does this): runs PLINTH and acts on its exit
# code. 4 (RESTART_PROGRAM), 5 (REBOOT_SYSTEM) and 6 (the display's
# connection was lost) start it again; the demo never reboots the machine.
# Any other exit code, or an end by a signal, ends the supervisor with that
# status. SIGTERM, SIGINT and SIGHUP are handed on to PLINTH, which shuts
# down cleanly, and the supervisor ends with it.
#
# With --restart-peer it also plays the peer the exam program asks for a
# controller restart after a link failure: that program (restart-peer)
# listens on 127.0.0.1:3595 (or the --restart-listen address) and sends
# SIGUSR1 here on each request; PLINTH is then stopped (SIGTERM) and
# started again. A PLINTH killed from outside then stays down until such a
# request comes, as the exam program sends one once its link fails; "q" on
# its console (PLINTH_COM1) then ends the supervisor with exit code 0, as
# PLINTH's own "q" would.
#
# PLINTH makes its serial lines exclusive and ends that only when it closes
# them in order: a PLINTH killed from outside leaves a pseudo-terminal line
# (whose other end the demo's tools still hold) closed to every open but
# root's. So the supervisor holds each line of PLINTH_COM1..3 that is a
# pseudo-terminal from before the first start, and before each start ends
# the exclusive mode on it with tty-release (--tty-release, by default the
# one beside PROGRAM). Real serial ports are left alone: their last close
# ends the mode.
#
# With --pid-file the process id of the PLINTH that runs stands in FILE,
# written before it starts and removed once it has ended: the one line that
# reaches this PLINTH alone, where a search by name would also find every
# other PLINTH of the machine (a test's, a second demo's).
#
# Usage: supervise-plinth.sh [--restart-peer PEER [--restart-listen ADDRESS:PORT]] [--tty-release TOOL]
#                            [--pid-file FILE] PROGRAM [ARGUMENT]...
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/script-arguments.sh"
arguments_usage supervise-plinth.sh "usage: supervise-plinth.sh [-h | --help] [--restart-peer PEER [--restart-listen ADDRESS:PORT]] [--tty-release TOOL] [--pid-file FILE] PROGRAM [ARGUMENT]..."
arguments_help "$@"
peer_program=""
peer_listen=""
tty_release=""
pid_file=""
while (($# > 0)); do
  case "$1" in
    --restart-peer) peer_program="${2:-}"; shift 2 ;;
    --restart-listen) peer_listen="${2:-}"; shift 2 ;;
    --tty-release) tty_release="${2:-}"; shift 2 ;;
    --pid-file) pid_file="${2:-}"; shift 2 ;;
    -*) arguments_refuse_word "$1" ;;
    *) break ;;
  esac
done
(($# > 0)) || arguments_refuse "no PROGRAM to run"
if [[ -z "$tty_release" ]]; then tty_release="$(dirname "$1")/tty-release"; fi
# The pseudo-terminal lines, held open here for as long as the supervisor
# runs (never handed to PLINTH or the peer). They are opened with O_NOCTTY,
# which bash's redirections cannot give: a supervisor that leads a session
# of its own (as the demo starts it) would take the first one for its
# controlling terminal, and a hang-up of its other end (the console's
# bridge, a test's end) would then stop PLINTH through the supervisor. So
# the supervisor first runs itself again, in the same process, through a
# python3 that opens them so and leaves them open across its exec
# (SUPERVISE_PLINTH_HELD: the descriptors of COM1..COM3, "-" for none).
held=()
console=""
if [[ -x "$tty_release" && -z ${SUPERVISE_PLINTH_HELD+set} ]]; then
  lines=()
  for line in "${PLINTH_COM1:-}" "${PLINTH_COM2:-}" "${PLINTH_COM3:-}"; do
    if [[ -n "$line" && -c "$line" ]] && readlink -f -- "$line" | grep -qxE '/dev/pts/[0-9]+'; then
      lines+=("$line")
    else
      lines+=("")
    fi
  done
  if [[ -n "${lines[*]}" ]]; then
    # Read here, as python's own standard input stays the supervisor's.
    IFS= read -r -d '' open_lines <<'OPEN'
import os, signal, sys
for number in (signal.SIGINT, signal.SIGPIPE):
    signal.signal(number, signal.SIG_DFL)
bash, lines, command = sys.argv[1], sys.argv[2:5], sys.argv[5:]
held = []
for line in lines:
    fd = "-"
    if line:
        try:
            opened = os.open(line, os.O_RDWR | os.O_NOCTTY)
            os.set_inheritable(opened, True)
            fd = str(opened)
        except OSError as error:
            print("supervise-plinth: cannot hold %s: %s" % (line, error.strerror), file=sys.stderr)
    held.append(fd)
os.environ["SUPERVISE_PLINTH_HELD"] = " ".join(held)
os.execv(bash, command)
OPEN
    # Its own command line again, word for word.
    mapfile -d '' -t own_command </proc/$$/cmdline
    exec python3 -c "$open_lines" "$BASH" "${lines[@]}" "${own_command[@]}"
  fi
fi
if [[ -n ${SUPERVISE_PLINTH_HELD+set} ]]; then
  read -ra held_lines <<<"$SUPERVISE_PLINTH_HELD"
  unset SUPERVISE_PLINTH_HELD
  for index in 0 1 2; do
    fd=${held_lines[index]:--}
    [[ $fd != - ]] || continue
    held+=("$fd")
    ((index != 0)) || console=$fd
  done
fi
source "$(dirname "${BASH_SOURCE[0]}")/own-traps.sh"

child=0
child_start=""
stopping=0
restart_requested=0
peer=0
peer_start=""
# A signal for PLINTH while it is being started waits for its exec; one for
# a PLINTH that has ended goes nowhere, as its id may be another's by then.
signal_child() {
  ((child > 0)) || return 1
  await_exec "$child"
  signal_same "$1" "$child" "$child_start"
}
# A stop that comes before PLINTH has been started (or while it is, before
# its id is known here) has no PLINTH to reach: it is kept, so that no
# PLINTH is started after it, and one being started gets it at once.
stop_signal=""
stop_sent=0
hand_on() {
  stopping=1
  stop_signal=$1
  if signal_child "$1"; then stop_sent=1; fi
}
# The status of an end by the stop's signal, without a command substitution.
stop_status() {
  case $stop_signal in
    HUP) return 129 ;;
    INT) return 130 ;;
    *) return 143 ;;
  esac
}
restart() {
  restart_requested=1
  signal_child TERM
}
# A wait for PLINTH may have missed the peer's end: no wait for it, only
# the look at whether it still runs, and that for a bounded time.
stop_peer() {
  if ((peer > 0)); then
    await_exec "$peer"
    if signal_same TERM "$peer" "$peer_start"; then
      end_within supervise-plinth "the restart peer" "$peer" "$peer_start" 2 || true
    fi
  fi
}
trap 'trap_is_ours TERM && hand_on TERM' TERM
trap 'trap_is_ours INT && hand_on INT' INT
trap 'trap_is_ours HUP && hand_on HUP' HUP
trap 'trap_is_ours USR1 && restart' USR1
forget_pid() {
  if [[ -n "$pid_file" ]]; then rm -f "$pid_file"; fi
}
trap 'trap_is_ours EXIT && { forget_pid; stop_peer; }' EXIT

if [[ -n "$peer_program" ]]; then
  peer_arguments=(--notify "$$")
  [[ -n "$peer_listen" ]] && peer_arguments+=(--listen "$peer_listen")
  # Its log lines go to our standard error; its address line is not needed.
  run_peer() {
    for fd in "${held[@]}"; do eval "exec $fd>&-"; done
    exec "$peer_program" "${peer_arguments[@]}" </dev/null >/dev/null
  }
  run_peer &
  peer=$!
  read_start "$peer" || true
  peer_start=$proc_start
fi

release_lines() {
  ((${#held[@]} > 0)) || return 0
  "$tty_release" "${held[@]}" || echo "supervise-plinth: could not release every serial line" >&2
}
# Run in a subshell of its own, which becomes PLINTH.
run_plinth() {
  for fd in "${held[@]}"; do eval "exec $fd>&-"; done
  # Written here, before the exec, so that it names PLINTH from its first
  # instruction on: the subshell's id is PLINTH's.
  if [[ -n "$pid_file" ]]; then
    echo "$BASHPID" >"$pid_file.tmp" && mv -f "$pid_file.tmp" "$pid_file"
  fi
  exec "$@"
}
start_plinth() {
  run_plinth "$@" &
  child=$!
  read_start "$child" || true
  child_start=$proc_start
}
# Waits for PLINTH's end; its status (or, where a cut wait missed its end,
# the signal's). A wait cut short by a trap is taken up again while PLINTH
# runs; once PLINTH has been asked to end (a stop, a restart request), only
# for a bounded time: where SIGTERM does not end it, SIGTERM again and then
# SIGKILL.
bound_asked_end() {
  ((stopping || restart_requested)) || return 0
  end_within supervise-plinth PLINTH "$child" "$child_start" 2
}
wait_plinth() {
  wait_ended "$child" bound_asked_end
}

while :; do
  restart_requested=0
  release_lines
  if ((stopping)); then
    stop_status
    exit
  fi
  start_plinth "$@"
  # A stop or a request that came while PLINTH was being started applies to
  # this one, and its end is bounded as it is for one that comes later: no
  # trap may come to cut the wait short (and a SIGINT may land before
  # PLINTH has set its handler, while it still ignores it as a program
  # started in the background does).
  if ((stopping)); then
    ((stop_sent)) || signal_child "$stop_signal" || true
    bound_asked_end
  elif ((restart_requested)); then
    signal_child TERM || true
    bound_asked_end
  fi
  # A signal handed on ends the wait early: wait again until PLINTH has
  # really ended, and take its own status (or the signal's, as PLINTH ends
  # by one handed on).
  wait_plinth
  status=$?
  child=0
  forget_pid
  if ((stopping)); then exit "$status"; fi
  if ((restart_requested)); then
    echo "supervise-plinth: restart request: starting PLINTH again" >&2
    continue
  fi
  if ((status > 128)) && [[ -n "$peer_program" ]]; then
    echo "supervise-plinth: PLINTH ended by signal $((status - 128)): waiting for a restart request" >&2
    # A pause in the foreground: the request's trap runs once it is over,
    # with no wait for the trap to cut short and no pause to outlive us.
    # While PLINTH is down its console's "q" is ours: the demo still ends
    # by it, also where no request ever comes (a peer that could not
    # listen). A key is read only once one is there, never with a time-out
    # (each trap reads, which would cancel it), from the line set to give
    # each key as it comes, as PLINTH sets it again at its start. No break
    # or continue in the loop: a trap that runs while bash carries one out
    # has its commands skipped, and its request is lost.
    key=""
    [[ -z "$console" ]] || stty -icanon -echo min 1 time 0 <&"$console" 2>/dev/null || true
    while ((!restart_requested && !stopping)) && [[ "$key" != q ]]; do
      sleep 0.1
      if [[ -n "$console" ]] && read -r -t 0 -u "$console"; then
        IFS= read -r -N 1 -u "$console" key || key=""
      fi
    done
    if ((stopping)); then exit "$status"; fi
    if [[ "$key" == q ]]; then
      echo "supervise-plinth: \"q\" on the console while PLINTH is down: ending" >&2
      exit 0
    fi
    echo "supervise-plinth: restart request: starting PLINTH again" >&2
    continue
  fi
  case "$status" in
    4 | 5 | 6)
      echo "supervise-plinth: PLINTH ended with exit code $status: starting it again" >&2
      ;;
    *)
      exit "$status"
      ;;
  esac
done
