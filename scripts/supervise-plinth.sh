#!/usr/bin/env bash
# The demo's stand-in for the device's launcher (on a device the systemd
# unit in controller/packaging/ does this): runs PLINTH and acts on its exit
# code. 4 (RESTART_PROGRAM) and 5 (REBOOT_SYSTEM) start it again; the demo
# never reboots the machine. Any other exit code, or an end by a signal,
# ends the supervisor with that status. SIGTERM, SIGINT and SIGHUP are handed
# on to PLINTH, which shuts down cleanly, and the supervisor ends with it.
#
# Usage: supervise-plinth.sh PROGRAM [ARGUMENT]...
set -uo pipefail

if (($# == 0)); then
  echo "usage: supervise-plinth.sh PROGRAM [ARGUMENT]..." >&2
  exit 2
fi

child=0
stopping=0
hand_on() {
  stopping=1
  if ((child > 0)); then kill -"$1" "$child" 2>/dev/null || true; fi
}
trap 'hand_on TERM' TERM
trap 'hand_on INT' INT
trap 'hand_on HUP' HUP

while :; do
  "$@" &
  child=$!
  # A signal handed on ends the wait early: wait again until PLINTH has
  # really ended, and take its own status.
  while :; do
    wait "$child"
    status=$?
    kill -0 "$child" 2>/dev/null || break
  done
  child=0
  if ((stopping)); then exit "$status"; fi
  case "$status" in
    4 | 5)
      echo "supervise-plinth: PLINTH ended with exit code $status: starting it again" >&2
      ;;
    *)
      exit "$status"
      ;;
  esac
done
